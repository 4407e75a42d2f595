#pragma once

#include "automaticstep.h"
#include "checkedfirmware.h"
#include "operationoutcome.h"
#include "result.h"
#include "sessionoperation.h"

#include <QString>

#include <optional>

class AfterWriteCheck;
class ArrivalFlow;
class GuiThread;
class SessionHost;
class SessionScreens;
class SettingsFlow;

// What a firmware flow passes on to the other flows: after a write, the module's information is
// read again, its page too, and the page is compared with the backup taken before.
struct FirmwareFollowers {
    ArrivalFlow& arrival;
    SettingsFlow& settings;
    AfterWriteCheck& afterWrite;
};

// The firmware panel's dealings with one module: the file chosen and the bytes approved for it,
// the library's or the recovery's choice waiting to be taken, and the write that follows a
// recovery's choice; the module's check of a file and the write, each from start to outcome.
// Reset when the module changes: a file checked against one device is never written to another,
// and nothing chosen for one module is pressed on the next.
class FirmwareFlow : public AutomaticStep {
public:
    FirmwareFlow(
        SessionHost& host, GuiThread& gui, SessionScreens& screens, FirmwareFollowers followers);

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
    std::optional<SessionOperation> startWrite();
    // The module's check of the file chosen (choose()); none when the user gave up.
    std::optional<SessionOperation> startCheck();

    // The file to have the module check: the library's or the recovery's choice, or the dialog's,
    // once its CRC is sound (a damaged one is asked about, and another chosen). None when the user
    // gave up: the session ends with nothing done.
    std::optional<CheckedFirmware> choose();
    // Only a file that passed its CRC and identifier checks for this module may be written, and
    // only the bytes those checks were made on: the file is never read again by its name.
    bool approved = false;
    std::optional<CheckedFirmware> chosen;
    // The file the next choice takes without the dialog (the library's notice, the recovery of a
    // cut write), and its bytes when they were read already.
    QString choice;
    std::optional<CheckedFirmware> choiceBytes;
    // A cut write the user chose to write again: once approved, the poll writes it.
    bool writeAfterChoice = false;
    bool writeChosenPending = false;
    // The poll's step: that write, once its file was approved.
    std::optional<quint8> dueButton() const override;
    void setStepDue(bool due) override { writeChosenPending = due; }

private:
    void checkFinished(const OperationOutcome& outcome);
    // The module's verdict on the file chosen: approved for the write, or refused with a box.
    void loaded(const Result& r);
    // The file passed the module's checks but its signature is not what the bench's policy asks
    // for: shown with what is wrong, then refused with a box that says what to do.
    void refuseSignature(const OperationOutcome& outcome);
    void writeFinished(const OperationOutcome& outcome);
    // The write refused the file before the module was asked anything: it was replaced on disk
    // since it was approved, by another device's.
    void refuse(const OperationOutcome& outcome);
    // Who signed the file shown ("NAME (ключ …)", "Без подписи", what is wrong with its
    // signature), whether that is a good signature, and the file's details; empty when no file
    // is shown.
    bool versionStepAgreed(const Result& loaded);
    void showLoaded(const Result& loaded);
    void showFile(QString fileNameText, quint8 revisionMajor, quint8 revisionMinor,
        quint32 revision, QString devID, const std::optional<FirmwareSignature>& signature);
    void clearFile();

    SessionHost& host;
    GuiThread& gui;
    SessionScreens& screens;
    FirmwareFollowers followers;
    // The file the dialog or the choice named; shown once the module checked it.
    QString fileName;
};
