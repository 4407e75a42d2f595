#pragma once

#include "listmodel.h"
#include "listproxymodel.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>

class HidWrapper;
class QThread;

// Stands in for the UI bridge on the GUI (test) thread: builds the settings items and the car
// models as the bridge does, runs a real HidWrapper in its own thread, wires it up with the
// bridge's connections, answers its blocking requests as a user would, and logs, in order,
// everything the controller tells the screens and the bridge.
class BridgeStandIn : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 AnswerOk = 0x00000400;
    static constexpr qint32 AnswerCancel = 0x00400000;

    BridgeStandIn();
    ~BridgeStandIn() override;

    void click(quint8 code) { emit s_click(code); }
    // As the bridge sends them: a backup to put back, a library file to choose.
    void restore(const QString& path) { emit s_restore(path); }
    void chooseFirmware(const QString& path) { emit s_chooseFirmware(path); }

    // Log entries look like "connect", "functionality 7", "writeQml deviceText text 1.02.0034",
    // "message 2 Ошибка! | Опрос устройства :\nошибка открытия сессии", "fileDialog",
    // "settingsDefaults", "sort".
    QStringList events;
    // What the screens are told beside the boxes, kept apart so the order of `events` stays the
    // boxes' and states': "settingsWritten 1", "pageProblem 1 0", "firmwareAvailable 1.03.4501"
    // ("firmwareAvailable" alone when there is none), "firmwareTarget T-0102-0300",
    // "writingChosenFirmware" (the controller writes it without a press), "moduleConflict 1",
    // "firmwareNotTaken ADVICE", "firmwareChecked 1.03.4501", "choicesKept".
    QStringList notes;
    int count(const QString& event) const;
    int countStartingWith(const QString& prefix) const;
    QStringList startingWith(const QString& prefix) const;
    // Waits until `event` has been logged `times` times in all.
    bool waitFor(const QString& event, int times = 1, int timeoutMs = 50000);
    // Waits until the session has ended and its handle is closed.
    bool waitIdle(int timeoutMs = 50000);
    // Waits until the controller has polled the bus `polls` more times, then for the idle bus.
    // The poll stops while a session runs, so each poll after the first means that whatever the
    // one before started has ended: "nothing more happens" judged by events, not by a pause.
    bool waitPolls(int polls = 3, int timeoutMs = 50000);

    // Answers the user gives, taken in order; when they run out: OK, and cancel for the dialog.
    QList<qint32> messageAnswers;
    // Runs while a box is open, before the user answers it.
    std::function<void()> whileBoxOpen;
    QStringList fileChoices;

    // Blocking requests (message, file dialog, settings defaults) emitted from the GUI thread.
    std::atomic<int> requestsFromGuiThread { 0 };

    ListObject* setting(int k) const;
    QList<bool> settingsChecked() const;
    QStringList proxyNames() const;

    HidWrapper* controller = nullptr;
    QThread* workerThread = nullptr;
    QObjectList settingsList;
    QList<quint8> settingsDefaults;
    ListModel carModel;
    ListProxyModel carProxyModel;

signals:
    void s_click(quint8 code);
    void s_restore(QString path);
    void s_chooseFirmware(QString path);

private slots:
    void message(quint8 type, QString text, QString infText);
    void firmwareDialog();
    void setSettingsListToDefault();

private:
    void log(const QString& event);
    void connectController();
};
