#include "loader.h"

#include "crccalculator.h"
#include "protocolcodes.h"

#include <QThread>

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
    Q_UNUSED(device);
    Q_UNUSED(mode);
    Result failed;
    failed.error = ErrInternal;
    emit s_getResult(failed);
}

void Loader::saveSettings(hid_device* device, quint8* settingsBlock)
{
    Q_UNUSED(device);
    Q_UNUSED(settingsBlock);
    Result failed;
    failed.error = ErrInternal;
    emit s_getResult(failed);
}

void Loader::loadFirmware(QString fileName)
{
    Q_UNUSED(fileName);
    Result failed;
    failed.error = ErrInternal;
    emit s_getResult(failed);
}

void Loader::saveFirmware(hid_device* device, QString fileName)
{
    Q_UNUSED(device);
    Q_UNUSED(fileName);
    Result failed;
    failed.error = ErrInternal;
    emit s_getResult(failed);
}

void Loader::doNothing()
{
    Result done;
    done.cmd = DoneNothing;
    emit s_getResult(done);
}

void Loader::getInfo(hid_device* device)
{
    Q_UNUSED(device);
    Result failed;
    failed.error = ErrInternal;
    emit s_getResult(failed);
}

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
