#pragma once

#include "simrequest.h"

#include <QList>
#include <QString>
#include <QStringList>

// The requests a simulated module received, as short readable lines ("begin 2",
// "read 1840 59", "write 8004000", "end 2", "erase", "query"), so that a test can compare the
// exact traffic of an operation with a list it spells out.
class SimTraffic {
public:
    static QString describe(const SimRequest& request);
    static QStringList describe(const QList<SimRequest>& requests);

    // Helpers for spelling out the expected lines.
    static QString begin(quint8 area);
    static QString end(quint8 area);
    static QString read(quint32 address, quint32 length);
    static QString write(quint32 address);
};
