#pragma once

#include "exitcode.h"
#include "linejob.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The summary a production line ends with: the serial numbers written, the modules flashed
// whose preset did not go on, and the modules that were not written, each with why.
class LineResults {
public:
    LineResults(QList<QString> written, QList<LineJob::Result> failed);

    // Done when nothing failed; otherwise the status of the first failure that was no stop, or
    // the stop's when only stops are left.
    ExitCode worst() const;
    // {"written": [serial...], "notConfigured": [{path, serial, exitCode, kind, error}],
    //  "failed": [the same]}
    QJsonObject json() const;
    QString text() const;
    // The modules not written, one line each, for the error a script reads.
    QString failureText() const;

private:
    QList<QString> written;
    QList<LineJob::Result> failed;
};
