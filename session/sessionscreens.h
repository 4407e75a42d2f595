#pragma once

#include "operationoutcome.h"
#include "result.h"
#include "sessionoperation.h"

#include <QObject>
#include <QString>
#include <QVariant>

class RecoveryFlow;
class SessionHost;

// What the flows tell the screens, relayed as the controller's signals of the same names (s_…)
// in the order they are emitted; and the ends of a session that no flow takes as its own: a
// refusal before the module was asked anything, nothing done, the module's failure.
class SessionScreens : public QObject {
    Q_OBJECT
public:
    SessionScreens(SessionHost& host, RecoveryFlow& recovery);

    // A session begins: a failure of a write (`firmwareWrite` for a firmware's) may have been an
    // unplug that cut it off.
    void sessionStarted(bool write, bool firmwareWrite);

    // The session that asks the module nothing and ends as such.
    SessionOperation nothing();
    static OperationOutcome nothingDone();

    // A session's end that its flow did not take as its own: the refusal's box, or its last
    // report.
    void showEnd(const OperationOutcome& outcome);
    // One report no flow took: nothing done, or the module's failure with its box.
    void showReport(const Result& r);

signals:
    void moduleIdentity(QString identifier, QString serial);
    void firmwareAvailable(QString version, QString path);
    void moduleConflict(bool several);
    void setQmlFunctionality(quint8 functionality);
    void writeQml(QString objectName, QString property, QVariant value);
    void sortCarListModel();
    void formEnabled();
    void settingsShown();
    void settingsSaved();
    void settingsWritten(quint8 how); // SettingsWrite::How
    void choicesKept();
    // The firmware panel: the file dialog (blocking; its answer comes back through the
    // controller), the file approved or its details, the write ended.
    void fileDialogWanted();
    void fileApproved();
    void firmwareTarget(QString identifier);
    void firmwareSignature(QString text, bool good);
    void firmwareSaved();
    void firmwareNotTaken(QString advice);
    void firmwareChecked(QString version);
    // The panel back where it was before the command.
    void panelIdle();

private:
    SessionHost& host;
    RecoveryFlow& recovery;
    bool writeSession = false;
    bool firmwareWriteSession = false;
};
