#pragma once

#include "linejob.h"

#include <QMutex>
#include <QSet>
#include <QString>

// A production line's failures on stderr, where an operator and a log look for them: every
// module that failed, one line each as it ends, and the advice that goes with a failure told once
// for the whole run, however many modules meet it. Safe from the threads of several modules.
class LineFailures {
public:
    void tell(const LineJob::Result& result);

private:
    QMutex mutex;
    QSet<QString> explained;
};
