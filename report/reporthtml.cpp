/*
 * Renders an InstallationReport as a self-contained HTML page of tables with inline styles, in the
 * language of the loaded translation. render writes, in order: the module table, the settings
 * table with its notes, the job table when there are writes, the fields for the technician, and a
 * footer. The helpers in the anonymous namespace build the rows and cells. Every value taken from
 * the report is escaped before it reaches the markup. Which columns and notes appear depends on
 * whether the before settings and offered lists hold all SettingsCount entries.
 */
#include "reporthtml.h"

#include "sessiontexts.h"
#include "settingsblock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

// Translation under the ReportHtml context, the same context the inline translate calls use, so
// all of the page's strings share one catalog section.
QString tr(const char* source) { return QCoreApplication::translate("ReportHtml", source); }

// Escapes first and then turns line breaks into <br>, so multi-line notes keep their lines while
// any markup typed into them shows as text.
QString escaped(const QString& text) { return text.toHtmlEscaped().replace('\n', "<br>"); }

// A two-column row with the label in grey at a third of the width and the value in bold. Both are
// escaped here, so callers pass plain text.
QString row(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><td width=\"34%\" style=\"color:#5a6b7c\">%1</td>"
                          "<td><b>%2</b></td></tr>")
        .arg(escaped(label), escaped(value));
}

QString carText(const JournalEntry::Car& car)
{
    // The name is optional. For example, car 12 without a name gives "12", and car 12 with the
    // name X gives "X (12)".
    return car.name.isEmpty() ? QString::number(car.number)
                              : QStringLiteral("%1 (%2)").arg(car.name).arg(car.number);
}

// A field the technician fills in: a line to write on when it was left empty.
QString filled(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("______________________________") : value;
}

QString onOff(bool on)
{
    return on ? QCoreApplication::translate("ReportHtml", "вкл.")
              : QCoreApplication::translate("ReportHtml", "выкл.");
}

QString settingsTable(const InstallationReport& report)
{
    // The before column appears only when the job left a full list of before settings;
    // settingChanged makes the same check for each row.
    const bool compared = report.settingsBefore.size() == SettingsBlock::SettingsCount;
    const QStringList titles = SettingsBlock::settingTitles();
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" "
                                  "border=\"1\" style=\"border-color:#b8c4d0\">");
    html += QStringLiteral("<tr style=\"background:#e8eef4\"><th align=\"left\">№</th>"
                           "<th align=\"left\">%1</th><th align=\"left\">%2</th>")
                .arg(QCoreApplication::translate("ReportHtml", "Настройка"),
                    QCoreApplication::translate("ReportHtml", "Состояние"));
    if (compared)
        html += QStringLiteral("<th align=\"left\">%1</th>")
                    .arg(QCoreApplication::translate("ReportHtml", "До работ"));
    html += QStringLiteral("</tr>");
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k) {
        const bool changed = report.settingChanged(k);
        // A setting the car does not offer does nothing on it, whatever the page holds.
        const QString notOffered = report.settingOffered(k)
            ? QString()
            : QStringLiteral(" &nbsp;<i style=\"color:#5a6b7c\">%1</i>")
                  .arg(QCoreApplication::translate("ReportHtml", "не поддерживается автомобилем"));
        // The state is bold only when the setting is on and offered. An on setting the car does
        // not offer is shown plainly, followed by the not-supported note. A red changed marker
        // follows when the before and current states differ.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3%4%5</td>")
                    .arg(k + 1)
                    .arg(escaped(titles.value(k)))
                    .arg(report.settings.value(k) && report.settingOffered(k)
                            ? QStringLiteral("<b>%1</b>").arg(onOff(true))
                            : onOff(report.settings.value(k)))
                    .arg(notOffered)
                    .arg(changed ? QStringLiteral(" &nbsp;<b style=\"color:#c0392b\">%1</b>")
                                       .arg(QCoreApplication::translate("ReportHtml", "изменено"))
                                 : QString());
        // The before cell, matching the extra header column.
        if (compared)
            html += QStringLiteral("<td>%1</td>").arg(onOff(report.settingsBefore.value(k)));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString resultText(const JournalEntry& entry)
{
    // Unconfirmed is checked before succeeded, so an ended write still waiting for the module's
    // version is shown as written but unconfirmed, not as done or failed.
    if (entry.stage == JournalEntry::Stage::Ended && entry.unconfirmed)
        return QCoreApplication::translate(
            "ReportHtml", "записано, модуль ещё не подтвердил версию");
    if (entry.stage == JournalEntry::Stage::Ended)
        return entry.succeeded ? QCoreApplication::translate("ReportHtml", "выполнено")
                               : QCoreApplication::translate("ReportHtml", "не удалось");
    // Not ended: Started means the write never finished, and any other stage is shown as
    // interrupted.
    return entry.stage == JournalEntry::Stage::Started
        ? QCoreApplication::translate("ReportHtml", "не закончено")
        : QCoreApplication::translate("ReportHtml", "прервано");
}

// What a write did, in the customer's words; files by their names only.
QString workText(const JournalEntry& entry)
{
    using Operation = JournalEntry::Operation;
    switch (entry.operation) {
    case Operation::FirmwareWrite: {
        // The version read after the write, else the version of the written file; either unknown
        // shows as "?".
        const QString after
            = !entry.firmwareAfter.isEmpty() ? entry.firmwareAfter : entry.firmwareFileVersion;
        QString text
            = QCoreApplication::translate("ReportHtml", "Запись прошивки: %1 → %2")
                  .arg(entry.firmwareBefore.isEmpty() ? QStringLiteral("?") : entry.firmwareBefore,
                      after.isEmpty() ? QStringLiteral("?") : after);
        // Only the file name, so the technician's folders stay out of the customer's report.
        if (!entry.firmwareFile.isEmpty())
            text += QCoreApplication::translate("ReportHtml", ", файл %1")
                        .arg(QFileInfo(entry.firmwareFile).fileName());
        return text;
    }
    case Operation::Restore:
        return entry.restoredFrom.isEmpty() ? QCoreApplication::translate(
                   "ReportHtml", "Восстановление настроек из резервной копии")
                                            : QCoreApplication::translate("ReportHtml",
                                                "Восстановление настроек из резервной копии %1")
                                                  .arg(QFileInfo(entry.restoredFrom).fileName());
    // Every other operation is described as a settings write, naming the car written when the
    // entry has one.
    default:
        return entry.carAfter
            ? QCoreApplication::translate("ReportHtml", "Запись настроек: автомобиль %1")
                  .arg(carText(*entry.carAfter))
            : QCoreApplication::translate("ReportHtml", "Запись настроек");
    }
}

QString jobTable(const InstallationReport& report)
{
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" "
                                  "border=\"1\" style=\"border-color:#b8c4d0\">");
    html += QStringLiteral("<tr style=\"background:#e8eef4\"><th align=\"left\">%1</th>"
                           "<th align=\"left\">%2</th><th align=\"left\">%3</th></tr>")
                .arg(QCoreApplication::translate("ReportHtml", "Время"),
                    QCoreApplication::translate("ReportHtml", "Работа"),
                    QCoreApplication::translate("ReportHtml", "Результат"));
    // One row per job entry, in the job's order; all three cells are escaped.
    for (const JournalEntry& entry : report.job)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(escaped(SessionTexts::timeText(entry.time)), escaped(workText(entry)),
                        escaped(resultText(entry)));
    return html + QStringLiteral("</table>");
}

} // namespace

QString ReportHtml::title() { return tr("Отчёт об установке модуля Tarsvind CAN Телематика"); }

QString ReportHtml::render(const InstallationReport& report)
{
    // The program's language, not the system's locale: a Russian report on an English desktop
    // keeps its dates and its lang attribute Russian.
    const QString language = QCoreApplication::translate(
        "ReportHtml", "ru", "the language code of the report page (the lang attribute)");
    QString html
        = QStringLiteral("<!DOCTYPE html><html lang=\"%1\"><head><meta charset=\"utf-8\">"
                         "<title>%2</title></head>"
                         "<body style=\"font-family:'Open Sans',sans-serif;font-size:10pt\">")
              .arg(language, escaped(title()));
    html += QStringLiteral("<h2 style=\"color:#1f5f9e\">%1</h2>").arg(escaped(title()));
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">");
    // Module table: date, identity, firmware, and the car the module's database holds now.
    html += row(tr("Дата"), SessionTexts::timeText(report.date));
    html += row(tr("Идентификатор модуля"), report.identifier);
    html += row(tr("Серийный номер"), report.serial);
    html += row(tr("Версия прошивки"), report.firmwareVersion);
    html += row(tr("Автомобиль (база модуля)"), carText(report.car));
    // The earlier car is listed only when the before page named a different car number.
    if (report.carChanged())
        html += row(tr("Автомобиль до работ"), carText(*report.carBefore));
    html += QStringLiteral("</table>");
    html += QStringLiteral("<h3 style=\"color:#1f5f9e\">%1</h3>").arg(tr("Настройки модуля"));
    html += settingsTable(report);
    // The note says where the before column came from: the backup's file name, or a fixed text
    // when there is no backup file. Without a before list it says that changes are not shown. The
    // inner arg is applied after translation, so the placeholder survives the catalog.
    html += QStringLiteral("<p style=\"color:#5a6b7c\">%1</p>")
                .arg(escaped(report.settingsBefore.size() == SettingsBlock::SettingsCount
                        ? tr("«До работ» — страница настроек из резервной копии, сделанной "
                             "перед первой записью в модуль в день работ: %1")
                              .arg(report.backupBefore.isEmpty()
                                      ? tr("без файла")
                                      : SessionTexts::backupText(report.backupBefore))
                        : tr("Записей в модуль в журнале нет: изменения не показаны.")));
    // When offered is not a full list, the page says the car's support was not checked;
    // settingOffered then counts every setting as offered.
    if (report.offered.size() != SettingsBlock::SettingsCount)
        html += QStringLiteral("<p style=\"color:#5a6b7c\">%1</p>")
                    .arg(escaped(tr("Какие из настроек поддерживает автомобиль, не проверено: "
                                    "база автомобилей модуля не прочитана.")));
    // No job section at all when the report holds no writes.
    if (!report.job.isEmpty()) {
        html += QStringLiteral("<h3 style=\"color:#1f5f9e\">%1</h3>").arg(tr("Работы с модулем"));
        html += jobTable(report);
    }
    html += QStringLiteral("<h3 style=\"color:#1f5f9e\">%1</h3>").arg(tr("Работы выполнил"));
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\">");
    // Each field left empty prints a blank line to write on; the signature row always passes
    // empty, so it is signed on paper.
    html += row(tr("Техник"), filled(report.technician));
    html += row(tr("Мастерская"), filled(report.workshop));
    html += row(tr("Автомобиль клиента"), filled(report.vehicle));
    html += row(tr("Примечания"), filled(report.notes));
    html += row(tr("Подпись"), filled(QString()));
    html += QStringLiteral("</table>");
    // The footer carries the version stored in the report.
    html += QStringLiteral("<p style=\"color:#8a99a8;font-size:8pt\">%1</p>")
                .arg(escaped(
                    tr("Программатор Tarsvind CAN Телематика %1").arg(report.programVersion)));
    return html + QStringLiteral("</body></html>");
}
