#include "checkedfirmware.h"

#include "datafile.h"
#include "filename.h"
#include "firmwareimageparser.h"

namespace {

// minisign's own files are a few hundred bytes; a long trusted comment stays far below this.
constexpr qint64 MaxSignatureFile = 64 * 1024;

} // namespace

// The signature file is read together with the bytes, and its verification runs beside the
// CRC-32 and the SHA-256: a signed file costs hardly more time than an unsigned one.
CheckedFirmware CheckedFirmware::read(const QString& path, const TrustConfiguration& trust)
{
    CheckedFirmware firmware;
    std::optional<FirmwareSignature::Check> check;
    firmware.checked = FirmwareFacts::of(path, &firmware.content, [&](const QByteArray& bytes) {
        firmware.signatureContent = readSignatureBeside(FileName::absolute(path));
        check.emplace(bytes, firmware.signatureContent, trust);
    });
    if (!check)
        check.emplace(QByteArray(), std::nullopt, trust);
    firmware.parse();
    firmware.judge(*check);
    return firmware;
}

CheckedFirmware CheckedFirmware::ofBytes(const QByteArray& bytes, const QString& path,
    const std::optional<QByteArray>& signatureFile, const TrustConfiguration& trust)
{
    CheckedFirmware firmware;
    FirmwareSignature::Check check(bytes, signatureFile, trust);
    firmware.checked = FirmwareFacts::ofBytes(bytes, path);
    firmware.content = bytes;
    firmware.signatureContent = signatureFile;
    firmware.parse();
    firmware.judge(check);
    return firmware;
}

QString CheckedFirmware::signaturePath(const QString& path)
{
    return path + QStringLiteral(".minisig");
}

std::optional<QByteArray> CheckedFirmware::readSignatureBeside(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const DataFile::Reading read = DataFile::read(signaturePath(path), MaxSignatureFile);
    if (read.problem == DataFile::Problem::Missing)
        return std::nullopt;
    return read.ok() ? read.bytes : QByteArray();
}

// Records are built only for bytes whose CRC-32 held and whose headers fit their size: a
// damaged file, however large its counts, costs no more than its headers.
void CheckedFirmware::parse()
{
    if (!checked.usable())
        return;
    auto image = std::make_shared<FirmwareImage>();
    if (FirmwareImageParser::parse(content, *image))
        parsedImage = std::move(image);
}

// A signature binds an identifier and a version: a file that does not parse has neither, so its
// signature cannot be bound to it, whatever else is wrong with it.
void CheckedFirmware::judge(FirmwareSignature::Check& check)
{
    checked.signature = check.finish(checked.parsed ? checked.identifier : QString(),
        checked.parsed ? checked.version.text() : QString());
}

const FirmwareImage& CheckedFirmware::image() const
{
    static const FirmwareImage none;
    return parsedImage ? *parsedImage : none;
}
