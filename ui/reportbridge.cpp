/*
 * Builds installation reports for the QML panel and either writes them to PDF or prints them. The
 * module state comes through setModule(), which emits s_moduleChanged(). A report combines that
 * state with the journal's history, the current time, the program version and the form's trimmed
 * fields. Both the PDF and the print path first refuse when the module is not ready, then store
 * technician and workshop in an INI file, and report failures in a critical box. The PDF path also
 * remembers the last folder it saved to.
 */
#include "reportbridge.h"

#include "boxtitles.h"
#include "journal.h"
#include "reportpdf.h"
#include "reportprinter.h"
#include "settingsblock.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Slash-separated keys become the "report" section of the INI file.
const QString technicianKey = QStringLiteral("report/technician");
const QString workshopKey = QStringLiteral("report/workshop");
const QString folderKey = QStringLiteral("report/folder");

QString field(const QVariantMap& fields, const char* name)
{
    // A missing field gives an empty string; surrounding spaces are removed.
    return fields.value(QString::fromLatin1(name)).toString().trimmed();
}

} // namespace

ReportBridge::ReportBridge(const QString& programVersion, QObject* parent)
    : QObject(parent)
    , version(programVersion)
{
}

// Beside the machine id the journals are tagged with: the programmer's own folder of settings.
QString ReportBridge::preferencesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tarsvind-programmer/programmer.conf");
}

bool ReportBridge::ready() const
{
    // A report needs both an identified module and an intact settings page.
    return module.identified() && SettingsBlock::isIntact(module.page);
}

QString ReportBridge::serial() const { return module.serial; }

void ReportBridge::setModule(ModuleState state)
{
    module = std::move(state);
    emit s_moduleChanged();
}

InstallationReport ReportBridge::report(const QVariantMap& fields) const
{
    InstallationReport filled;
    filled.takeModule(module);
    // The journal is read anew for each report, so its job data is current at the moment of saving
    // or printing.
    filled.takeJobFrom(Journal::history(Journal().read().entries));
    filled.date = QDateTime::currentDateTime();
    filled.programVersion = version;
    filled.technician = field(fields, "technician");
    filled.workshop = field(fields, "workshop");
    filled.vehicle = field(fields, "vehicle");
    filled.notes = fields.value(QStringLiteral("notes")).toString().trimmed();
    return filled;
}

QString ReportBridge::defaultFileName(const QString& serial, const QDate& date)
{
    // Any character other than letters, digits, "_", "." or "-" becomes "_", letters of any script
    // included; e.g. serial "A/1 2" gives "report-A_1_2-" followed by the ISO date and ".pdf".
    static const QRegularExpression unsafe(
        QStringLiteral("[^\\w.-]"), QRegularExpression::UseUnicodePropertiesOption);
    QString name = serial;
    name.replace(unsafe, QStringLiteral("_"));
    return QStringLiteral("report-%1-%2.pdf").arg(name, date.toString(Qt::ISODate));
}

QVariantMap ReportBridge::rememberedFields() const
{
    const QSettings preferences(preferencesPath(), QSettings::IniFormat);
    return { { "technician", preferences.value(technicianKey).toString() },
        { "workshop", preferences.value(workshopKey).toString() } };
}

// Called before the file dialog or the printer, so the names are kept even when the user then
// cancels.
void ReportBridge::remember(const QVariantMap& fields) const
{
    QSettings preferences(preferencesPath(), QSettings::IniFormat);
    preferences.setValue(technicianKey, field(fields, "technician"));
    preferences.setValue(workshopKey, field(fields, "workshop"));
}

bool ReportBridge::canPrint() const { return ReportPrinter::available(); }

// The module may have gone between the panel's look and the click.
bool ReportBridge::refuseUnready() const
{
    if (ready())
        return false;
    tell(tr("Отчёт не составлен"),
        tr("Модуль не подключен или страница его настроек не прочитана целой."));
    return true;
}

QString ReportBridge::chooseFile(const InstallationReport& filled) const
{
    QSettings preferences(preferencesPath(), QSettings::IniFormat);
    QString folder = preferences.value(folderKey).toString();
    // A remembered folder that no longer exists falls back to the home folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QFileDialog dialog(nullptr, tr("Сохранить отчёт"), folder, tr("Документы PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added before the dialog looks for a file of that name, so its question covers it.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(defaultFileName(filled.serial, filled.date.date()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().constFirst();
    // The folder is remembered only when a file was accepted.
    preferences.setValue(folderKey, QFileInfo(path).absolutePath());
    return path;
}

// Gives the saved path in native separators, or empty when refused, cancelled or failed.
QString ReportBridge::savePdf(QVariantMap fields)
{
    if (refuseUnready())
        return QString();
    remember(fields);
    const InstallationReport filled = report(fields);
    const QString path = chooseFile(filled);
    if (path.isEmpty())
        return QString();
    QString error;
    if (!ReportPdf::write(filled, path, &error)) {
        tell(tr("Отчёт не записан"), QDir::toNativeSeparators(error));
        return QString();
    }
    return QDir::toNativeSeparators(path);
}

// Gives the printer's name on success, or empty; when the printer is known, the error box names it
// above the error.
QString ReportBridge::printReport(QVariantMap fields)
{
    if (refuseUnready())
        return QString();
    remember(fields);
    QString printer;
    QString error;
    if (!ReportPrinter::print(report(fields), &printer, &error)) {
        tell(tr("Отчёт не напечатан"),
            printer.isEmpty() ? error : tr("Принтер: %1\n%2").arg(printer, error));
        return QString();
    }
    return printer;
}

void ReportBridge::tell(const QString& text, const QString& infText) const
{
    QMessageBox box(QMessageBox::Critical, BoxTitles::error(), text, QMessageBox::Ok);
    box.setInformativeText(infText);
    box.exec();
}
