#pragma once

#include "result.h"

#include <QMetaType>

#include <hidapi.h>

// The handle travels to the worker in queued calls; hidapi keeps its type opaque.
Q_DECLARE_OPAQUE_POINTER(hid_device*)
Q_DECLARE_METATYPE(hid_device*)

class CRCCalculator;

// Turns one command into 65-byte HID output reports and collects, checks and unpacks the
// module's answer. One request is outstanding at a time: every sendData is followed by one
// readData. Runs only in the thread of its owner; the device handle is lent per call.
class HidTransport {
public:
    explicit HidTransport(CRCCalculator* crcCalculator);

    // params: 1 byte for area requests, 8 for reads, 4 for blocks. data: 1024 bytes for blocks,
    // ignored (may be null) otherwise. Neither is written to.
    Result sendData(hid_device* device, quint8 cmd, const quint8* params, const quint8* data,
        quint16 blockCheck);
    // cmd is the provisional Result::cmd kept when no answer arrives; length is the payload
    // expected when the module answers a read.
    Result readData(hid_device* device, quint8 cmd, quint32 length);
    // One sendData and one readData; the first Result whose error is not 0, or the answer.
    Result exchange(hid_device* device, quint8 cmd, const quint8* params, const quint8* data,
        quint16 blockCheck, quint8 provisionalCmd, quint32 length);

    int lastIoResult() const { return ioResult; }

    static quint8 cmdType(quint8 cmd, quint8 direction);
    static void fillAddress(quint8* array, quint32 address, quint32 size);
    static void fillAddress(quint8* array, quint8 address);

private:
    int buildRequest(quint8 cmd, const quint8* params, const quint8* data, quint16 blockCheck);
    int collectAnswer(hid_device* device, quint32 length);
    void unpackAnswer(quint32 length);

    CRCCalculator* crc;
    quint8 packetBuffer[2048];
    int ioResult = 0;
    Result result;
};
