/*
 * Exercises Loader from outside: its metatypes register under their names, its own signals keep a
 * fixed list and order, its invokable helpers return known values, and doNothing reports exactly
 * one result both directly and across threads. The last test runs a write-begin and a query
 * exchange against a module simulated on SimBus. initTestCase runs before the other tests, so
 * Result is registered before any spy or queued call carries one.
 */
#include "loader.h"
#include "protocolcodes.h"
#include "simbus.h"
#include "simmodule.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

class tst_Loader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void signalsInOrder();
    void freshLoader();
    void doNothingEmitsOneResult();
    void doNothingThroughQueuedConnection();
    void exchangeThroughSlots();
};

void tst_Loader::initTestCase()
{
    // Registration is what lets QMetaType::fromName find both types by these exact names.
    registerResultMetaType();
    registerCarDataMetaType();
    QVERIFY(QMetaType::fromName("Result").isValid());
    QVERIFY(QMetaType::fromName("CarData").isValid());
}

void tst_Loader::signalsInOrder()
{
    // The session controller connects by signature; the order is part of the class.
    QStringList signalNames;
    const QMetaObject& meta = Loader::staticMetaObject;
    // Starting at methodOffset skips QObject's inherited signals such as destroyed, so only
    // Loader's own signals are listed, in declaration order.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            signalNames << QString::fromLatin1(meta.method(i).methodSignature());
    }
    QCOMPARE(signalNames,
        QStringList({ "s_getResult(Result)", "s_getCarData(CarData*)", "s_getPercents(uchar,int)",
            "s_message(uchar,QString,QString)" }));
}

void tst_Loader::freshLoader()
{
    Loader loader;
    quint32 size = 0;
    // Calling by name through the meta-object also proves each method is invokable; a fresh loader
    // starts at 0x200000 and the setter replaces that value.
    QVERIFY(QMetaObject::invokeMethod(&loader, "getOuterFlashSize", Q_RETURN_ARG(quint32, size)));
    QCOMPARE(size, quint32(0x200000));
    QVERIFY(QMetaObject::invokeMethod(&loader, "setOuterFlashSize", Q_ARG(quint32, 0x400000)));
    QVERIFY(QMetaObject::invokeMethod(&loader, "getOuterFlashSize", Q_RETURN_ARG(quint32, size)));
    QCOMPARE(size, quint32(0x400000));

    quint8 shape = 0;
    QVERIFY(QMetaObject::invokeMethod(
        &loader, "cmdType", Q_RETURN_ARG(quint8, shape), Q_ARG(quint8, 0xB6), Q_ARG(quint8, 2)));
    QCOMPARE(shape, quint8(8));

    quint8 array[8] = {};
    // Both values are written little-endian: 0x0800F400 becomes 00 f4 00 08, and 1024 (0x400)
    // becomes 00 04 00 00.
    QVERIFY(QMetaObject::invokeMethod(&loader, "fillAddress", Q_ARG(quint8*, array),
        Q_ARG(quint32, 0x0800F400), Q_ARG(quint32, 1024)));
    QCOMPARE(QByteArray(reinterpret_cast<char*>(array), 8).toHex(' '),
        QByteArray("00 f4 00 08 00 04 00 00"));
    QVERIFY(QMetaObject::invokeMethod(&loader, "delay", Q_ARG(quint32, 1)));
}

void tst_Loader::doNothingEmitsOneResult()
{
    Loader loader;
    QSignalSpy results(&loader, &Loader::s_getResult);
    // A direct call emits synchronously, so the spy already holds the result when doNothing
    // returns.
    loader.doNothing();
    QCOMPARE(results.size(), 1);
    const Result result = results[0][0].value<Result>();
    QCOMPARE(result.error, 0);
    QCOMPARE(result.cmd, quint8(DoneNothing));
}

void tst_Loader::doNothingThroughQueuedConnection()
{
    // As in a command session: the worker in its own thread, the result queued back.
    QThread thread;
    auto* loader = new Loader;
    loader->moveToThread(&thread);
    // The loader has no parent, so the thread's finished signal is what gets it deleted.
    connect(&thread, &QThread::finished, loader, &QObject::deleteLater);
    // The spy exists before the thread starts, so no emission can be missed.
    QSignalSpy results(loader, &Loader::s_getResult);
    thread.start();
    QMetaObject::invokeMethod(loader, "doNothing", Qt::QueuedConnection);
    QTRY_COMPARE(results.size(), 1);
    QCOMPARE(results[0][0].value<Result>().cmd, quint8(DoneNothing));
    thread.quit();
    // The wait is capped at five seconds, so a hung worker fails the test instead of blocking it.
    QVERIFY(thread.wait(5000));
}

void tst_Loader::exchangeThroughSlots()
{
    // The simulated module is plugged in before hid_open, which then finds it by the vendor and
    // product id pair.
    auto module = SimBus::instance().plugNew();
    hid_device* device = hid_open(0x0483, 0x0001, nullptr);
    QVERIFY(device);
    hid_set_nonblocking(device, 1);

    Loader loader;
    quint8 params[8] = { AreaSettings };
    quint8 data[2048] = {};
    // The area goes in the first parameter byte; the module records it, as checked at the end.
    QCOMPARE(loader.sendData(device, CmdWriteBegin, params, data, 0).error, 0);
    Result answer = loader.readData(device, 0xB7, 0);
    QCOMPARE(answer.error, 0);
    QCOMPARE(answer.cmd, quint8(CmdWriteBegin));

    QCOMPARE(loader.sendData(device, CmdQuery, params, data, 0).error, 0);
    answer = loader.readData(device, 0xB1, 59);
    QCOMPARE(answer.error, 0);
    QCOMPARE(answer.cmd, quint8(CmdQuery));
    // The first 45 bytes of the query answer must equal the module's info record byte for byte.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(answer.data), 45), module->infoRecord());

    const QList<SimRequest> requests = module->requests();
    // Two sends give exactly two recorded requests; the reads add none.
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].cmd, quint8(CmdWriteBegin));
    QCOMPARE(requests[0].area, quint8(AreaSettings));
    QCOMPARE(requests[1].cmd, quint8(CmdQuery));
    hid_close(device);
    SimBus::instance().unplugAll();
}

QTEST_GUILESS_MAIN(tst_Loader)
#include "tst_loader.moc"
