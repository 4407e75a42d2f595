/*
 * Decides whether a flash may go ahead, given the module's version and the file's. A resumed write
 * or an unparsed file is not refused here; otherwise the step between the two versions and the
 * request's options decide.
 */
#include "versiongate.h"

#include "versionstep.h"

#include <QCoreApplication>
#include <QFileInfo>

std::optional<VersionGate::Refusal> VersionGate::check(
    const CliRequest& request, const QString& moduleVersion, const FirmwareFacts& file)
{
    if (request.resume || !file.parsed)
        return std::nullopt;
    const VersionStep::Kind step = VersionStep::of(moduleVersion, file.version);
    // The same version is let through by force, any other step by allowOlder; a step that
    // needsConsent does not flag passes whatever the options say.
    const bool allowed = step == VersionStep::Kind::Same ? request.force : request.allowOlder;
    if (!VersionStep::needsConsent(step) || allowed)
        return std::nullopt;
    const QString kind = QStringLiteral("not-newer");
    // With latest the file is the library's newest, so the refusal says nothing newer exists
    // instead of describing the step.
    if (request.latest)
        return Refusal { kind,
            QCoreApplication::translate("VersionGate",
                "В библиотеке прошивок нет файла новее прошивки модуля (%1): новейший — %2 "
                "(%3). Записывать нечего.")
                .arg(moduleVersion, file.version.text(), QFileInfo(file.path).fileName()) };
    return Refusal { kind, VersionStep::refusal(step, moduleVersion, file.version.text()) };
}
