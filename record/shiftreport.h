#pragma once

#include "recorddatabase.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The shift report's figures, read from the record for a period (and a station): what each
// station wrote per hour, how many modules took at their first write, the failures by kind with
// the modules concerned, the firmware written, how long writes take. Counted as the record's
// views count them, on the server, so a month of a line's rows never crosses the network.
class ShiftReport {
public:
    struct Period {
        QDateTime from; // included
        QDateTime to; // not included
        QString station; // empty: every station
    };
    struct Hour {
        QString station;
        QDateTime hour;
        int ok = 0;
        int failed = 0;
        int unconfirmed = 0;
    };
    struct Yield {
        QString station;
        int modules = 0;
        int firstPass = 0;
    };
    struct Failure {
        QString kind; // failed, interrupted or refused
        QString operation;
        QString station;
        int count = 0;
        QStringList serials;
    };
    struct Firmware {
        QString identifier;
        QString firmware;
        int modules = 0;
        int writes = 0;
    };
    struct Times {
        QString station;
        int writes = 0;
        double median = 0; // seconds
        double p95 = 0;
    };
    struct Figures {
        Period period;
        int modules = 0; // modules written, each once
        int writes = 0; // writes ended, refused ones left out
        int failed = 0; // of them, those that did not take
        int stations = 0;
        QList<Hour> hours;
        QList<Yield> yields;
        QList<Failure> failures;
        QList<Firmware> firmware;
        QList<Times> times;
        int firstPass() const;
        int yieldModules() const;
        bool empty() const { return writes == 0 && failures.isEmpty(); }
    };

    // Empty with the server's reason in `error`. Hours and days are this machine's.
    static std::optional<Figures> read(
        RecordDatabase& database, const Period& period, QString* error);

private:
    // The figures from the one answer the server gives, a JSON document.
    static void take(const QJsonObject& read, Figures* figures);
};
