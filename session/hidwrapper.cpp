#include "hidwrapper.h"

#include "buttoncode.h"
#include "firmwarelibrary.h"
#include "listmodel.h"
#include "moduleoperations.h"
#include "protocolcodes.h"
#include "sessiontexts.h"

#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

constexpr int PollIntervalMs = 100;
// Lets the screens settle on their waiting state before the worker starts.
constexpr int CommandPauseMs = 300;

// What the bridge hands back when the OK/Cancel box was cancelled (QMessageBox::Cancel).
constexpr qint32 AnswerCancel = 0x00400000;

constexpr quint8 ProgressFirmwareWrite = 3;

} // namespace

HidWrapper::HidWrapper(QObject* parent)
    : QObject(parent)
    , panel(gui)
    , runner(new SessionRunner(*this, state, this))
{
    connect(runner, &SessionRunner::closed, this, &HidWrapper::sessionClosed);
    // The panel's words to the screens go out as the controller's, in the order said.
    connect(&panel, &SettingsPanelModels::pageProblem, this, &HidWrapper::s_pageProblem,
        Qt::DirectConnection);
    connect(&panel, &SettingsPanelModels::writeQml, this, &HidWrapper::s_writeQml,
        Qt::DirectConnection);
    connect(&panel, &SettingsPanelModels::defaultsWanted, this,
        &HidWrapper::s_setSettingsListToDefault, Qt::DirectConnection);
    connectScreens();
    registerResultMetaType();
    registerCarDataMetaType();
    qRegisterMetaType<hid_device*>("hid_device*");
    qRegisterMetaType<quint8*>("quint8*");
    qRegisterMetaType<ModuleState>("ModuleState");
}

HidWrapper::~HidWrapper()
{
    running = false;
    // A session still running at exit: its worker finishes before the handle goes, and both
    // before hidapi does.
    runner->abandon();
    if (hid_exit() != 0)
        qWarning("hidapi could not be shut down cleanly");
}

// What the flows tell the screens goes out as the controller's, in the order said.
void HidWrapper::connectScreens()
{
    const auto relay
        = [this](auto from, auto to) { connect(&screens, from, this, to, Qt::DirectConnection); };
    relay(&SessionScreens::moduleIdentity, &HidWrapper::s_moduleIdentity);
    relay(&SessionScreens::firmwareAvailable, &HidWrapper::s_firmwareAvailable);
    relay(&SessionScreens::moduleConflict, &HidWrapper::s_moduleConflict);
    relay(&SessionScreens::setQmlFunctionality, &HidWrapper::s_setQmlFunctionality);
    relay(&SessionScreens::writeQml, &HidWrapper::s_writeQml);
    relay(&SessionScreens::sortCarListModel, &HidWrapper::s_sortCarListModel);
    relay(&SessionScreens::formEnabled, &HidWrapper::s_connect);
    relay(&SessionScreens::settingsShown, &HidWrapper::s_settings);
    relay(&SessionScreens::settingsSaved, &HidWrapper::s_svSettings);
    relay(&SessionScreens::settingsWritten, &HidWrapper::s_settingsWritten);
    relay(&SessionScreens::choicesKept, &HidWrapper::s_choicesKept);
    relay(&SessionScreens::fileDialogWanted, &HidWrapper::s_firmwareDialog);
    relay(&SessionScreens::fileApproved, &HidWrapper::s_ldFirmware);
    relay(&SessionScreens::firmwareTarget, &HidWrapper::s_firmwareTarget);
    relay(&SessionScreens::firmwareSignature, &HidWrapper::s_firmwareSignature);
    relay(&SessionScreens::firmwareSaved, &HidWrapper::s_svFirmware);
    relay(&SessionScreens::firmwareNotTaken, &HidWrapper::s_firmwareNotTaken);
    relay(&SessionScreens::firmwareChecked, &HidWrapper::s_firmwareChecked);
    relay(&SessionScreens::panelIdle, &HidWrapper::s_firmware);
}

// --- called by the bridge on the GUI thread ---

void HidWrapper::start()
{
    running = true;
    setInitial();
    createConnections();
}

void HidWrapper::quit() { running = false; }

bool HidWrapper::writeInProgress() const { return writing; }

void HidWrapper::feedRead(int brought)
{
    const std::optional<FirmwareVersion> version = FirmwareVersion::fromText(state.firmwareVersion);
    if (brought == 0 || !state.identified() || !version)
        return;
    const std::optional<FirmwareFacts> newer
        = FirmwareLibrary().newerThan(state.identifier, *version);
    emit s_firmwareAvailable(
        newer ? newer->version.text() : QString(), newer ? newer->path : QString());
}

void HidWrapper::setFileName(QString receivedFileName)
{
    firmwareFlow.setFileName(receivedFileName);
}

void HidWrapper::agreeWithoutBackup() { agreements.agreeWithoutBackup(); }

void HidWrapper::setMessageAnswer(qint32 receivedRet) { messageAnswer = receivedRet; }

void HidWrapper::setSettings(QObjectList* receivedSettingsList, ListModel* receivedCarListModel)
{
    carModel = receivedCarListModel;
    panel.setModels(receivedSettingsList, receivedCarListModel);
}

void HidWrapper::setInitial()
{
    settingsFlow.reset();
    arrival.left();
    if (!pollTimer) {
        pollTimer = new QTimer(this);
        connect(pollTimer, &QTimer::timeout, this, &HidWrapper::checkCurrentDev);
        pollTimer->setInterval(PollIntervalMs);
    }
    pollTimer->start();
}

void HidWrapper::createConnections()
{
    connect(this, &HidWrapper::s_openFileForCRC, this, &HidWrapper::openFileForCRC,
        Qt::UniqueConnection);
    if (carModel) {
        connect(carModel, &ListModel::checkedChange, this, &HidWrapper::setSettingsListItemsEnabled,
            Qt::UniqueConnection);
    }
}

// --- the poll ---

void HidWrapper::checkCurrentDev()
{
    if (!running) {
        pollTimer->stop();
        closeWindows();
        return;
    }
    switch (arrival.see(moduleCounter.count())) {
    case ArrivalFlow::Change::Left:
        moduleLeft();
        break;
    case ArrivalFlow::Change::Arrived:
        moduleArrived();
        break;
    case ArrivalFlow::Change::Swapped:
        moduleLeft();
        moduleArrived();
        break;
    case ArrivalFlow::Change::None:
        break;
    }
    if (arrival.connected())
        takeNextStep();
}

// One step a flow wants taken without the user, the first flow asked first.
void HidWrapper::takeNextStep()
{
    for (AutomaticStep* flow : std::initializer_list<AutomaticStep*> {
             &arrival, &afterWriteCheck, &settingsFlow, &recoveryFlow, &firmwareFlow }) {
        const std::optional<quint8> code = flow->dueButton();
        if (!code)
            continue;
        flow->setStepDue(false);
        switch (*code) {
        case ButtonCode::LibraryFirmware:
            startRecovery(recoveryFlow.take());
            break;
        case ButtonCode::SaveFirmware:
            // As the user's press would: the user chose to write it again, and a module held by
            // another program is said by a box.
            emit s_writingChosenFirmware();
            press(ButtonCode::SaveFirmware, QString());
            break;
        default:
            flow->setStepDue(!clickAutomatically(*code));
            break;
        }
        return;
    }
}

// False when the module was held by another program and the request is to be made again.
bool HidWrapper::clickAutomatically(quint8 code)
{
    automaticRequest = true;
    automaticRequestDeferred = false;
    click(code);
    automaticRequest = false;
    return !automaticRequestDeferred;
}

// The bytes found go through the checks of any choice, then on to the write.
void HidWrapper::startRecovery(std::optional<CheckedFirmware> firmware)
{
    agreements.recoveryChosen(firmware.has_value());
    firmwareFlow.recover(std::move(firmware));
    emit s_connect();
    click(ButtonCode::LibraryFirmware);
}

void HidWrapper::moduleArrived()
{
    arrival.arrived();
    setFormEnabled(true);
}

void HidWrapper::moduleLeft()
{
    arrival.left();
    setFormEnabled(false);
    // The next module may be another device: nothing read from, checked against or asked about
    // this one stays.
    settingsFlow.reset();
    agreements.reset();
    firmwareFlow.reset();
    restoreFlow.reset();
    recoveryFlow.reset();
    afterWriteCheck.reset();
    lockGate.reset();
    state.forget();
    emit s_moduleIdentity(QString(), QString());
    emit s_firmwareAvailable(QString(), QString());
    emit s_moduleState(state);
    emit s_writeQml(QStringLiteral("deviceText"), QStringLiteral("text"), QStringLiteral(" "));
    emit s_writeQml(QStringLiteral("serialText"), QStringLiteral("text"), QStringLiteral(" "));
}

void HidWrapper::setFormEnabled(bool enabled)
{
    if (enabled)
        emit s_connect();
    else
        emit s_disconnect();
}

void HidWrapper::closeWindows()
{
    QMetaObject::invokeMethod(
        gui.context(),
        [] {
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                return;
            const QWindowList windows = QGuiApplication::topLevelWindows();
            for (QWindow* window : windows)
                window->close();
        },
        Qt::QueuedConnection);
}

// --- command sessions ---

void HidWrapper::click(quint8 code) { press(code, QString()); }

void HidWrapper::restore(QString path) { press(ButtonCode::Restore, path); }

void HidWrapper::chooseFirmware(QString path) { press(ButtonCode::LibraryFirmware, path); }

void HidWrapper::press(quint8 code, const QString& file)
{
    // Not started, a session running, or the last one still being dismantled.
    if (!pollTimer || runner->active())
        return;
    // Marked before `running` is looked at, as quit() clears it before looking at this: a write
    // either is refused or is seen as under way by whoever waits for it to end.
    writing = code == ButtonCode::SaveFirmware || code == ButtonCode::SaveSettings
        || code == ButtonCode::Restore || code == ButtonCode::AfterFirmware;
    if (!running || !openSession(automaticRequest)) {
        writing = false;
        return;
    }
    screens.sessionStarted(writing, code == ButtonCode::SaveFirmware);
    dispatch(code, file);
}

// A lock not taken and said by a box: the bus went unwatched while the box was open (the module
// may have been swapped), and the user stays where he was, the buttons back.
bool HidWrapper::takeModuleLock(bool automatic)
{
    const LockGate::Taking taking = lockGate.take(automatic);
    if (taking == LockGate::Taking::Taken)
        return true;
    if (automatic)
        automaticRequestDeferred = true;
    if (taking == LockGate::Taking::Told) {
        arrival.lookAgainNextTick();
        if (!automatic)
            emit s_firmware();
    }
    return false;
}

bool HidWrapper::openSession(bool automatic)
{
    pollTimer->stop();
    if (!takeModuleLock(automatic)) {
        pollTimer->start();
        return false;
    }
    arrival.lookAgainNextTick();
    if (!runner->open()) {
        emit s_disconnect();
        lockGate.release();
        pollTimer->start();
        return false;
    }
    return true;
}

// What the operation reports along the way (car groups, progress, questions) is carried out here.
void HidWrapper::runOperation(SessionOperation operation)
{
    ModuleOperations::Hooks hooks;
    hooks.carData = [this](CarData* record) {
        QMetaObject::invokeMethod(
            this, [this, record] { panel.addCars(record); }, Qt::QueuedConnection);
    };
    hooks.progress = [this](quint8 kind, qint32 percent) {
        QMetaObject::invokeMethod(
            this, [this, kind, percent] { setPercents(kind, percent); }, Qt::QueuedConnection);
    };
    hooks.confirm
        = [this](const QString& text, const QString& infText) { return confirm(text, infText); };
    agreements.apply(hooks, hooks.confirm);
    runner->run(std::move(operation.run), std::move(hooks), std::move(operation.finished));
}

// A flow's operation, or the session ended at once when the flow has none to run.
void HidWrapper::runOrEnd(std::optional<SessionOperation> operation)
{
    if (operation)
        runOperation(std::move(*operation));
    else
        endSession();
}

// Ends the session at once, as when the module was asked nothing.
void HidWrapper::endSession() { runOperation(screens.nothing()); }

// Asked from the session's thread; the box is the bridge's, answered on the GUI thread.
bool HidWrapper::confirm(const QString& text, const QString& infText)
{
    if (const std::optional<bool> answer = restoreFlow.takeAnswer())
        return *answer;
    messageAnswer = AnswerCancel;
    askUser(MessageOkCancel, text, infText);
    return messageAnswer != AnswerCancel;
}

void HidWrapper::dispatch(quint8 code, const QString& file)
{
    // Only the recovery's own choice goes on to the write by itself.
    if (code != ButtonCode::LibraryFirmware)
        firmwareFlow.writeAfterChoice = false;
    agreements.pressed(code);
    switch (code) {
    case ButtonCode::Firmware:
    case ButtonCode::LibraryFirmware:
        firmwareFlow.startChoice(code == ButtonCode::Firmware);
        // The library's file, chosen as the dialog would choose it; without one, what the
        // recovery left to be taken, or the dialog.
        if (!file.isEmpty())
            firmwareFlow.takeFile(file);
        delay(CommandPauseMs);
        emit s_openFileForCRC();
        break;
    case ButtonCode::SaveFirmware:
        runOrEnd(firmwareFlow.startWrite());
        break;
    case ButtonCode::Settings:
        delay(CommandPauseMs);
        runOrEnd(settingsFlow.startRead(arrival.functionality()));
        break;
    case ButtonCode::GetInfo:
        runOperation(arrival.startInfo());
        break;
    case ButtonCode::SaveSettings:
        runOrEnd(settingsFlow.startSave(state));
        break;
    case ButtonCode::Restore:
        runOperation(restoreFlow.start(file));
        break;
    case ButtonCode::AfterFirmware:
        runOperation(afterWriteCheck.start());
        break;
    default:
        // No screen sends another code; end the session at once.
        endSession();
        break;
    }
}

// The module is free again: the next command or poll may take it.
void HidWrapper::sessionClosed()
{
    lockGate.release();
    writing = false;
    emit s_moduleState(state);
    pollTimer->start();
}

void HidWrapper::delay(quint32 ms) { QThread::msleep(ms); }

// --- settings and the car list ---

void HidWrapper::setSettingsListItemsEnabled() { panel.applyEnabling(); }

// --- firmware ---

void HidWrapper::openFileForCRC() { runOrEnd(firmwareFlow.startCheck()); }

void HidWrapper::setPercents(quint8 kind, qint32 percents)
{
    if (kind == ProgressFirmwareWrite)
        emit s_writeQml(QStringLiteral("btnSaveFirmware"), QStringLiteral("percents"), percents);
}

// --- threads ---

bool HidWrapper::onGuiThread() const { return gui.isCurrent(); }

void HidWrapper::askUser(quint8 type, const QString& text, const QString& infText)
{
    // Ending: nobody is left to answer a box, and the GUI thread may not serve it any more.
    if (!running) {
        std::fprintf(
            stderr, "%s %s\n", qPrintable(text), qPrintable(QString(infText).replace('\n', ' ')));
        std::fflush(stderr);
        return;
    }
    // The box waits for the GUI thread; asked from there it could never be shown.
    if (onGuiThread()) {
        qWarning("HidWrapper: message not shown from the GUI thread: %s", qPrintable(text));
        return;
    }
    emit s_message(type, text, infText);
}

// The name the car list shows; a database replaced since (by a firmware write) may not know it.
QString HidWrapper::carNameOf(quint16 number)
{
    QString name = panel.carName(number);
    if (name.isEmpty())
        name = state.carName(number);
    return name;
}
