// The backup reader on any bytes: it refuses or accepts, and what it accepts is a record whose
// page is intact and which comes back unchanged through the writer's format.
#include "backupformat.h"
#include "settingsblock.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const BackupReading reading = BackupFormat::decode(bytes);
    if (!reading.ok()) {
        if (reading.message.isEmpty())
            std::abort();
        return 0;
    }
    const BackupRecord& record = reading.record;
    if (!SettingsBlock::isIntact(record.page) || record.identifier.isEmpty()
        || !record.time.isValid())
        std::abort();
    const BackupReading again = BackupFormat::decode(BackupFormat::encode(record));
    if (!again.ok() || again.record.page != record.page
        || again.record.identifier != record.identifier || again.record.serial != record.serial
        || again.record.firmwareVersion != record.firmwareVersion
        || again.record.carName != record.carName || again.record.time != record.time)
        std::abort();
    return 0;
}
