#pragma once

#include "automaticstep.h"
#include "checkedfirmware.h"
#include "operationoutcome.h"
#include "result.h"
#include "sessionoperation.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class GuiThread;
class SessionHost;

// The firmware panel's dealings with one module: the file chosen and the bytes approved for it,
// the library's or the recovery's choice waiting to be taken, and the write that follows a
// recovery's choice. Reset when the module changes: a file checked against one device is never
// written to another, and nothing chosen for one module is pressed on the next.
class FirmwareFlow : public QObject, public AutomaticStep {
    Q_OBJECT
public:
    FirmwareFlow(SessionHost& host, GuiThread& gui);

    void reset();

    // The bridge's answer to fileDialogWanted(), given on the GUI thread while the controller
    // waits.
    void setFileName(const QString& name) { fileName = name; }

    // A choice begins: the dialog's (`fresh`) forgets a file the library or the recovery left to
    // be taken; whatever was approved before is not any more.
    void startChoice(bool fresh);
    // A file named by the screens (the library's) taken by the next choice instead of the dialog.
    void takeFile(const QString& path);
    // The recovery's file, its bytes read already (none: the dialog), chosen next and then written.
    void recover(std::optional<CheckedFirmware> firmware);
    // What the write may send: only the bytes that passed both checks of the last choice,
    // whatever the file on disk holds by now.
    std::optional<CheckedFirmware> approvedFirmware() const;
    // The write of those bytes; none when nothing is approved.
    std::optional<SessionOperation> startWrite() const;
    // The module's check of the file chosen (choose()); none when the user gave up.
    std::optional<SessionOperation> startCheck();

    // The file to have the module check: the library's or the recovery's choice, or the dialog's,
    // once its CRC is sound (a damaged one is asked about, and another chosen). None when the user
    // gave up: the session ends with nothing done.
    std::optional<CheckedFirmware> choose();
    // The module's verdict on the file chosen: approved for the write, or refused with a box.
    void loaded(const Result& r);
    // The write refused the file before the module was asked anything: it was replaced on disk
    // since it was approved, by another device's.
    void refuse(const OperationOutcome& outcome);
    // The file passed the module's checks but its signature is not what the bench's policy asks
    // for: shown with what is wrong, then refused with a box that says what to do.
    void refuseSignature(const OperationOutcome& outcome);

    // The device the module reported; a file is judged against it.
    QString deviceId;
    // Only a file that passed its CRC and identifier checks for this module may be written, and
    // only the bytes those checks were made on: the file is never read again by its name.
    bool approved = false;
    std::optional<CheckedFirmware> chosen;
    // The file the next choice takes without the dialog (the library's notice, the recovery of a
    // cut write), and its bytes when they were read already.
    QString choice;
    std::optional<CheckedFirmware> choiceBytes;
    // A cut write the user chose to write again: once approved the screens press the write button.
    bool writeAfterChoice = false;
    bool writeChosenPending = false;
    // The poll's step: that write, once its file was approved. The screens press it, as they
    // show the write's progress.
    std::optional<quint8> dueButton() const override;
    void setStepDue(bool due) override { writeChosenPending = due; }

signals:
    // Blocking: the bridge's file dialog; its answer comes through setFileName().
    void fileDialogWanted();
    // The screens: the module's form enabled, the panel back where it was, the file approved.
    void formEnabled();
    void panelIdle();
    void fileApproved();
    void firmwareTarget(QString identifier);
    // Who signed the file shown ("NAME (ключ …)", "Без подписи", what is wrong with its
    // signature), and whether that is a good signature; empty when no file is shown.
    void firmwareSignature(QString text, bool good);
    void writeQml(QString objectName, QString property, QVariant value);

private:
    bool versionStepAgreed(const Result& loaded);
    void showLoaded(const Result& loaded);
    void showFile(QString fileNameText, quint8 revisionMajor, quint8 revisionMinor,
        quint32 revision, QString devID, const std::optional<FirmwareSignature>& signature);
    void clearFile();

    SessionHost& host;
    GuiThread& gui;
    // The file the dialog or the choice named; shown once the module checked it.
    QString fileName;
};
