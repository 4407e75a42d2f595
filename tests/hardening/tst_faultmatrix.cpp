#include "loader.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "simbus.h"
#include "simmodule.h"
#include "simtraffic.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// Every worker operation, failed at every exchange it makes, in every way a module can fail: the
// operation reports exactly the failing exchange's Result and sends nothing after it, except
// where the settings probe is meant to carry on.
//
// A module that does not answer, or that is pulled out, costs a second of polling per case (the
// transport keeps polling through failed reads as well), so those two faults are tried at a few
// exchanges of each operation that stand for the others; wrong header, bad CRC and write errors
// are tried at every exchange.
class tst_FaultMatrix : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void failingExchange_data();
    void failingExchange();

private:
    enum class Kind { Info, Probe, Other };
    struct Operation {
        const char* name;
        Kind kind;
        bool settingsRefused; // the module refuses its settings area
        std::function<void(Loader&, hid_device*)> run;
        QList<int> noAnswerAt; // negative: counted from the last exchange
        QList<int> unplugAt;
    };
    struct Outcome {
        QStringList results;
        QStringList traffic;
        QList<SimRequest> requests;
    };

    Outcome runOperation(const Operation& operation, int faultAt, SimFault fault) const;
    Outcome expected(int op, int index, SimFault fault) const;

    QList<Operation> operations;
    QList<Outcome> baselines;
    QTemporaryDir dir;
    QString firmwareFile;
    QByteArray settingsPage;
};

Q_DECLARE_METATYPE(SimFault)

namespace {

const QByteArray workedText
    = "0101;0102;0250;\nAlpha;Beta\n02doors;04bonnet\n01central lock\nGamma\n02doors\n\n";

QString describe(const Result& result)
{
    QString text = QStringLiteral("%1/%2").arg(result.error).arg(result.cmd, 2, 16, QChar('0'));
    if (result.cmd == DoneInfo && result.error == ResultOk)
        text += QStringLiteral(" no settings %1").arg(result.data[1023]);
    return text;
}

QString outcome(qint32 error, quint8 cmd)
{
    Result result;
    result.error = error;
    result.cmd = cmd;
    return describe(result);
}

// The settings area: its bracket and the reads of the page.
bool inSettingsArea(const SimRequest& request)
{
    if (request.cmd == CmdWriteBegin || request.cmd == CmdWriteEnd)
        return request.area == AreaSettings;
    return request.cmd == CmdRead && request.address >= Protocol::SettingsAddress;
}

const char* faultName(SimFault fault)
{
    switch (fault) {
    case SimFault::NoAnswer:
        return "no answer";
    case SimFault::WrongHeader:
        return "wrong header";
    case SimFault::BadCrc:
        return "bad CRC";
    case SimFault::WriteError:
        return "write error";
    case SimFault::Unplug:
        return "unplug";
    default:
        return "?";
    }
}

} // namespace

void tst_FaultMatrix::initTestCase()
{
    registerResultMetaType();
    registerCarDataMetaType();
    QVERIFY(dir.isValid());
    firmwareFile = dir.filePath("small.bin");
    QFile file(firmwareFile);
    const QByteArray image = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(2) });
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(image) == image.size());
    file.close();
    settingsPage = ScenarioBuilder::settingsPage(1234, { true, false, true });

    // Exchanges, for orientation. Information: begin 2, probe read, mirror read, end 2, settings
    // begin, settings read, settings end, query. Settings read: begin 3, 18 page reads, end 3,
    // begin 2, two chunks of the record in block 0, one read per erased block, end 2. Settings
    // save: begin 3, the page, end 3, then the read-back: begin 3, 18 page reads, end 3. Firmware:
    // begin 2, erase, end 2, begin 4, two blocks, end 4.
    operations = {
        { "getInfo", Kind::Info, false, [](Loader& l, hid_device* d) { l.getInfo(d); }, { 1, 6, 7 },
            { 3, 4 } },
        { "getInfo, settings refused", Kind::Info, true,
            [](Loader& l, hid_device* d) { l.getInfo(d); }, { 5 }, { 6 } },
        { "loadSettings 7", Kind::Other, false,
            [](Loader& l, hid_device* d) { l.loadSettings(d, 7); }, { 0, 18 }, { 21, -1 } },
        { "loadSettings 2", Kind::Other, false,
            [](Loader& l, hid_device* d) { l.loadSettings(d, 2); }, { -1 }, { 1 } },
        { "loadSettings 8", Kind::Probe, false,
            [](Loader& l, hid_device* d) { l.loadSettings(d, 8); }, { 2 }, { 0 } },
        { "saveSettings", Kind::Other, false,
            [this](Loader& l, hid_device* d) {
                l.saveSettings(d, reinterpret_cast<quint8*>(settingsPage.data()));
            },
            { 1, 10 }, { 2, -1 } },
        { "saveFirmware", Kind::Other, false,
            [this](Loader& l, hid_device* d) { l.saveFirmware(d, firmwareFile); }, { 1 }, { 5 } },
    };

    // The fault-free runs every case is measured against.
    for (const Operation& operation : std::as_const(operations))
        baselines << runOperation(operation, -1, SimFault::None);
    const QList<QStringList> results = { { "0/06 no settings 0" }, { "0/06 no settings 1" },
        { "0/01" }, { "0/01" }, {}, { "0/02" }, { "0/04" } };
    const QList<int> exchanges = { 8, 8, 279, 259, 3, 23, 7 };
    for (int i = 0; i < operations.size(); ++i) {
        QCOMPARE(baselines[i].results, results[i]);
        QCOMPARE(baselines[i].traffic.size(), exchanges[i]);
    }
}

void tst_FaultMatrix::cleanup() { SimBus::instance().unplugAll(); }

tst_FaultMatrix::Outcome tst_FaultMatrix::runOperation(
    const Operation& operation, int faultAt, SimFault fault) const
{
    auto module = std::make_shared<SimModule>();
    ScenarioBuilder::installCarDatabase(*module, { ScenarioBuilder::carRecord(workedText) });
    module->setSettingsPage(settingsPage);
    module->setAreaRejected(AreaSettings, operation.settingsRefused);
    if (fault != SimFault::None)
        module->injectFault(faultAt, fault);
    SimBus::instance().plug(module);
    hid_device* device = hid_open(Protocol::UsbVendorId, Protocol::UsbProductId, nullptr);
    if (!device || hid_set_nonblocking(device, 1) != 0)
        qFatal("the simulated module cannot be opened");

    Loader loader;
    QList<Result> results;
    connect(&loader, &Loader::s_getResult, [&results](const Result& r) { results << r; });
    connect(&loader, &Loader::s_getCarData, [](CarData* record) { delete record; });
    operation.run(loader, device);
    hid_close(device);
    SimBus::instance().unplug(module);

    Outcome outcome;
    for (const Result& result : std::as_const(results))
        outcome.results << describe(result);
    outcome.requests = module->requests();
    outcome.traffic = SimTraffic::describe(outcome.requests);
    return outcome;
}

// What the failure at `index` must lead to, from the fault-free run of the same operation.
tst_FaultMatrix::Outcome tst_FaultMatrix::expected(int op, int index, SimFault fault) const
{
    const Operation& operation = operations[op];
    const Outcome& baseline = baselines[op];
    const SimRequest& request = baseline.requests[index];
    const QStringList sentUpToFailure = baseline.traffic.mid(0, index + 1);
    // A missing or refused answer is reported with the code the worker was waiting for.
    const quint8 provisional = request.cmd == CmdQuery ? quint8(CmdQuery) : quint8(CmdRead);
    const bool carriesPayload = request.cmd == CmdRead || request.cmd == CmdQuery;
    const bool probing = operation.kind != Kind::Other && inSettingsArea(request);

    switch (fault) {
    case SimFault::NoAnswer:
        return { { outcome(ErrNoAnswer, provisional) }, sentUpToFailure, {} };
    case SimFault::Unplug:
        // Nothing could reach a module that is gone: the proof that the operation stopped is
        // that it reports this read error and not the write error of a further request.
        return { { outcome(ErrRead, provisional) }, sentUpToFailure, {} };
    case SimFault::BadCrc:
        // An acknowledgement (and a refusal) is three bytes without payload or CRC: there is
        // nothing to corrupt or to check, and the operation runs to its normal end.
        if (!carriesPayload || (probing && operation.settingsRefused))
            return baseline;
        return { { outcome(ErrChecksum, request.cmd) }, sentUpToFailure, {} };
    case SimFault::WrongHeader:
        if (probing) {
            // The probe takes a refused answer as "settings unreadable" and carries on (or, at
            // the close, ends quietly); the information query then reports that flag.
            Outcome carriedOn = baseline;
            if (operation.kind == Kind::Info)
                carriedOn.results = QStringList { "0/06 no settings 1" };
            return carriedOn;
        }
        return { { outcome(ErrRejected, provisional) }, sentUpToFailure, {} };
    case SimFault::WriteError:
        if (probing && operation.kind == Kind::Info) {
            // The one operation with two reports: the probe reports the failed request without
            // marking the read failed, and the query goes on to report the device information,
            // with the settings flag as far as the probe had got.
            const bool refusedBefore
                = operation.settingsRefused && inSettingsArea(baseline.requests[index - 1]);
            return { { outcome(ErrWrite, request.cmd),
                         QStringLiteral("0/06 no settings %1").arg(refusedBefore ? 1 : 0) },
                sentUpToFailure + QStringList { QStringLiteral("query") }, {} };
        }
        return { { outcome(ErrWrite, request.cmd) }, sentUpToFailure, {} };
    default:
        qFatal("no expectation for this fault");
    }
}

void tst_FaultMatrix::failingExchange_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("index");
    QTest::addColumn<SimFault>("fault");
    for (int op = 0; op < operations.size(); ++op) {
        const Operation& operation = operations[op];
        const QStringList& traffic = baselines[op].traffic;
        auto addRow = [&](int index, SimFault fault) {
            if (index < 0)
                index += int(traffic.size());
            QTest::addRow("%s #%d %s: %s", operation.name, index, qPrintable(traffic[index]),
                faultName(fault))
                << op << index << fault;
        };
        for (int index = 0; index < traffic.size(); ++index) {
            for (SimFault fault : { SimFault::WrongHeader, SimFault::BadCrc, SimFault::WriteError })
                addRow(index, fault);
        }
        for (int index : operation.noAnswerAt)
            addRow(index, SimFault::NoAnswer);
        for (int index : operation.unplugAt)
            addRow(index, SimFault::Unplug);
    }
}

void tst_FaultMatrix::failingExchange()
{
    QFETCH(int, operation);
    QFETCH(int, index);
    QFETCH(SimFault, fault);

    const Outcome got = runOperation(operations[operation], index, fault);
    const Outcome want = expected(operation, index, fault);

    QCOMPARE(got.results, want.results);
    QCOMPARE(got.traffic, want.traffic);
}

QTEST_GUILESS_MAIN(tst_FaultMatrix)
#include "tst_faultmatrix.moc"
