#pragma once

#include "cardata.h"

#include <QString>

#include <functional>

// What a module operation asks of whoever runs it along the way: where the car groups and the
// progress go, and the questions only the user can answer. Every hook may be left empty.
struct OperationHooks {
    // Each car group of a car-database read; the hook takes ownership. Without one, the
    // groups are dropped once their names are noted.
    std::function<void(CarData*)> carData;
    // Progress of the long exchanges, 0..100, with the worker's kind of progress (2 the
    // car-database read, 3 the firmware write): the screens show only the write's.
    std::function<void(quint8 kind, qint32 percent)> progress;
    // A question with OK/Cancel (a backup of another serial number); true for OK. Without
    // one, the answer is no.
    std::function<bool(const QString& text, const QString& infText)> confirm;
    // A write about to go on without a backup, the reason in the text: true to go on.
    // Without one, the confirm hook is asked.
    std::function<bool(const QString& text, const QString& infText)> withoutBackup;
    // A firmware file without a car database about to be written: the module's will be
    // erased and not replaced. True to go on; without one, the confirm hook is asked.
    std::function<bool(const QString& text, const QString& infText)> withoutCarDatabase;
    // Looked at right before the first write request: true stops the operation there, with
    // nothing written.
    std::function<bool()> cancelled;
};
