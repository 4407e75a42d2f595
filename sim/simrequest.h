#pragma once

#include <QByteArray>
#include <QtGlobal>

// One request as the simulated module received it, for tests to assert the exact traffic.
struct SimRequest {
    int exchange = 0; // 0-based index of the request in the module's life
    quint8 cmd = 0;
    quint8 area = 0; // CmdWriteBegin / CmdWriteEnd
    quint32 address = 0; // CmdRead / CmdWriteData
    quint32 length = 0; // CmdRead
    quint16 blockCheck = 0; // CmdWriteData
    QByteArray block; // CmdWriteData: the 1024 data bytes as sent
    QByteArray raw; // the whole request string
    int reports = 0; // output reports it took
};
