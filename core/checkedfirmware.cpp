#include "checkedfirmware.h"

#include "firmwareimageparser.h"

CheckedFirmware CheckedFirmware::read(const QString& path)
{
    CheckedFirmware firmware;
    firmware.checked = FirmwareFacts::of(path, &firmware.content);
    firmware.parse();
    return firmware;
}

CheckedFirmware CheckedFirmware::ofBytes(const QByteArray& bytes, const QString& path)
{
    CheckedFirmware firmware;
    firmware.checked = FirmwareFacts::ofBytes(bytes, path);
    firmware.content = bytes;
    firmware.parse();
    return firmware;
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

const FirmwareImage& CheckedFirmware::image() const
{
    static const FirmwareImage none;
    return parsedImage ? *parsedImage : none;
}
