#pragma once

#include <QMetaType>
#include <QtGlobal>

// The outcome of one exchange or of one whole worker operation. Plain data, copied whole
// through queued signals.
struct Result {
    qint32 error = 0;
    quint8 cmd = 0;
    quint8 data[1027] = {};

    static constexpr int dataSize = 1027;
};

Q_DECLARE_METATYPE(Result)

// Makes Result usable in queued connections; safe to call any number of times.
void registerResultMetaType();
