/*
 * Holds one session's worker state and turns each queued slot into one operation. Every operation
 * builds a short-lived helper over the shared HidTransport and emits its Result. The
 * settingsReadable and settingsReadFailed flags are passed to the readers and to the save by
 * reference, so what one operation learns about the settings carries over to the next.
 * outerFlashSize works the same way for information queries and settings reads. saveFirmware hands
 * the writer the image that the last loadFirmware filled.
 */
#include "loader.h"

#include "crccalculator.h"
#include "deviceinfoquery.h"
#include "firmwareimageparser.h"
#include "firmwarewriter.h"
#include "protocolcodes.h"
#include "verifiedsettingssave.h"

#include <QThread>

namespace {
constexpr quint8 DatabaseReadProgress = 2; // the progress kind of the car-database read
constexpr quint8 FirmwareWriteProgress = 3; // the progress kind of the firmware write
}

Loader::Loader(QObject* parent)
    : QObject(parent)
    , crcCalculator(new CRCCalculator(this))
    , transport(crcCalculator)
    , outerFlashSize(Protocol::OuterFlashSmall)
{
}

Loader::~Loader() = default;

Result Loader::sendData(
    hid_device* device, quint8 cmd, quint8* params, quint8* data, quint16 blockCheck)
{
    return transport.sendData(device, cmd, params, data, blockCheck);
}

Result Loader::readData(hid_device* device, quint8 cmd, quint32 length)
{
    return transport.readData(device, cmd, length);
}

void Loader::loadSettings(hid_device* device, quint8 mode)
{
    SettingsReader reader(transport, settingsReadable, settingsReadFailed, carDataSink());
    reader.setDatabaseProgress(
        [this](qint32 percent) { emit s_getPercents(DatabaseReadProgress, percent); });
    // A read that yields no Result emits nothing here.
    if (std::optional<Result> report = reader.read(device, mode, outerFlashSize))
        emit s_getResult(*report);
}

void Loader::saveSettings(hid_device* device, quint8* settingsBlock)
{
    VerifiedSettingsSave save(transport, settingsReadable, settingsReadFailed);
    emit s_getResult(save.run(device, settingsBlock));
}

void Loader::loadFirmware(QString fileName)
{
    // The parsed image stays in firmwareImage for a later saveFirmware.
    emit s_getResult(FirmwareImageParser::load(fileName, firmwareImage));
}

void Loader::saveFirmware(hid_device* device, QString fileName)
{
    FirmwareWriter writer(
        transport, [this](qint32 percent) { emit s_getPercents(FirmwareWriteProgress, percent); });
    emit s_getResult(writer.write(device, fileName, firmwareImage));
}

void Loader::writeFirmwareImage(hid_device* device, const FirmwareImage& image)
{
    FirmwareWriter writer(
        transport, [this](qint32 percent) { emit s_getPercents(FirmwareWriteProgress, percent); });
    emit s_getResult(writer.write(device, image));
}

void Loader::doNothing()
{
    // A request with no work still ends with a Result, as every other operation does.
    Result done;
    done.cmd = DoneNothing;
    emit s_getResult(done);
}

void Loader::getInfo(hid_device* device)
{
    SettingsReader reader(transport, settingsReadable, settingsReadFailed, carDataSink());
    DeviceInfoQuery query(
        transport, reader, [this](const Result& result) { emit s_getResult(result); });
    // The query may overwrite outerFlashSize, so later settings reads in this worker use the
    // measured size.
    query.run(device, outerFlashSize);
}

SettingsReader::CarDataSink Loader::carDataSink()
{
    return [this](CarData* record) { emit s_getCarData(record); };
}

// Blocks the worker's own thread, which holds back any queued operations behind it.
void Loader::delay(quint32 ms) { QThread::msleep(ms); }

quint8 Loader::cmdType(quint8 cmd, quint8 direction)
{
    return HidTransport::cmdType(cmd, direction);
}

quint32 Loader::getOuterFlashSize() { return outerFlashSize; }

void Loader::setOuterFlashSize(quint32 size) { outerFlashSize = size; }

void Loader::fillAddress(quint8* array, quint32 address, quint32 size)
{
    HidTransport::fillAddress(array, address, size);
}

void Loader::fillAddress(quint8* array, quint8 address)
{
    HidTransport::fillAddress(array, address);
}
