/*
 * Turns each recorded request into one short line chosen by its command code, so that a test can
 * compare a module's traffic with a list built from the same begin, end, read and write helpers;
 * the list overload keeps the requests' order.
 */
#include "simtraffic.h"

#include "protocolcodes.h"

QString SimTraffic::begin(quint8 area) { return QStringLiteral("begin %1").arg(area); }

QString SimTraffic::end(quint8 area) { return QStringLiteral("end %1").arg(area); }

QString SimTraffic::read(quint32 address, quint32 length)
{
    // The address is in hex without padding and the length in decimal: read(0x1840, 59) gives
    // "read 1840 59".
    return QStringLiteral("read %1 %2").arg(address, 0, 16).arg(length);
}

QString SimTraffic::write(quint32 address)
{
    return QStringLiteral("write %1").arg(address, 0, 16);
}

QString SimTraffic::describe(const SimRequest& request)
{
    switch (request.cmd) {
    case CmdQuery:
        return QStringLiteral("query");
    case CmdWriteBegin:
        return begin(request.area);
    case CmdWriteData:
        // Only the address is shown, so a data request's block and check value never take part in
        // a comparison of lines.
        return write(request.address);
    case CmdWriteEnd:
        return end(request.area);
    case CmdErase:
        return QStringLiteral("erase");
    case CmdRead:
        return read(request.address, request.length);
    default:
        // A code with no case of its own shows as two hex digits padded with zero: 0x7 gives "cmd
        // 07".
        return QStringLiteral("cmd %1").arg(request.cmd, 2, 16, QLatin1Char('0'));
    }
}

QStringList SimTraffic::describe(const QList<SimRequest>& requests)
{
    QStringList lines;
    for (const SimRequest& request : requests)
        lines << describe(request);
    return lines;
}
