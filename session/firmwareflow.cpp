#include "firmwareflow.h"

#include "afterwritecheck.h"
#include "arrivalflow.h"
#include "buttoncode.h"
#include "deviceinfo.h"
#include "firmwarecheck.h"
#include "firmwaretexts.h"
#include "guithread.h"
#include "moduleoperations.h"
#include "protocolcodes.h"
#include "sessionhost.h"
#include "sessionscreens.h"
#include "sessiontexts.h"
#include "settingsflow.h"
#include "versionstep.h"

#include <utility>

FirmwareFlow::FirmwareFlow(
    SessionHost& host, GuiThread& gui, SessionScreens& screens, FirmwareFollowers followers)
    : host(host)
    , gui(gui)
    , screens(screens)
    , followers(followers)
{
}

void FirmwareFlow::reset()
{
    approved = false;
    chosen.reset();
    choice.clear();
    choiceBytes.reset();
    writeAfterChoice = false;
    writeChosenPending = false;
}

void FirmwareFlow::startChoice(bool fresh)
{
    if (fresh) {
        choice.clear();
        choiceBytes.reset();
    }
    approved = false;
}

std::optional<quint8> FirmwareFlow::dueButton() const
{
    return writeChosenPending ? std::optional<quint8>(ButtonCode::SaveFirmware) : std::nullopt;
}

void FirmwareFlow::takeFile(const QString& path)
{
    choice = path;
    choiceBytes.reset();
}

void FirmwareFlow::recover(std::optional<CheckedFirmware> firmware)
{
    choiceBytes = std::move(firmware);
    choice = choiceBytes ? choiceBytes->path() : QString();
    writeAfterChoice = true;
}

std::optional<CheckedFirmware> FirmwareFlow::approvedFirmware() const
{
    if (!approved)
        return std::nullopt;
    return chosen;
}

std::optional<SessionOperation> FirmwareFlow::startWrite()
{
    const std::optional<CheckedFirmware> firmware = approvedFirmware();
    if (!firmware)
        return std::nullopt;
    return SessionOperation { [firmware = *firmware](ModuleOperations& operations) {
                                 return operations.writeFirmware(firmware);
                             },
        [this](const OperationOutcome& outcome) { writeFinished(outcome); } };
}

std::optional<SessionOperation> FirmwareFlow::startCheck()
{
    const std::optional<CheckedFirmware> firmware = choose();
    if (!firmware)
        return std::nullopt;
    return SessionOperation { [chosen = *firmware](ModuleOperations& operations) {
                                 return operations.loadFirmware(chosen);
                             },
        [this](const OperationOutcome& outcome) { checkFinished(outcome); } };
}

// A file the module's checks passed but the bench's signature policy refuses: shown, then refused.
void FirmwareFlow::checkFinished(const OperationOutcome& outcome)
{
    if (!outcome.kind.isEmpty() && !outcome.reports.isEmpty())
        refuseSignature(outcome);
    else if (!outcome.reports.isEmpty() && outcome.result().cmd == DoneFirmwareLoaded)
        loaded(outcome.result());
    else
        screens.showEnd(outcome);
}

// A module that reports another version than the file's after the write is told at once. The
// panel says how the write ended, failed or checked, before any box covers it: the box explains
// what the panel already shows.
void FirmwareFlow::writeFinished(const OperationOutcome& outcome)
{
    if (outcome.failure == OperationOutcome::Failure::FileRefused && outcome.reports.isEmpty()) {
        refuse(outcome);
        screens.showEnd(SessionScreens::nothingDone());
        return;
    }
    const bool written = !outcome.reports.isEmpty() && outcome.result().cmd == DoneFirmwareWritten;
    if (written) {
        followers.settings.reloadNeeded = true;
        // The next poll tick after this session reads the new firmware's information.
        followers.arrival.setInfoDue(true);
        emit screens.firmwareSaved();
    } else {
        screens.showEnd(outcome);
    }
    if (written && outcome.failure == OperationOutcome::Failure::Verify) {
        // The version the module reported is shown at once, not after the next read: the
        // panel's "in the module" agrees with the box.
        emit screens.writeQml(
            QStringLiteral("deviceText"), QStringLiteral("text"), outcome.versionAfter);
        emit screens.firmwareNotTaken(outcome.text);
        host.askUser(SessionHost::MessageWarning, outcome.title, outcome.text);
    } else if (written && outcome.versionMatches.value_or(false)) {
        emit screens.firmwareChecked(outcome.versionAfter);
    }
    followers.afterWrite.firmwareWriteEnded(written);
}

std::optional<CheckedFirmware> FirmwareFlow::choose()
{
    // A file chosen in the library takes the dialog's place once; a damaged one asked about
    // below leads to the dialog as any other.
    QString named = std::exchange(choice, QString());
    std::optional<CheckedFirmware> read = std::exchange(choiceBytes, std::nullopt);
    for (;;) {
        // An unanswered dialog counts as cancelled.
        fileName.clear();
        chosen.reset();
        if (!named.isEmpty())
            fileName = std::exchange(named, QString());
        else if (gui.isCurrent())
            qWarning("HidWrapper: file dialog not requested from the GUI thread");
        else
            emit screens.fileDialogWanted();
        if (fileName.isEmpty()) {
            writeAfterChoice = false;
            return std::nullopt;
        }
        // Read once: what is judged now is what the write button writes.
        const CheckedFirmware firmware
            = read ? *std::exchange(read, std::nullopt) : CheckedFirmware::read(fileName);
        if (firmware.facts().crcValid) {
            chosen = firmware;
            return firmware;
        }
        writeAfterChoice = false;
        if (!host.confirm(SessionTexts::badCrcTitle(), SessionTexts::chooseAnotherFile()))
            return std::nullopt;
    }
}

void FirmwareFlow::showLoaded(const Result& r)
{
    showFile(fileName, r.data[0], r.data[1], DeviceInfo::revision(r.data),
        FirmwareCheck::identifier(r),
        chosen ? std::optional<FirmwareSignature>(chosen->signature()) : std::nullopt);
}

void FirmwareFlow::loaded(const Result& r)
{
    showLoaded(r);
    const QString deviceId = host.moduleState().identifier;
    if (FirmwareCheck::judge(r, deviceId) != FirmwareCheck::Verdict::Approved) {
        writeAfterChoice = false;
        host.askUser(SessionHost::MessageWarning, SessionTexts::otherDeviceTitle(),
            SessionTexts::otherDeviceText(FirmwareCheck::identifier(r), deviceId)
                + QLatin1Char('\n') + SessionTexts::chooseAnotherFile());
        emit screens.formEnabled();
        emit screens.panelIdle();
        clearFile();
        return;
    }
    if (!versionStepAgreed(r)) {
        writeAfterChoice = false;
        emit screens.formEnabled();
        emit screens.panelIdle();
        clearFile();
        return;
    }
    approved = true;
    emit screens.fileApproved();
    writeChosenPending = std::exchange(writeAfterChoice, false);
}

// The same version again, or an older one, only when the user says so.
bool FirmwareFlow::versionStepAgreed(const Result& loaded)
{
    const QString fileVersion = FirmwareCheck::versionText(loaded);
    const std::optional<FirmwareVersion> version = FirmwareVersion::fromText(fileVersion);
    if (!version)
        return true;
    const QString versionNow = host.moduleState().firmwareVersion;
    const VersionStep::Kind step = VersionStep::of(versionNow, *version);
    if (!VersionStep::needsConsent(step))
        return true;
    QString question = VersionStep::question(step, versionNow, fileVersion);
    if (chosen && chosen->signature().unsignedWarning())
        question += QStringLiteral("\n\n") + FirmwareTexts::unsignedNote();
    return host.confirm(VersionStep::headline(step), question);
}

void FirmwareFlow::refuseSignature(const OperationOutcome& outcome)
{
    writeAfterChoice = false;
    approved = false;
    showLoaded(outcome.result());
    host.askUser(SessionHost::MessageWarning, outcome.title, outcome.text);
    emit screens.formEnabled();
    emit screens.panelIdle();
    clearFile();
}

// As when such a file is chosen: the box, the main state, and the file's details cleared.
void FirmwareFlow::refuse(const OperationOutcome& outcome)
{
    approved = false;
    host.askUser(SessionHost::MessageWarning, outcome.title, outcome.text);
    emit screens.formEnabled();
    clearFile();
}

void FirmwareFlow::showFile(QString fileNameText, quint8 revisionMajor, quint8 revisionMinor,
    quint32 revision, QString devID, const std::optional<FirmwareSignature>& signature)
{
    emit screens.firmwareSignature(
        signature ? signature->shortText() : QString(), !signature || signature->isSigned());
    emit screens.firmwareTarget(devID.trimmed());
    emit screens.writeQml(QStringLiteral("fileNameText"), QStringLiteral("text"),
        fileNameText.replace(QLatin1Char('/'), QStringLiteral(" / ")));
    emit screens.writeQml(QStringLiteral("fileVersionText"), QStringLiteral("text"),
        DeviceInfo::versionText(revisionMajor, revisionMinor, revision));
}

void FirmwareFlow::clearFile()
{
    showFile(QStringLiteral(" "), 0, 0, 0, QStringLiteral(" "), std::nullopt);
}
