/*
 * Builds the installation report and puts it out as HTML. The request's own fields (technician,
 * workshop, vehicle, notes) are filled in first, then the module state and job come either from a
 * plugged-in module plus the local journal, or from a journal history looked up by serial. write
 * renders the page once and either writes it to the named file or carries it inline in the JSON.
 * It then emits a document listing the changed settings, the unoffered ones and the job entries.
 */
#include "reportcommand.h"

#include "journal.h"
#include "outputfile.h"
#include "reporthtml.h"
#include "settingsblock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>

namespace {

QString tr(const char* source) { return QCoreApplication::translate("ReportCommand", source); }

} // namespace

ReportCommand::ReportCommand(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

// Runs before any module is looked for; an empty string means the options pass. The suffix test
// ignores case, so "report.PDF" is refused too.
QString ReportCommand::usageProblem(const QCommandLineParser&, const CliRequest& request)
{
    // The command line links none of the screens' PDF (the shift report, drawn by script, is
    // printed by a browser instead).
    if (request.output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return QCoreApplication::translate("CommandLine",
            "Командная строка пишет отчёт только в HTML; PDF сохраняет и печатает программатор. "
            "Укажите файл .html.");
    // The central record holds every station's modules: which one is for the user to say.
    if (request.record && request.serial.isEmpty())
        return QCoreApplication::translate(
            "CommandLine", "report --record составляет отчёт по серийному номеру: --serial НОМЕР.");
    return QString();
}

// The fields both sources share: the clock, the program's version and what the command line names.
// The module's state and job are added by the caller.
InstallationReport ReportCommand::filledIn() const
{
    InstallationReport report;
    report.date = QDateTime::currentDateTime();
    report.programVersion = QCoreApplication::applicationVersion();
    report.technician = request.technician;
    report.workshop = request.workshop;
    report.vehicle = request.vehicle;
    report.notes = request.notes;
    return report;
}

// The module's state comes from the device, while the job around it is still read from the local
// journal's history.
ExitCode ReportCommand::fromModule(const ModuleState& state, const QJsonObject&)
{
    InstallationReport report = filledIn();
    report.takeModule(state);
    report.takeJobFrom(Journal::history(Journal().read().entries));
    return write(report);
}

ExitCode ReportCommand::fromJournal()
{
    // The not-found text names the serial the user gave, so the refusal says which module was
    // missing.
    return fromHistory(Journal::history(Journal().read().entries),
        tr("В журнале нет модуля с серийным номером %1, чьи настройки известны (список: "
           "tarsvind-cli history).")
            .arg(request.serial));
}

// The serial is set before takeStateFrom is asked for the state. When that returns false, the
// command fails with Usage and kind "not-in-journal". The job is taken only once the state was
// found.
ExitCode ReportCommand::fromHistory(const QList<JournalEntry>& history, const QString& notFound)
{
    InstallationReport report = filledIn();
    report.serial = request.serial;
    if (!report.takeStateFrom(history))
        return CliOutput::fail(ExitCode::Usage, QStringLiteral("not-in-journal"), notFound);
    report.takeJobFrom(history);
    return write(report);
}

ExitCode ReportCommand::write(const InstallationReport& report)
{
    const QByteArray html = ReportHtml::render(report).toUtf8();
    QString path;
    if (!request.output.isEmpty()) {
        // --yes or --force allows an existing file to be overwritten.
        const OutputFile file(request.output, request.yes || request.force);
        // A refusal carries its own exit code, kind and message, which are passed on unchanged.
        if (const auto refused = file.allowed(tr("Отчёт не записан.")))
            return CliOutput::fail(refused->code, refused->kind, refused->message);
        QString error;
        if (!file.write(html, &error))
            return CliOutput::fail(ExitCode::FileRefused, QStringLiteral("file-unwritable"),
                tr("Отчёт не записан: %1").arg(error));
        path = file.path();
    }
    QJsonArray changed;
    QJsonArray notOffered;
    // Settings are numbered from 1 in the output: index 0 is reported as 1 and index 13 as 14.
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k) {
        if (report.settingChanged(k))
            changed.append(k + 1);
        if (!report.settingOffered(k))
            notOffered.append(k + 1);
    }
    QJsonArray job;
    for (const JournalEntry& entry : report.job)
        job.append(QJsonObject { { "time", entry.time.toString(Qt::ISODateWithMs) },
            { "operation", JournalEntry::operationName(entry.operation) },
            { "result", entry.resultName() }, { "firmwareBefore", entry.firmwareBefore },
            { "firmwareAfter", entry.firmwareAfter } });
    // notOffered is null unless the report knows the offer of every setting. html is inline only
    // when no file was written; otherwise file holds the path.
    const QJsonObject document { { "file", path.isEmpty() ? QJsonValue() : QJsonValue(path) },
        { "identifier", report.identifier }, { "serial", report.serial },
        { "firmware", report.firmwareVersion },
        { "car", QJsonObject { { "number", report.car.number }, { "name", report.car.name } } },
        { "changed", changed },
        { "notOffered",
            report.offered.size() == SettingsBlock::SettingsCount ? QJsonValue(notOffered)
                                                                  : QJsonValue() },
        { "job", job }, { "backupBefore", report.backupBefore },
        { "html", path.isEmpty() ? QJsonValue(QString::fromUtf8(html)) : QJsonValue() } };
    // The text output is the whole page when nothing was written to a file, and the path when it
    // was.
    output.result(document, path.isEmpty() ? QString::fromUtf8(html) : path);
    return ExitCode::Done;
}
