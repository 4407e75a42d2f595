#include "firmwarecommands.h"

#include "feedorigin.h"
#include "firmwarelibrary.h"
#include "firmwaretexts.h"
#include "firmwareupdatecommand.h"
#include "sessiontexts.h"
#include "signaturewords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QStringList>

namespace {

QString hex(quint32 value) { return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')); }

QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : text; }

QJsonValue countOrNull(const std::optional<quint32>& count)
{
    return count ? QJsonValue(qint64(*count)) : QJsonValue();
}

} // namespace

FirmwareCommands::FirmwareCommands(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

bool FirmwareCommands::takesModule(CliRequest::Command command, bool moduleOption)
{
    using Command = CliRequest::Command;
    if (command == Command::List || command == Command::History || command == Command::Check)
        return false;
    return command != Command::Firmware || moduleOption;
}

QString FirmwareCommands::choiceProblem(const CliRequest& request, bool each)
{
    if (request.latest && request.resume)
        return QCoreApplication::translate(
            "FirmwareCommands", "--latest и --resume вместе не указываются.");
    // --latest only ever updates: an option that lets an older or the same version through
    // would have it write whatever the library holds.
    if (request.latest && request.allowOlder)
        return QCoreApplication::translate(
            "FirmwareCommands", "--latest записывает только более новую прошивку: без %1.")
            .arg(request.force ? QStringLiteral("--force") : QStringLiteral("--allow-older"));
    if (!request.latest && !request.resume)
        return QString();
    if (!request.file.isEmpty())
        return QCoreApplication::translate("FirmwareCommands",
            "С --latest и --resume файл берется из библиотеки прошивок; лишний "
            "аргумент: %1")
            .arg(request.file);
    if (each)
        return QCoreApplication::translate("FirmwareCommands",
            "--each и --all записывают указанный файл: без --latest и --resume.");
    return QString();
}

// --- check ---

QString FirmwareCommands::sectionsText(const FirmwareFacts& facts)
{
    QStringList sections;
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
        lines << QCoreApplication::translate("FirmwareCommands",
            "Структура: повреждена (файл обрезан или его длины не сходятся с размером)");
    }
    lines << SignatureWords::line(facts.signature);
    lines << (facts.crcValid
            ? QCoreApplication::translate("FirmwareCommands", "CRC-32: верна (%1)")
                  .arg(hex(facts.crc))
            : QCoreApplication::translate("FirmwareCommands", "CRC-32: не сходится (в файле %1)")
                  .arg(hex(facts.crc)));
    if (facts.parsed) {
        lines << (facts.carDatabase()
                ? QCoreApplication::translate("FirmwareCommands", "База автомобилей: есть")
                : QCoreApplication::translate("FirmwareCommands",
                    "База автомобилей: нет (при записи база модуля будет стерта и не "
                    "заменена)"));
    }
    return lines.join(QLatin1Char('\n'));
}

QString FirmwareCommands::malformedText()
{
    return QCoreApplication::translate(
        "FirmwareCommands", "Файл поврежден: это не файл прошивки или он обрезан.");
}

ExitCode FirmwareCommands::check() const
{
    // Read once: the facts printed and the library's copy are of the same bytes.
    const CheckedFirmware firmware = CheckedFirmware::read(request.file);
    const FirmwareFacts& facts = firmware.facts();
    if (facts.problem == FirmwareFacts::Problem::Unreadable) {
        return CliOutput::fail(ExitCode::FileRefused, QStringLiteral("file-unreadable"),
            QCoreApplication::translate("FirmwareCommands", "Файл %1 не читается: %2")
                .arg(request.file, facts.reason));
    }
    if (facts.problem == FirmwareFacts::Problem::TooLarge) {
        return CliOutput::fail(ExitCode::FileRefused, QStringLiteral("file-refused"),
            tooLargeText(request.file, facts.size));
    }
    QJsonObject document = factsJson(facts);
    QString kept;
    if (facts.usable()) {
        const FirmwareLibrary::Kept stored = FirmwareLibrary().keep(firmware);
        if (stored.ok())
            kept = stored.path;
        else
            CliOutput::note(QCoreApplication::translate(
                "FirmwareCommands", "В библиотеку прошивок файл не сохранен: %1")
                                .arg(stored.message));
    }
    document.insert("library", textOrNull(kept));
    // The file's facts are printed whatever its state; a damaged one fails the command besides.
    ExitCode code = ExitCode::Done;
    if (facts.problem == FirmwareFacts::Problem::BadCrc)
        code = CliOutput::fail(
            ExitCode::FileRefused, QStringLiteral("bad-crc"), SessionTexts::badCrcTitle());
    else if (facts.problem == FirmwareFacts::Problem::Malformed)
        code = CliOutput::fail(
            ExitCode::FileRefused, QStringLiteral("file-refused"), malformedText());
    else if (const auto refused = SignatureWords::refusal(facts.signature))
        code = CliOutput::fail(refused->code, refused->kind, refused->message);
    if (code != ExitCode::Done)
        document.insert("error", CliOutput::errorDocument(code, int(code)).value("error"));
    output.result(document, factsText(facts));
    return code;
}

QString FirmwareCommands::tooLargeText(const QString& path, qint64 size)
{
    return QCoreApplication::translate(
        "FirmwareCommands", "Файл %1 слишком велик для файла прошивки: %2 байт")
        .arg(path)
        .arg(size);
}

// --- the library ---

ExitCode FirmwareCommands::show(const QList<FirmwareFacts>& files, QJsonObject document) const
{
    const FirmwareLibrary library;
    const std::optional<FirmwareVersion> moduleVersion = FirmwareVersion::fromText(
        document.value("module").toObject().value("version").toString());
    QJsonArray entries;
    QStringList lines;
    for (const FirmwareFacts& facts : files) {
        QJsonObject entry = factsJson(facts);
        entry.remove("crcValid");
        entry.insert("sha256", QString::fromLatin1(facts.sha256));
        const QUrl origin = FeedOrigin::of(facts.path);
        entry.insert("origin", origin.isEmpty() ? QJsonValue() : QJsonValue(origin.toString()));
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
            const bool newer = *moduleVersion < facts.version;
            entry.insert("newerThanModule", newer);
            if (newer)
                line += QLatin1Char('\t')
                    + QCoreApplication::translate("FirmwareCommands", "новее прошивки модуля");
        }
        entries.append(entry);
        lines << line;
    }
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
    return show(
        FirmwareLibrary().filesFor(module.identifier), QJsonObject { { "module", identity } });
}

// --- the file flash takes from the library ---

std::optional<CheckedFirmware> FirmwareCommands::libraryFile(const CliRequest& request,
    const ModuleState& module, const std::optional<FirmwareRecovery>& recovery, ExitCode* code)
{
    if (request.latest) {
        const FirmwareLibrary library;
        const std::optional<FirmwareFacts> newest = library.newestFor(module.identifier);
        if (newest)
            return FirmwareLibrary::readCopy(newest->path);
        const QList<FirmwareFacts> refused = library.filesFor(module.identifier);
        if (!refused.isEmpty()) {
            const FirmwareSignature& signature = refused.first().signature;
            *code = CliOutput::fail(ExitCode::FileRefused, signature.refusalKind(),
                QCoreApplication::translate("FirmwareCommands",
                    "В библиотеке прошивок есть файлы для %1, но подпись ни одного не позволяет "
                    "записать его (signatures = %2). Новейший, %3: %4")
                    .arg(module.identifier, SignaturePolicies::text(signature.policy),
                        QFileInfo(refused.first().path).fileName(), signature.summary()));
            return std::nullopt;
        }
        *code = CliOutput::fail(ExitCode::Usage, QStringLiteral("not-in-library"),
            QCoreApplication::translate(
                "FirmwareCommands", "В библиотеке прошивок нет файла для %1 (папки: %2).")
                .arg(module.identifier, library.folders().join(QStringLiteral(", "))));
        return std::nullopt;
    }
    if (!recovery) {
        *code = CliOutput::fail(ExitCode::Usage, QStringLiteral("nothing-to-resume"),
            QCoreApplication::translate("FirmwareCommands",
                "Прерванной записи прошивки в модуль %1 нет: записывать снова нечего.")
                .arg(module.serial));
        return std::nullopt;
    }
    if (!recovery->file && recovery->signerLost) {
        *code = CliOutput::fail(
            ExitCode::FileRefused, QStringLiteral("signature-mismatch"), signerLostText(*recovery));
        return std::nullopt;
    }
    if (!recovery->file) {
        const QString message = recovery->write.firmwareSha256.isEmpty()
            ? QCoreApplication::translate("FirmwareCommands",
                "Файла %1 прерванной записи нет в библиотеке прошивок: запишите его командой "
                "tarsvind-cli flash ФАЙЛ.")
                  .arg(recovery->write.firmwareFile)
            : QCoreApplication::translate("FirmwareCommands",
                "Файла %1 прерванной записи (SHA-256 %2) нет в библиотеке прошивок; файл с "
                "другим содержимым не записывается: запишите этот файл командой tarsvind-cli "
                "flash ФАЙЛ.")
                  .arg(recovery->write.firmwareFile,
                      QString::fromLatin1(recovery->write.firmwareSha256));
        *code = CliOutput::fail(ExitCode::FileRefused, QStringLiteral("not-in-library"), message);
        return std::nullopt;
    }
    return recovery->file;
}

QString FirmwareCommands::signerLostText(const FirmwareRecovery& recovery)
{
    return QCoreApplication::translate("FirmwareCommands",
        "Файл %1 прерванной записи есть в библиотеке прошивок, но он больше не подписан ключом "
        "%2, которым была подписана та запись (подпись не сохранилась в библиотеке, удалена или "
        "заменена, или ключ отозван или больше не доверенный): он не записывается. Запишите "
        "подписанный файл командой tarsvind-cli flash ФАЙЛ.")
        .arg(recovery.write.firmwareFile, recovery.write.firmwareSigner);
}

void FirmwareCommands::tellRecovery(const FirmwareRecovery& recovery)
{
    const QString time
        = recovery.write.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    CliOutput::note(FirmwareTexts::recoveryTitle() + QLatin1Char('\n')
        + FirmwareTexts::recoveryText(recovery, time) + QLatin1Char('\n')
        + (recovery.file ? FirmwareTexts::recoveryCommand()
                : recovery.signerLost
                ? signerLostText(recovery)
                : QCoreApplication::translate("FirmwareCommands",
                    "Файла %1 нет в библиотеке прошивок: запишите его командой "
                    "tarsvind-cli flash ФАЙЛ.")
                      .arg(recovery.write.firmwareFile)));
}

QJsonValue FirmwareCommands::recoveryJson(const std::optional<FirmwareRecovery>& recovery)
{
    if (!recovery)
        return QJsonValue();
    const JournalEntry& write = recovery->write;
    const QDateTime time = write.time.toOffsetFromUtc(write.time.offsetFromUtc());
    return QJsonObject {
        { "time", time.toString(Qt::ISODateWithMs) },
        { "file", write.firmwareFile },
        { "version", textOrNull(recovery->version()) },
        { "blocksWritten", countOrNull(write.blocksWritten) },
        { "blocksTotal", countOrNull(write.blocksTotal) },
        { "ended", recovery->ended() },
        { "library", recovery->file ? QJsonValue(recovery->file->path()) : QJsonValue() },
    };
}
