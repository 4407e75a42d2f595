/*
 * Runs each exchange with the module to its end through the Loader and gathers what the Loader
 * reports while it runs. run() is the one path: it connects slots for results, car groups and
 * progress, passes on the outer flash size a query found earlier, makes the call and returns the
 * results in the order they came. Car groups go into the state's car maps, and then to the carData
 * hook or are deleted. readPage() and readCurrentPage() build on loadSettings(), and takeInfo()
 * folds an information report into the shared ModuleState.
 */
#include "moduleexchange.h"

#include "deviceinfo.h"
#include "loader.h"
#include "protocolcodes.h"
#include "settingsblock.h"
#include "settingsreader.h"
#include "sleepinhibitor.h"

namespace {

constexpr quint8 SettingsFunction = 4; // the functionality bit of a readable settings page

// Held for one write; where logind cannot be asked, the write goes on without it.
void acquireFor(SleepInhibitor& inhibitor)
{
    if (!inhibitor.acquire())
        qInfo("No sleep inhibitor for this write: %s", qPrintable(inhibitor.errorString()));
}

} // namespace

ModuleExchange::ModuleExchange(
    Loader& loader, hid_device* device, ModuleState& state, const OperationHooks& hooks)
    : loader(loader)
    , device(device)
    , state(state)
    , hooks(hooks)
{
}

QByteArray ModuleExchange::pageOf(const Result& report)
{
    // Copies SettingsBlock::Size bytes from the report whatever its command, so callers check for
    // DoneSettingsLoaded first.
    return QByteArray(reinterpret_cast<const char*>(report.data), SettingsBlock::Size);
}

// The Loader reports through signals; on its own thread they are delivered while the call runs.
QList<Result> ModuleExchange::run(
    const std::function<void()>& call, const ProgressObserver& observer)
{
    QList<Result> reports;
    // The connections end when this object is destroyed at the return, so a later signal from the
    // Loader never reaches lambdas that hold references to this call's locals.
    QObject context;
    // A direct connection runs the slot inside the emit, during call(), so each report is appended
    // before run() returns and in the order it was emitted.
    QObject::connect(
        &loader, &Loader::s_getResult, &context, [&](Result report) { reports << report; },
        Qt::DirectConnection);
    QObject::connect(
        &loader, &Loader::s_getCarData, &context, [this](CarData* record) { noteCars(record); },
        Qt::DirectConnection);
    QObject::connect(
        &loader, &Loader::s_getPercents, &context,
        [this, &observer](quint8 kind, qint32 percent) {
            // The caller's observer hears progress first, then the hooks.
            if (observer)
                observer(kind, percent);
            if (hooks.progress)
                hooks.progress(kind, percent);
        },
        Qt::DirectConnection);
    // What an earlier session's query found holds for this session's worker too.
    if (state.outerFlashSize != 0)
        loader.setOuterFlashSize(state.outerFlashSize);
    call();
    return reports;
}

void ModuleExchange::noteCars(CarData* record)
{
    // Stops at the first zero car number, after CarData::maxCars entries, or at once for a null
    // record.
    for (int k = 0; record && k < CarData::maxCars && record->numbers[k] != 0; ++k) {
        state.carNames.insert(record->numbers[k], record->names[k]);
        state.carOffers.insert(record->numbers[k], { record->status, record->control });
    }
    // A hook that is set takes the record, null or not; without one the record is deleted here.
    if (hooks.carData)
        hooks.carData(record);
    else
        delete record;
}

QList<Result> ModuleExchange::queryInfo()
{
    return run([this] { loader.getInfo(device); });
}

quint32 ModuleExchange::outerFlashSize() const { return loader.getOuterFlashSize(); }

QList<Result> ModuleExchange::loadSettings(quint8 mode)
{
    return run([this, mode] { loader.loadSettings(device, mode); });
}

QList<Result> ModuleExchange::saveSettings(QByteArray page)
{
    SleepInhibitor inhibitor;
    // The inhibitor lives until this function returns, so it is held for the whole write inside
    // run().
    acquireFor(inhibitor);
    return run(
        [this, &page] { loader.saveSettings(device, reinterpret_cast<quint8*>(page.data())); });
}

QList<Result> ModuleExchange::writeFirmware(
    const FirmwareImage& image, const ProgressObserver& observer)
{
    SleepInhibitor inhibitor;
    acquireFor(inhibitor);
    return run([this, &image] { loader.writeFirmwareImage(device, image); }, observer);
}

OperationOutcome ModuleExchange::readPage()
{
    OperationOutcome outcome;
    outcome.reports = loadSettings(SettingsReader::ReadSettingsOnly);
    // On failure state.page is left as it was.
    if (outcome.result().cmd != DoneSettingsLoaded)
        return OperationOutcome::moduleFailure(outcome.reports);
    state.page = pageOf(outcome.result());
    return outcome;
}

OperationOutcome ModuleExchange::readCurrentPage()
{
    // Cleared first, so a page that cannot be read now leaves no stale page in the state.
    state.page.clear();
    const OperationOutcome first = readPage();
    // Only a refusal is final; any other failure is tried once more, and that second outcome is
    // returned as it is.
    if (first.ok() || first.result().error == ErrRejected)
        return first;
    return readPage();
}

void ModuleExchange::takeInfo(const Result& report)
{
    const QString identifier = DeviceInfo::identifier(report.data);
    const QString serial = DeviceInfo::serialOnScreen(report.data);
    // Another module behind the same connection: nothing read from the last one applies, but the
    // flash size this very query found is this module's.
    if ((!state.identifier.isEmpty() && state.identifier != identifier)
        || (!state.serial.isEmpty() && state.serial != serial)) {
        // info() stores the flash size of this query before calling takeInfo(), so forget() would
        // otherwise drop a value that belongs to the new module.
        const quint32 outerFlashSize = state.outerFlashSize;
        state.forget();
        state.outerFlashSize = outerFlashSize;
    }
    state.identifier = identifier;
    state.serial = serial;
    state.firmwareVersion = DeviceInfo::versionText(
        report.data[0], report.data[1], DeviceInfo::revision(report.data));
    // The functionality field is tested for the SettingsFunction bit, so a value of 6 gives
    // readable and 2 gives not.
    state.settingsReadable = (DeviceInfo::functionality(report.data) & SettingsFunction) != 0;
}
