/*
 * Picks the firmware that flash --latest or --resume writes from the firmware library.
 * choiceProblem() turns down bad option combinations before anything runs. file() then takes
 * either the library's newest file for the module's identifier or the file kept in the interrupted
 * write's recovery. On any other outcome it reports the failure through CliOutput::fail, stores
 * the exit status in `code` and returns nothing; `code` is left untouched on success.
 */
#include "libraryfirmware.h"

#include "firmwarelibrary.h"
#include "firmwarewords.h"

#include <QCoreApplication>
#include <QFileInfo>

QString LibraryFirmware::choiceProblem(const CliRequest& request, bool each)
{
    // The checks run in order and the first that matches wins, so the two-option conflict is
    // reported before anything about files or --each.
    if (request.latest && request.resume)
        return QCoreApplication::translate(
            "FirmwareCommands", "--latest и --resume вместе не указываются.");
    // --latest only ever updates: an option that lets an older or the same version through
    // would have it write whatever the library holds.
    if (request.latest && request.allowOlder)
        return QCoreApplication::translate(
            "FirmwareCommands", "--latest записывает только более новую прошивку: без %1.")
            .arg(request.force ? QStringLiteral("--force") : QStringLiteral("--allow-older"));
    // Without either option nothing below applies, whatever file or --each says.
    if (!request.latest && !request.resume)
        return QString();
    if (!request.file.isEmpty())
        return QCoreApplication::translate("FirmwareCommands",
            "С --latest и --resume файл берется из библиотеки прошивок; лишний "
            "аргумент: %1")
            .arg(request.file);
    // Reached only with --latest or --resume and no file argument.
    if (each)
        return QCoreApplication::translate("FirmwareCommands",
            "--each и --all записывают указанный файл: без --latest и --resume.");
    return QString();
}

std::optional<CheckedFirmware> LibraryFirmware::file(const CliRequest& request,
    const ModuleState& module, const std::optional<FirmwareRecovery>& recovery, ExitCode* code)
{
    if (request.latest) {
        const FirmwareLibrary library;
        const std::optional<FirmwareFacts> newest = library.newestFor(module.identifier);
        // newestFor found nothing but filesFor still lists files, so files exist that the
        // signature policy refuses: FileRefused, described with the first listed file's signature.
        // With no files at all it is a Usage error naming the folders searched.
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
    // Only --resume gets here, because --latest returned above.
    if (!recovery) {
        *code = CliOutput::fail(ExitCode::Usage, QStringLiteral("nothing-to-resume"),
            QCoreApplication::translate("FirmwareCommands",
                "Прерванной записи прошивки в модуль %1 нет: записывать снова нечего.")
                .arg(module.serial));
        return std::nullopt;
    }
    // The recovery kept no file because its signer no longer matches: a signature mismatch, not a
    // missing file.
    if (!recovery->file && recovery->signerLost) {
        *code = CliOutput::fail(ExitCode::FileRefused, QStringLiteral("signature-mismatch"),
            FirmwareWords::signerLostText(*recovery));
        return std::nullopt;
    }
    if (!recovery->file) {
        // The message names the SHA-256 only when the interrupted write recorded one.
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
    // The recovery's file, returned unchanged.
    return recovery->file;
}
