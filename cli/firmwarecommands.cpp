/*
 * Formats a firmware file's facts as text lines and as JSON, and runs check and the library
 * listings. check reads a file once, judges it with FirmwareVerdict, keeps a usable file in the
 * library and prints its facts even when it then fails. list and listFor gather library files and
 * pass them to show, which adds hash and origin and, when the document carries a module version,
 * whether each file is newer.
 */
#include "firmwarecommands.h"

#include "feedorigin.h"
#include "firmwarelibrary.h"
#include "firmwareupdatecommand.h"
#include "firmwareverdict.h"
#include "firmwarewords.h"
#include "sessiontexts.h"
#include "signaturewords.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QStringList>

namespace {

// Eight lowercase hex digits, zero-padded: 0x1a2b becomes 00001a2b.
QString hex(quint32 value) { return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')); }

// Empty text becomes JSON null, so a script sees absence rather than an empty string.
QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : text; }

} // namespace

FirmwareCommands::FirmwareCommands(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

// --- check ---

QString FirmwareCommands::sectionsText(const FirmwareFacts& facts)
{
    QStringList sections;
    // Each section gives its area and its record count; the parts are joined with "; ", and the
    // text is empty when there are no sections.
    for (const FirmwareFacts::Section& section : facts.sections)
        sections << QCoreApplication::translate("FirmwareCommands", "область %1: записей %2")
                        .arg(section.area)
                        .arg(section.records);
    return sections.join(QStringLiteral("; "));
}

QJsonObject FirmwareCommands::factsJson(const FirmwareFacts& facts)
{
    QJsonArray sections;
    for (const FirmwareFacts::Section& section : facts.sections)
        sections.append(
            QJsonObject { { "area", section.area }, { "records", qint64(section.records) } });
    // Identifier, version and car database are null when the structure did not parse; size, CRC,
    // sections and signature are given for any file that was read.
    return QJsonObject {
        { "file", facts.path },
        { "identifier", facts.parsed ? QJsonValue(facts.identifier) : QJsonValue() },
        { "version", facts.parsed ? QJsonValue(facts.version.text()) : QJsonValue() },
        { "crcValid", facts.crcValid },
        { "sections", sections },
        { "carDatabase", facts.parsed ? QJsonValue(facts.carDatabase()) : QJsonValue() },
        { "size", facts.size },
        { "crc", hex(facts.crc) },
        { "signature", SignatureWords::json(facts.signature) },
    };
}

QString FirmwareCommands::factsText(const FirmwareFacts& facts)
{
    QStringList lines { QCoreApplication::translate("FirmwareCommands", "Файл: %1")
                            .arg(QDir::toNativeSeparators(facts.path)) };
    if (facts.parsed) {
        lines << QCoreApplication::translate("FirmwareCommands", "Идентификатор: %1")
                     .arg(facts.identifier)
              << QCoreApplication::translate("FirmwareCommands", "Версия: %1")
                     .arg(facts.version.text())
              << QCoreApplication::translate("FirmwareCommands", "Разделы: %1")
                     .arg(sectionsText(facts));
    } else {
        // An unparsed file gets one line on its damaged structure in place of identifier, version
        // and sections.
        lines << QCoreApplication::translate("FirmwareCommands",
            "Структура: повреждена (файл обрезан или его длины не сходятся с размером)");
    }
    lines << SignatureWords::line(facts.signature);
    // The CRC stored in the file is printed either way, so a mismatch still shows its value.
    lines << (facts.crcValid
            ? QCoreApplication::translate("FirmwareCommands", "CRC-32: верна (%1)")
                  .arg(hex(facts.crc))
            : QCoreApplication::translate("FirmwareCommands", "CRC-32: не сходится (в файле %1)")
                  .arg(hex(facts.crc)));
    // The car database line, like its JSON field, is given only for a parsed file.
    if (facts.parsed) {
        lines << (facts.carDatabase()
                ? QCoreApplication::translate("FirmwareCommands", "База автомобилей: есть")
                : QCoreApplication::translate("FirmwareCommands",
                    "База автомобилей: нет (при записи база модуля будет стерта и не "
                    "заменена)"));
    }
    return lines.join(QLatin1Char('\n'));
}

ExitCode FirmwareCommands::check() const
{
    // Read once: the facts printed and the library's copy are of the same bytes.
    const CheckedFirmware firmware = CheckedFirmware::read(request.file);
    const FirmwareFacts& facts = firmware.facts();
    const FirmwareVerdict verdict(firmware);
    using Problem = FirmwareVerdict::Problem;
    // A file that could not be read, or is too large, fails at once: no facts are printed and
    // nothing is kept.
    if (verdict.problem() == Problem::Unreadable || verdict.problem() == Problem::TooLarge)
        return CliOutput::fail(
            ExitCode::FileRefused, verdict.kind(), verdict.message(request.file));
    QJsonObject document = factsJson(facts);
    QString kept;
    // Only a usable file goes to the library. A failure to keep it is only a note and leaves the
    // status as it is.
    if (facts.usable()) {
        const FirmwareLibrary::Kept stored = FirmwareLibrary().keep(firmware);
        if (stored.ok())
            kept = stored.path;
        else
            CliOutput::note(QCoreApplication::translate(
                "FirmwareCommands", "В библиотеку прошивок файл не сохранен: %1")
                                .arg(stored.message));
    }
    // library is the kept copy's path, or null when nothing was kept.
    document.insert("library", textOrNull(kept));
    // The file's facts are printed whatever its state; one that would not be written fails the
    // command besides, with the words a write would have refused it with.
    ExitCode code = ExitCode::Done;
    // A bad CRC is told by the verdict's title alone, because the CRC line printed with the facts
    // already gives the value. Any other problem gets the message naming the file.
    if (!verdict.ok())
        code = CliOutput::fail(ExitCode::FileRefused, verdict.kind(),
            verdict.problem() == Problem::BadCrc ? verdict.title() : verdict.message(request.file));
    // The error also goes into the printed document, so JSON output carries the facts and the
    // error together.
    if (code != ExitCode::Done)
        document.insert("error", CliOutput::errorDocument(code, int(code)).value("error"));
    output.result(document, factsText(facts));
    return code;
}

// --- the library ---

ExitCode FirmwareCommands::show(const QList<FirmwareFacts>& files, QJsonObject document) const
{
    const FirmwareLibrary library;
    // listFor puts the module's version in the document and list passes an empty one. Only when a
    // version parses are the files compared with it.
    const std::optional<FirmwareVersion> moduleVersion = FirmwareVersion::fromText(
        document.value("module").toObject().value("version").toString());
    QJsonArray entries;
    QStringList lines;
    for (const FirmwareFacts& facts : files) {
        QJsonObject entry = factsJson(facts);
        // crcValid is left out, and each library entry gains its SHA-256 and feed origin instead.
        entry.remove("crcValid");
        entry.insert("sha256", QString::fromLatin1(facts.sha256));
        const QUrl origin = FeedOrigin::of(facts.path);
        entry.insert("origin", origin.isEmpty() ? QJsonValue() : QJsonValue(origin.toString()));
        // A tab-separated line: version, identifier, car database, signature summary and path,
        // then an origin column and a newer-than-module column when they apply.
        QString line
            = QStringLiteral("%1\t%2\t%3\t%4\t%5")
                  .arg(facts.version.text(), facts.identifier,
                      facts.carDatabase()
                          ? QCoreApplication::translate("FirmwareCommands", "с базой автомобилей")
                          : QCoreApplication::translate("FirmwareCommands", "без базы автомобилей"),
                      facts.signature.summary(), QDir::toNativeSeparators(facts.path));
        if (!origin.isEmpty())
            line += QLatin1Char('\t') + FirmwareUpdateCommand::originText(facts.path);
        if (moduleVersion) {
            // Newer means strictly greater, so a file of the module's own version is not marked.
            const bool newer = *moduleVersion < facts.version;
            entry.insert("newerThanModule", newer);
            if (newer)
                line += QLatin1Char('\t')
                    + QCoreApplication::translate("FirmwareCommands", "новее прошивки модуля");
        }
        entries.append(entry);
        lines << line;
    }
    // An empty library is not an error. A note names the folders searched, and the module's
    // identifier when listing for a module, and the status stays Done.
    if (files.isEmpty()) {
        const QString folders = library.folders().join(QStringLiteral(", "));
        const QString identifier
            = document.value("module").toObject().value("identifier").toString();
        CliOutput::note(identifier.isEmpty()
                ? QCoreApplication::translate(
                    "FirmwareCommands", "В библиотеке прошивок нет файлов (папки: %1).")
                      .arg(folders)
                : QCoreApplication::translate(
                    "FirmwareCommands", "В библиотеке прошивок нет файлов для %1 (папки: %2).")
                      .arg(identifier, folders));
    }
    document.insert("folders", QJsonArray::fromStringList(library.folders()));
    document.insert("files", entries);
    output.result(document, lines.join(QLatin1Char('\n')));
    return ExitCode::Done;
}

ExitCode FirmwareCommands::list() const { return show(FirmwareLibrary().files(), QJsonObject()); }

ExitCode FirmwareCommands::listFor(const ModuleState& module) const
{
    const QJsonObject identity { { "identifier", module.identifier }, { "serial", module.serial },
        { "version", module.firmwareVersion } };
    // The module's identifier, serial and firmware version go into the document under module,
    // which show reads back for the version comparison and for the empty-library note.
    return show(
        FirmwareLibrary().filesFor(module.identifier), QJsonObject { { "module", identity } });
}
