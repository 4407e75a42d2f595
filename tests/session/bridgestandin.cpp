/*
 * Provides the test side of the UI bridge. The constructor builds the settings items and the
 * sorted, filtered car model, then starts a real HidWrapper and moves it to a worker thread.
 * Controller signals arrive on the GUI thread: plain ones are logged into events or notes, and the
 * three blocking requests are answered from the queued messageAnswers and fileChoices while the
 * controller's thread waits. Tests drive the controller through the queued s_click, s_restore and
 * s_chooseFirmware signals, and they wait on the log or on SimBus counters instead of fixed
 * pauses. The destructor must keep serving the GUI thread until the worker has finished.
 */
#include "bridgestandin.h"

#include "hidwrapper.h"
#include "listobject.h"
#include "simbus.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

namespace {

const QStringList settingNames = { "Педаль тормоза", "Стояночный тормоз", "Двигатель заведен",
    "Зажигание", "Двери", "Багажник", "Капот", "Управление аварийной сигнализацией",
    "Закрыть центральный замок", "Открыть центральный замок", "Открыть багажник",
    "Последовательное открытие дверей", "Функция \"Комфорт\"", "Управление штатной сигнализацией" };

} // namespace

BridgeStandIn::BridgeStandIn()
{
    // There is one value for each entry of settingNames. An item starts checked only where its
    // value is 1, so with these values the 12th and 14th items start unchecked, and
    // setSettingsListToDefault restores the same pattern.
    settingsDefaults = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2 };
    for (int k = 0; k < settingNames.size(); ++k)
        settingsList << new ListObject(settingNames[k], settingsDefaults[k] == 1, this);
    carProxyModel.setSourceModel(&carModel);
    // Dynamic sorting keeps rows in order as cars are added, but only once the s_sortCarListModel
    // handler has chosen column 0.
    carProxyModel.setDynamicSortFilter(true);
    carProxyModel.setSortCaseSensitivity(Qt::CaseInsensitive);
    carProxyModel.setFilterCaseSensitivity(Qt::CaseInsensitive);
    carProxyModel.setFilterKeyColumn(0);

    // As the bridge does it: the controller is built and started on the GUI thread, then moved.
    workerThread = new QThread(this);
    controller = new HidWrapper;
    // Connections are made before start so that anything the controller emits as it starts is
    // logged.
    connectController();
    controller->setSettings(&settingsList, &carModel);
    controller->start();
    controller->moveToThread(workerThread);
    workerThread->start(QThread::InheritPriority);
}

BridgeStandIn::~BridgeStandIn()
{
    controller->quit();
    // Posted straight to the controller's thread, so that its thread deletes it as it finishes
    // even when its loop quits before taking another event (a call queued to the controller
    // would then be dropped, and the controller with it).
    controller->deleteLater();
    workerThread->quit();
    // The controller may be waiting for the GUI thread: keep serving it until it has gone.
    while (!workerThread->wait(5))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void BridgeStandIn::connectController()
{
    HidWrapper* c = controller;
    connect(c, &HidWrapper::s_connect, this, [this] { log("connect"); });
    connect(c, &HidWrapper::s_disconnect, this, [this] { log("disconnect"); });
    connect(c, &HidWrapper::s_settings, this, [this] { log("settings"); });
    connect(c, &HidWrapper::s_svSettings, this, [this] { log("svSettings"); });
    connect(c, &HidWrapper::s_firmware, this, [this] { log("firmware"); });
    connect(c, &HidWrapper::s_ldFirmware, this, [this] { log("ldFirmware"); });
    connect(c, &HidWrapper::s_svFirmware, this, [this] { log("svFirmware"); });
    connect(c, &HidWrapper::s_settingsWritten, this,
        [this](quint8 how) { notes << QStringLiteral("settingsWritten %1").arg(how); });
    connect(c, &HidWrapper::s_pageProblem, this, [this](quint8 problem, int car) {
        notes << QStringLiteral("pageProblem %1 %2").arg(problem).arg(car);
    });
    connect(
        c, &HidWrapper::s_firmwareAvailable, this, [this](const QString& version, const QString&) {
            // trimmed drops the trailing space when the version is empty, which gives the bare
            // "firmwareAvailable" note.
            notes << QStringLiteral("firmwareAvailable %1").arg(version).trimmed();
        });
    connect(c, &HidWrapper::s_firmwareNotTaken, this,
        [this](const QString& advice) { notes << "firmwareNotTaken " + advice; });
    connect(c, &HidWrapper::s_firmwareChecked, this,
        [this](const QString& version) { notes << "firmwareChecked " + version; });
    connect(c, &HidWrapper::s_choicesKept, this, [this] { notes << "choicesKept"; });
    connect(c, &HidWrapper::s_moduleConflict, this,
        [this](bool several) { notes << QStringLiteral("moduleConflict %1").arg(int(several)); });
    connect(c, &HidWrapper::s_firmwareTarget, this,
        [this](const QString& identifier) { notes << "firmwareTarget " + identifier; });
    connect(c, &HidWrapper::s_firmwareSignature, this, [this](const QString& text, bool good) {
        notes << QStringLiteral("firmwareSignature %1 %2").arg(int(good)).arg(text);
    });
    // The controller writes it itself; the screens only show it.
    connect(c, &HidWrapper::s_writingChosenFirmware, this,
        [this] { notes << "writingChosenFirmware"; });
    connect(c, &HidWrapper::s_writeQml, this,
        [this](const QString& object, const QString& property, const QVariant& value) {
            log(QStringLiteral("writeQml %1 %2 %3").arg(object, property, value.toString()));
        });
    connect(c, &HidWrapper::s_setQmlFunctionality, this,
        [this](quint8 mask) { log(QStringLiteral("functionality %1").arg(mask)); });
    connect(c, &HidWrapper::s_sortCarListModel, this, [this] {
        carProxyModel.sort(0, Qt::AscendingOrder);
        log("sort");
    });
    // A blocking connection holds the controller's thread until the slot has returned on the GUI
    // thread, so the answer the slot sets is already in place when the emit returns. Emitted from
    // the GUI thread itself it would deadlock, which is what requestsFromGuiThread counts.
    connect(c, &HidWrapper::s_message, this, &BridgeStandIn::message, Qt::BlockingQueuedConnection);
    connect(c, &HidWrapper::s_firmwareDialog, this, &BridgeStandIn::firmwareDialog,
        Qt::BlockingQueuedConnection);
    connect(c, &HidWrapper::s_setSettingsListToDefault, this,
        &BridgeStandIn::setSettingsListToDefault, Qt::BlockingQueuedConnection);
    connect(this, &BridgeStandIn::s_click, c, &HidWrapper::click, Qt::QueuedConnection);
    connect(this, &BridgeStandIn::s_restore, c, &HidWrapper::restore, Qt::QueuedConnection);
    connect(this, &BridgeStandIn::s_chooseFirmware, c, &HidWrapper::chooseFirmware,
        Qt::QueuedConnection);

    // Runs in the emitting thread: tells whether a blocking request left the GUI thread.
    QThread* gui = QThread::currentThread();
    // It is connected without a context object, so it runs directly in whichever thread emits. gui
    // was taken here, during construction on the GUI thread.
    auto watch = [this, gui] {
        if (QThread::currentThread() == gui)
            ++requestsFromGuiThread;
    };
    connect(c, &HidWrapper::s_message, watch);
    connect(c, &HidWrapper::s_firmwareDialog, watch);
    connect(c, &HidWrapper::s_setSettingsListToDefault, watch);
}

void BridgeStandIn::message(quint8 type, QString text, QString infText)
{
    log(QStringLiteral("message %1 %2 | %3").arg(type).arg(text, infText));
    if (whileBoxOpen)
        whileBoxOpen();
    // Only type 3 boxes take an answer. An empty answer list falls back to AnswerOk, so a test
    // lists only the leading answers that differ from it.
    if (type == 3)
        controller->setMessageAnswer(
            messageAnswers.isEmpty() ? AnswerOk : messageAnswers.takeFirst());
}

void BridgeStandIn::firmwareDialog()
{
    log("fileDialog");
    // When no choice is left, the controller gets an empty file name.
    controller->setFileName(fileChoices.isEmpty() ? QString() : fileChoices.takeFirst());
}

void BridgeStandIn::setSettingsListToDefault()
{
    log("settingsDefaults");
    // Index k of settingsDefaults matches index k of settingsList, since both were built from the
    // same 14 names.
    for (int k = 0; k < settingsList.size(); ++k)
        setting(k)->setChecked(settingsDefaults[k] == 1);
}

void BridgeStandIn::log(const QString& event)
{
    // When a signal lands on another thread, QVERIFY2 fails the running test and returns before
    // logging, so a misrouted connection cannot pass unnoticed.
    QVERIFY2(QThread::currentThread() == thread(), "screen signals reach the GUI thread");
    events << event;
}

int BridgeStandIn::count(const QString& event) const { return int(events.count(event)); }

int BridgeStandIn::countStartingWith(const QString& prefix) const
{
    return int(startingWith(prefix).size());
}

QStringList BridgeStandIn::startingWith(const QString& prefix) const
{
    QStringList found;
    for (const QString& event : events) {
        if (event.startsWith(prefix))
            found << event;
    }
    return found;
}

bool BridgeStandIn::waitFor(const QString& event, int times, int timeoutMs)
{
    // qWaitFor keeps processing events while it polls, which is how queued signals reach the log
    // during the wait. It returns false at the timeout.
    return QTest::qWaitFor([&] { return count(event) >= times; }, timeoutMs);
}

bool BridgeStandIn::waitIdle(int timeoutMs)
{
    // The handle is closed last, 100 ms after the session's thread has finished.
    return QTest::qWaitFor([] { return SimBus::instance().openHandles() == 0; }, timeoutMs);
}

bool BridgeStandIn::waitPolls(int polls, int timeoutMs)
{
    // The count is taken before waiting, so only polls made after the call count. waitIdle runs
    // only if they came, and each wait has its own timeout, so the whole call can take up to twice
    // timeoutMs.
    const int start = SimBus::instance().enumerations();
    return QTest::qWaitFor(
               [&] { return SimBus::instance().enumerations() >= start + polls; }, timeoutMs)
        && waitIdle(timeoutMs);
}

ListObject* BridgeStandIn::setting(int k) const
{
    // value() returns null for an out-of-range index, and qobject_cast passes null through.
    return qobject_cast<ListObject*>(settingsList.value(k));
}

QList<bool> BridgeStandIn::settingsChecked() const
{
    QList<bool> checked;
    for (int k = 0; k < settingsList.size(); ++k)
        checked << setting(k)->checked();
    return checked;
}

QStringList BridgeStandIn::proxyNames() const
{
    QStringList names;
    // Rows are read in proxy order, so after a sort this is the list as sorted and filtered.
    for (int row = 0; row < carProxyModel.rowCount(); ++row)
        names << carProxyModel.index(row, 0).data().toString();
    return names;
}
