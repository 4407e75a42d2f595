#pragma once

#include "cardata.h"
#include "firmwareimage.h"
#include "hidtransport.h"
#include "result.h"
#include "settingsreader.h"

#include <QObject>
#include <QString>

#include <hidapi.h>

class CRCCalculator;

// The worker of one command session: lives in the session's thread, runs one operation per
// queued request, and reports each operation through its signals, a Result last.
class Loader : public QObject {
    Q_OBJECT
public:
    explicit Loader(QObject* parent = nullptr);
    ~Loader() override;

    // The firmware write of an image the caller read and checked itself: no file is opened, so
    // what goes into the module is what was checked. Reports as saveFirmware() does.
    void writeFirmwareImage(hid_device* device, const FirmwareImage& image);
    // The outer flash's size as the last information query found it: a session's fresh worker
    // is told what an earlier session's query found.
    Q_INVOKABLE quint32 getOuterFlashSize();
    Q_INVOKABLE void setOuterFlashSize(quint32 size);

signals:
    void s_getResult(Result result);
    void s_getCarData(CarData* record);
    void s_getPercents(quint8 kind, qint32 percents);
    void s_message(quint8 type, QString text, QString infText);

public slots:
    Result sendData(
        hid_device* device, quint8 cmd, quint8* params, quint8* data, quint16 blockCheck);
    Result readData(hid_device* device, quint8 cmd, quint32 length);
    void loadSettings(hid_device* device, quint8 mode);
    void saveSettings(hid_device* device, quint8* settingsBlock);
    void loadFirmware(QString fileName);
    void saveFirmware(hid_device* device, QString fileName);
    void doNothing();
    void getInfo(hid_device* device);

private slots:
    void delay(quint32 ms);
    quint8 cmdType(quint8 cmd, quint8 direction);
    void fillAddress(quint8* array, quint32 address, quint32 size);
    void fillAddress(quint8* array, quint8 address);

private:
    SettingsReader::CarDataSink carDataSink();

    CRCCalculator* crcCalculator;
    HidTransport transport;
    FirmwareImage firmwareImage;
    bool settingsReadable = true;
    bool settingsReadFailed = false;
    quint32 outerFlashSize;
};
