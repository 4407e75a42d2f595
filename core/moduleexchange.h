#pragma once

#include "firmwareimage.h"
#include "modulestate.h"
#include "operationhooks.h"
#include "operationoutcome.h"
#include "result.h"

#include <QByteArray>
#include <QList>

#include <hidapi.h>

#include <functional>

class Loader;

// The exchanges with the module, each run to its end on the calling thread through the Loader
// (which must live there): the information query, the settings page and car database read, the
// page write and the firmware image write. What the Loader reports along the way (car groups,
// progress) is noted in the module's state and handed to the hooks; the reports come back in
// the order the Loader gave them.
class ModuleExchange {
public:
    using ProgressObserver = std::function<void(quint8 kind, qint32 percent)>;

    ModuleExchange(
        Loader& loader, hid_device* device, ModuleState& state, const OperationHooks& hooks);

    QList<Result> queryInfo();
    // The outer flash's size the worker found by the last query.
    quint32 outerFlashSize() const;
    QList<Result> loadSettings(quint8 mode);
    // The two writes hold off the machine's sleep while they run.
    QList<Result> saveSettings(QByteArray page);
    QList<Result> writeFirmware(const FirmwareImage& image, const ProgressObserver& observer);

    // The settings page only; the state holds it when it was read.
    OperationOutcome readPage();
    // The page as the module holds it now: another program may have written it since it was
    // last read. A module that refuses the area refuses it again; anything else (a lost answer,
    // a bad CRC, a report that could not be sent) is worth one more try.
    OperationOutcome readCurrentPage();
    // The identity an information report gives, taken into the state; a report of another
    // module than the one known makes the state forget everything else.
    void takeInfo(const Result& report);

    static QByteArray pageOf(const Result& report);

private:
    QList<Result> run(const std::function<void()>& call, const ProgressObserver& observer = {});
    void noteCars(CarData* record);

    Loader& loader;
    hid_device* device;
    ModuleState& state;
    const OperationHooks& hooks;
};
