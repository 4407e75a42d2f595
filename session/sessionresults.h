#pragma once

#include "operationoutcome.h"
#include "result.h"

#include <QObject>
#include <QString>
#include <QVariant>

class AfterWriteCheck;
class ArrivalFlow;
class FirmwareFlow;
class RecoveryFlow;
class SessionHost;
class SettingsFlow;
class SettingsPanelModels;

// The flows a session's outcome is handed on to.
struct SessionFlows {
    ArrivalFlow& arrival;
    SettingsFlow& settings;
    FirmwareFlow& firmware;
    RecoveryFlow& recovery;
    AfterWriteCheck& afterWrite;
    SettingsPanelModels& panel;
};

// What a command session's outcome means to the screens and to the flows: each kind of session
// has its receiver, run in the controller's thread once the operation ended; the session is
// dismantled after it. The screens hear of it through this class's signals, in the order they
// are emitted, and through the host's boxes.
class SessionResults : public QObject {
    Q_OBJECT
public:
    // How a page came to be written, for the screens' notice after the read-back matched.
    enum SettingsWrite : quint8 {
        WrittenBySave = 1,
        WrittenByRestore = 2,
        WrittenAfterFirmware = 3
    };

    SessionResults(SessionHost& host, SessionFlows flows);

    // A session begins: a failure of a write (`firmwareWrite` for a firmware's) may have been an
    // unplug that cut it off.
    void sessionStarted(bool write, bool firmwareWrite);

    // The outcome the module was asked nothing for.
    static OperationOutcome nothingDone();

    // Any session's outcome: its last report, or the refusal before the module was asked.
    void receiveOutcome(const OperationOutcome& outcome);
    void receiveFirmwareLoaded(const OperationOutcome& outcome);
    void receiveInfo(const OperationOutcome& outcome);
    void receiveSaved(const OperationOutcome& outcome);
    void receiveRestore(const OperationOutcome& outcome);
    void receiveFirmwareWritten(const OperationOutcome& outcome);
    void receiveAfterFirmware(const OperationOutcome& outcome);

signals:
    // As the controller's signals of the same names (s_…), connected directly to them.
    void moduleIdentity(QString identifier, QString serial);
    void firmwareAvailable(QString version, QString path);
    void setQmlFunctionality(quint8 functionality);
    void writeQml(QString objectName, QString property, QVariant value);
    void sortCarListModel();
    void formEnabled();
    void settingsShown();
    void settingsSaved();
    void firmwareSaved();
    void panelIdle();
    void settingsWritten(quint8 how);
    void firmwareNotTaken(QString advice);
    void firmwareChecked(QString version);
    void choicesKept();

private:
    void receiveResult(const Result& r);
    void showRefusal(const OperationOutcome& outcome);
    void showDeviceInfo(const Result& r);
    void showFailure(const Result& r);
    void takeSettings(const Result& r);
    bool showKeptChoices();
    void firmwareWritten();

    SessionHost& host;
    SessionFlows flows;
    bool writeSession = false;
    bool firmwareWriteSession = false;
};
