/*
 * Judges a checked firmware file once, in the constructor, and keeps the first problem found in a
 * fixed order; the other methods only render that finding for the screens (title, text, warning),
 * for the command line (kind, message) or as an OperationOutcome. The CRC flag is kept apart from
 * the problem. Whenever it is false, title() and text() speak of the CRC, and no load report is
 * parsed.
 */
#include "firmwareverdict.h"

#include "firmwarecheck.h"
#include "firmwareimageparser.h"
#include "protocolcodes.h"
#include "sessiontexts.h"

#include <QCoreApplication>

FirmwareVerdict::FirmwareVerdict(
    const CheckedFirmware& firmware, const std::optional<QString>& moduleIdentifier)
    : crcValid(firmware.facts().crcValid)
    , reason(firmware.facts().reason)
    , size(firmware.facts().size)
    , signature(firmware.signature())
{
    using FactsProblem = FirmwareFacts::Problem;
    const FirmwareFacts& facts = firmware.facts();
    // A file cut short is told as such whatever its trailer says.
    if (facts.problem == FactsProblem::TooLarge)
        found = Problem::TooLarge;
    else if (facts.problem == FactsProblem::Unreadable)
        found = Problem::Unreadable;
    else if (facts.problem == FactsProblem::Malformed)
        found = Problem::Malformed;
    else if (!facts.crcValid)
        found = Problem::BadCrc;
    // Leaving `report` empty here is safe for text(): with no valid CRC it returns before its
    // default branch reads `report->cmd`.
    if (!crcValid)
        return;
    report = FirmwareImageParser::report(firmware.image());
    // A valid CRC gets its report parsed even after a size, read or structure problem, so
    // loadReport() can show it, but that earlier problem keeps its place.
    if (found != Problem::None)
        return;
    // The parser's refusal is checked before the identifier, and the identifier before the
    // signature. The identifier is compared only when a module's was given.
    if (report->error != ResultOk || report->cmd != DoneFirmwareLoaded)
        found = Problem::Refused;
    else if (moduleIdentifier && FirmwareCheck::identifier(*report) != *moduleIdentifier)
        found = Problem::OtherDevice;
    else if (!signature.writable())
        found = Problem::Signature;
}

QString FirmwareVerdict::kind() const
{
    // TooLarge, Malformed and Refused share the default "file-refused"; only a signature problem
    // takes its kind from the signature.
    switch (found) {
    case Problem::None:
        return QString();
    case Problem::Unreadable:
        return QStringLiteral("file-unreadable");
    case Problem::BadCrc:
        return QStringLiteral("bad-crc");
    case Problem::OtherDevice:
        return QStringLiteral("other-device");
    case Problem::Signature:
        return signature.refusalKind();
    default:
        return QStringLiteral("file-refused");
    }
}

QString FirmwareVerdict::title() const
{
    if (found == Problem::None)
        return QString();
    // Comes before the switch, so a failed CRC wins over any other problem found.
    if (!crcValid)
        return SessionTexts::badCrcTitle();
    switch (found) {
    case Problem::OtherDevice:
        return SessionTexts::otherDeviceTitle();
    case Problem::Signature:
        return signature.summary();
    default:
        return SessionTexts::errorTitle();
    }
}

QString FirmwareVerdict::text() const
{
    if (found == Problem::None)
        return QString();
    if (!crcValid)
        return SessionTexts::chooseAnotherFile();
    switch (found) {
    case Problem::OtherDevice:
        return SessionTexts::chooseAnotherFile();
    case Problem::Signature:
        return signature.refusalText();
    default:
        return SessionTexts::failure(report->cmd, report->error);
    }
}

bool FirmwareVerdict::warning() const
{
    // Only these two problems make a warning, and only on a file whose CRC holds.
    return crcValid && (found == Problem::OtherDevice || found == Problem::Signature);
}

QString FirmwareVerdict::message(const QString& path) const
{
    // The three problems found before parsing get their own line; every other problem joins the
    // box's title and text with a newline.
    switch (found) {
    case Problem::None:
        return QString();
    case Problem::TooLarge:
        return QCoreApplication::translate(
            "FirmwareVerdict", "Файл %1 слишком велик для файла прошивки: %2 байт")
            .arg(path)
            .arg(size);
    case Problem::Unreadable:
        return QCoreApplication::translate("FirmwareVerdict", "Файл %1 не читается: %2")
            .arg(path, reason);
    case Problem::Malformed:
        return QCoreApplication::translate(
            "FirmwareVerdict", "Файл поврежден: это не файл прошивки или он обрезан.");
    default:
        return title() + QLatin1Char('\n') + text();
    }
}

OperationOutcome FirmwareVerdict::outcome() const
{
    OperationOutcome outcome;
    if (report)
        outcome.reports << *report;
    // A file with no problem gives an outcome that carries only its load report, if it has one.
    if (ok())
        return outcome;
    outcome.failure = OperationOutcome::Failure::FileRefused;
    outcome.title = title();
    outcome.text = text();
    outcome.warning = warning();
    // Only a signature refusal sets a kind; other refusals leave it unset.
    if (found == Problem::Signature)
        outcome.kind = signature.refusalKind();
    return outcome;
}
