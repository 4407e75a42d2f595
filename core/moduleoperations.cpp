#include "moduleoperations.h"

#include "backupfile.h"
#include "backupstore.h"
#include "deviceinfo.h"
#include "durablefile.h"
#include "firmwarecheck.h"
#include "firmwareimageparser.h"
#include "firmwarelibrary.h"
#include "firmwareprogress.h"
#include "firmwaretexts.h"
#include "journal.h"
#include "loader.h"
#include "protocolcodes.h"
#include "restoreplan.h"
#include "sessiontexts.h"
#include "settingsblock.h"
#include "settingsreader.h"
#include "sleepinhibitor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <memory>

namespace {

using Failure = OperationOutcome::Failure;

constexpr quint8 SettingsFunction = 4; // the functionality bit of a readable settings page

const quint8* bytes(const QByteArray& page)
{
    return reinterpret_cast<const quint8*>(page.constData());
}

QByteArray pageOf(const Result& report)
{
    return QByteArray(reinterpret_cast<const char*>(report.data), SettingsBlock::Size);
}

// Held for one write; where logind cannot be asked, the write goes on without it.
std::unique_ptr<SleepInhibitor> inhibitSleep()
{
    auto inhibitor = std::make_unique<SleepInhibitor>();
    if (!inhibitor->acquire())
        qInfo("No sleep inhibitor for this write: %s", qPrintable(inhibitor->errorString()));
    return inhibitor;
}

} // namespace

ModuleOperations::ModuleOperations(
    Loader& loader, hid_device* device, ModuleState& state, Hooks hooks)
    : loader(loader)
    , device(device)
    , state(state)
    , hooks(std::move(hooks))
{
}

// The Loader reports through signals; on its own thread they are delivered while the call runs.
QList<Result> ModuleOperations::run(
    const std::function<void()>& call, const ProgressObserver& observer)
{
    QList<Result> reports;
    QObject context;
    QObject::connect(
        &loader, &Loader::s_getResult, &context, [&](Result report) { reports << report; },
        Qt::DirectConnection);
    QObject::connect(
        &loader, &Loader::s_getCarData, &context,
        [this](CarData* record) {
            for (int k = 0; record && k < CarData::maxCars && record->numbers[k] != 0; ++k) {
                state.carNames.insert(record->numbers[k], record->names[k]);
                state.carOffers.insert(record->numbers[k], { record->status, record->control });
            }
            if (hooks.carData)
                hooks.carData(record);
            else
                delete record;
        },
        Qt::DirectConnection);
    QObject::connect(
        &loader, &Loader::s_getPercents, &context,
        [this, &observer](quint8 kind, qint32 percent) {
            if (observer)
                observer(kind, percent);
            if (hooks.progress)
                hooks.progress(kind, percent);
        },
        Qt::DirectConnection);
    // What an earlier session's query found holds for this session's worker too. The size is
    // the worker's own business, reached through its slots.
    if (state.outerFlashSize != 0) {
        QMetaObject::invokeMethod(&loader, "setOuterFlashSize", Qt::DirectConnection,
            Q_ARG(quint32, state.outerFlashSize));
    }
    call();
    return reports;
}

// --- information ---

OperationOutcome ModuleOperations::info()
{
    OperationOutcome outcome;
    outcome.reports = run([this] { loader.getInfo(device); });
    QMetaObject::invokeMethod(&loader, "getOuterFlashSize", Qt::DirectConnection,
        Q_RETURN_ARG(quint32, state.outerFlashSize));
    QStringList errors;
    for (const Result& report : std::as_const(outcome.reports)) {
        if (report.cmd == DoneInfo)
            takeInfo(report);
        else
            errors << SessionTexts::failure(report.cmd, report.error).replace('\n', ' ');
    }
    if (outcome.result().cmd != DoneInfo) {
        const OperationOutcome failed = moduleFailure(outcome.reports);
        outcome.failure = failed.failure;
        outcome.title = failed.title;
        outcome.text = failed.text;
    }
    JournalEntry entry = entryFor(JournalEntry::Operation::Info);
    entry.succeeded = outcome.ok();
    entry.errors = errors;
    QString error;
    if ((journalReads || !outcome.ok()) && !Journal().append(entry, &error))
        qWarning("Journal not written: %s", qPrintable(error));
    // Whoever holds the module now is the only one who could be writing it: a write to it that
    // began and never ended was cut off.
    const QString identifier = journalIdentifier();
    if (outcome.ok() && state.identified() && !(identifier.isEmpty() && state.serial.isEmpty())) {
        error.clear();
        const Journal journal;
        // Read once: the journal of a busy bench is long, and every command reads it here.
        const QList<JournalEntry> lines = journal.read().entries;
        outcome.interrupted = journal.closeUnfinished(lines, identifier, state.serial, &error);
        if (!error.isEmpty())
            qWarning("Journal not written: %s", qPrintable(error));
        const std::optional<JournalEntry> lastWrite
            = Journal::lastWrite(lines, identifier, state.serial);
        if (!confirmWrite(lastWrite))
            outcome.recovery = FirmwareRecovery::of(lastWrite);
    }
    return outcome;
}

// A firmware write the module did not confirm after it, now found running the file's version:
// the journal gets a line of that write that says so. True when it was confirmed here.
bool ModuleOperations::confirmWrite(const std::optional<JournalEntry>& lastWrite) const
{
    if (!lastWrite || lastWrite->operation != JournalEntry::Operation::FirmwareWrite
        || lastWrite->stage != JournalEntry::Stage::Ended || !lastWrite->unconfirmed
        || lastWrite->firmwareFileVersion.isEmpty()
        || lastWrite->firmwareFileVersion != state.firmwareVersion)
        return false;
    JournalEntry confirmation = *lastWrite;
    confirmation.lineId.clear();
    confirmation.unconfirmed = false;
    confirmation.confirmed = true;
    confirmation.succeeded = true;
    confirmation.firmwareAfter = state.firmwareVersion;
    confirmation.errors.clear();
    QString error;
    if (!Journal().append(confirmation, &error))
        qWarning("Journal not written: %s", qPrintable(error));
    return true;
}

// A module without firmware answers through what is left in it, whose identifier may be none
// of its own; its serial number still names it.
QString ModuleOperations::journalIdentifier() const
{
    const std::optional<FirmwareVersion> version = FirmwareVersion::fromText(state.firmwareVersion);
    return version && version->none() ? QString() : state.identifier;
}

std::optional<FirmwareFacts> ModuleOperations::newerFirmware() const
{
    const std::optional<FirmwareVersion> version = FirmwareVersion::fromText(state.firmwareVersion);
    if (!state.identified() || !version)
        return std::nullopt;
    return FirmwareLibrary().newerThan(state.identifier, *version);
}

void ModuleOperations::takeInfo(const Result& report)
{
    const QString identifier = DeviceInfo::identifier(report.data);
    const QString serial = DeviceInfo::serialOnScreen(report.data);
    // Another module behind the same connection: nothing read from the last one applies, but the
    // flash size this very query found is this module's.
    if ((!state.identifier.isEmpty() && state.identifier != identifier)
        || (!state.serial.isEmpty() && state.serial != serial)) {
        const quint32 outerFlashSize = state.outerFlashSize;
        state.forget();
        state.outerFlashSize = outerFlashSize;
    }
    state.identifier = identifier;
    state.serial = serial;
    state.firmwareVersion = DeviceInfo::versionText(
        report.data[0], report.data[1], DeviceInfo::revision(report.data));
    state.settingsReadable = (DeviceInfo::functionality(report.data) & SettingsFunction) != 0;
}

// --- settings ---

OperationOutcome ModuleOperations::readSettings(quint8 mode)
{
    JournalEntry entry = entryFor(JournalEntry::Operation::SettingsRead);
    if (mode != SettingsReader::ReadSettingsOnly) {
        state.carNames.clear();
        state.carOffers.clear();
        state.databaseRead = false;
    }
    OperationOutcome outcome;
    outcome.reports = run([&] { loader.loadSettings(device, mode); });
    if (outcome.result().cmd != DoneSettingsLoaded) {
        const QList<Result> reports = outcome.reports;
        outcome = moduleFailure(reports);
        finish(entry, outcome);
        return outcome;
    }
    if (mode != SettingsReader::ReadSettingsOnly)
        state.databaseRead = true;
    if (mode != SettingsReader::ReadDatabaseOnly) {
        state.page = pageOf(outcome.result());
        describePage(state.page, entry.carBefore, entry.settingsBefore);
        outcome.backupPath = keep(state.page);
    }
    if (journalReads)
        finish(entry, outcome);
    return outcome;
}

OperationOutcome ModuleOperations::readPage()
{
    OperationOutcome outcome;
    outcome.reports
        = run([this] { loader.loadSettings(device, SettingsReader::ReadSettingsOnly); });
    if (outcome.result().cmd != DoneSettingsLoaded)
        return moduleFailure(outcome.reports);
    state.page = pageOf(outcome.result());
    return outcome;
}

// The page as the module holds it now: another program may have written it since it was last
// read. A module that refuses the area refuses it again; anything else (a lost answer, a bad
// CRC, a report that could not be sent) is worth one more try.
OperationOutcome ModuleOperations::readCurrentPage()
{
    state.page.clear();
    const OperationOutcome first = readPage();
    if (first.ok() || first.result().error == ErrRejected)
        return first;
    return readPage();
}

// The page just read, kept as a backup before it is written over. A page that is erased or
// damaged has nothing to keep: the write goes on only when the user agrees.
OperationOutcome ModuleOperations::backUpPage(JournalEntry& entry)
{
    describePage(state.page, entry.carBefore, entry.settingsBefore);
    if (!SettingsBlock::isIntact(state.page))
        return goOnWithoutBackup(entry, SessionTexts::noBackupDamaged());
    QString notKept;
    OperationOutcome outcome;
    outcome.backupPath = keep(state.page, &notKept);
    // The module gave its page and no whole copy of it could be kept: it is not written over.
    if (outcome.backupPath.isEmpty())
        return refused(Failure::BackupNotKept, SessionTexts::errorTitle(),
            SessionTexts::backupNotKeptText(notKept, DurableFile::fileSystemRefused()), false);
    entry.backupPath = outcome.backupPath;
    return outcome;
}

OperationOutcome ModuleOperations::goOnWithoutBackup(JournalEntry& entry, const QString& reason)
{
    entry.noBackup = true;
    const auto ask = hooks.withoutBackup ? hooks.withoutBackup : hooks.confirm;
    OperationOutcome outcome;
    if (!ask || !ask(SessionTexts::noBackupTitle(), SessionTexts::noBackupText(reason)))
        outcome = refused(Failure::Declined, QString(), QString(), false);
    outcome.noBackup = true;
    return outcome;
}

// The last moment a stop can be honoured with nothing written; past it the journal says the
// write began, so a crash in the middle leaves a trace of what was being written and with
// which backup.
OperationOutcome ModuleOperations::beginWrite(JournalEntry& entry)
{
    if (hooks.cancelled && hooks.cancelled())
        return refused(Failure::Interrupted, QString(), SessionTexts::writeCancelled(), false);
    entry.id = Journal::newId();
    entry.stage = JournalEntry::Stage::Started;
    Journal::markRunning(entry);
    QString error;
    // The start line holds the room of the lines that follow it: a disk that fills up during
    // the write cannot leave a write that ended looking cut off at the next arrival.
    const bool started = Journal().appendKeepingRoom(entry, Journal::RoomForAWrite, &error);
    entry.stage = JournalEntry::Stage::Ended;
    Journal::clearRunning(entry);
    // Without its start line (or the room for its end) a write cut off would pass unseen, or
    // one that ended be told as cut off: a full disk refuses the write as it refuses one
    // without its backup.
    if (!started) {
        entry.id.clear();
        return refused(Failure::JournalNotKept, SessionTexts::errorTitle(),
            SessionTexts::journalNotKeptText(error), false);
    }
    return OperationOutcome();
}

OperationOutcome ModuleOperations::save(
    const QList<bool>& settingsOn, std::optional<quint16> car, const QByteArray& builtFrom)
{
    return saveOnto(
        [&settingsOn, car](QByteArray& page) {
            SettingsBlock::assemble(reinterpret_cast<quint8*>(page.data()), settingsOn, car);
        },
        builtFrom);
}

OperationOutcome ModuleOperations::savePage(const QByteArray& page, const QByteArray& builtFrom)
{
    return saveOnto([&page](QByteArray& current) { current = page; }, builtFrom);
}

// The question before writing over a page another program changed, with what it changed.
QString ModuleOperations::pageChangedQuestion(const QByteArray& builtFrom) const
{
    const QString changes = SessionTexts::pageChangesText(builtFrom, state.page, state.carNames);
    if (changes.isEmpty())
        return SessionTexts::pageChangedText();
    return SessionTexts::pageChangedText() + QStringLiteral("\n\n") + changes;
}

OperationOutcome ModuleOperations::saveOnto(
    const std::function<void(QByteArray& page)>& make, const QByteArray& builtFrom)
{
    JournalEntry entry = entryFor(JournalEntry::Operation::SettingsSave);
    OperationOutcome before = readCurrentPage();
    if (before.ok())
        before = backUpPage(entry);
    if (before.ok() && !builtFrom.isEmpty() && builtFrom != state.page
        && !(hooks.confirm
            && hooks.confirm(SessionTexts::pageChangedTitle(), pageChangedQuestion(builtFrom))))
        before = withBackupOf(refused(Failure::PageChanged, QString(), QString(), false), before);
    if (before.ok())
        before = withBackupOf(beginWrite(entry), before);
    if (!before.ok()) {
        finish(entry, before);
        return before;
    }
    QByteArray page = state.page;
    make(page);
    const OperationOutcome outcome = withBackupOf(writePage(page, entry), before);
    finish(entry, outcome);
    return outcome;
}

OperationOutcome ModuleOperations::writePage(const QByteArray& page, JournalEntry& entry)
{
    QByteArray written = page;
    OperationOutcome outcome;
    {
        const std::unique_ptr<SleepInhibitor> inhibitor = inhibitSleep();
        outcome.reports
            = run([&] { loader.saveSettings(device, reinterpret_cast<quint8*>(written.data())); });
    }
    const Result last = outcome.result();
    const bool readBack = last.cmd == DoneSettingsSaved || last.error == ErrVerify;
    if (last.cmd != DoneSettingsSaved)
        outcome = moduleFailure(outcome.reports);
    if (!readBack) {
        // Whatever the module holds now is unknown: the next write reads it first.
        state.page.clear();
        return outcome;
    }
    state.page = pageOf(last);
    describePage(state.page, entry.carAfter, entry.settingsAfter);
    keep(state.page);
    return outcome;
}

// --- restore ---

OperationOutcome ModuleOperations::restoreFile(const QString& path)
{
    const BackupReading reading = BackupFile::read(path);
    const QString source = QFileInfo(path).absoluteFilePath();
    if (reading.ok())
        return restore(reading.record, source);
    JournalEntry entry = entryFor(JournalEntry::Operation::Restore);
    entry.restoredFrom = source;
    const OperationOutcome outcome = refused(
        Failure::BackupRefused, SessionTexts::backupRefusedTitle(), reading.message, false);
    finish(entry, outcome);
    return outcome;
}

OperationOutcome ModuleOperations::restore(const BackupRecord& backup, const QString& source)
{
    JournalEntry entry = entryFor(JournalEntry::Operation::Restore);
    entry.restoredFrom = source;
    const OperationOutcome outcome = restoreChecked(backup, entry);
    finish(entry, outcome);
    return outcome;
}

OperationOutcome ModuleOperations::restoreChecked(const BackupRecord& backup, JournalEntry& entry)
{
    switch (RestorePlan::check(backup, state.identifier, state.serial)) {
    case RestorePlan::Identity::OtherIdentifier:
        return refused(Failure::OtherDevice, RestorePlan::otherDeviceText(),
            RestorePlan::otherDeviceHint(), true);
    case RestorePlan::Identity::OtherSerial:
        if (!hooks.confirm
            || !hooks.confirm(RestorePlan::otherSerialText(),
                RestorePlan::otherSerialHint(backup.serial, state.serial)))
            return refused(Failure::Declined, QString(), QString(), false);
        break;
    case RestorePlan::Identity::Same:
        break;
    }
    // Number 0 is a page without a chosen car, which the module takes as it is.
    const quint16 car = backup.carNumber();
    if (state.databaseRead && car != 0 && !state.carNames.contains(car)) {
        return refused(Failure::UnknownCar, SessionTexts::unknownCarTitle(),
            SessionTexts::unknownCarText(car), true);
    }
    // Onto the page as it is now: another program may have written it since it was read.
    const OperationOutcome read = readCurrentPage();
    if (!read.ok())
        return read;
    const QByteArray page = RestorePlan::apply(backup, state.page);
    if (page.isEmpty()) {
        describePage(state.page, entry.carBefore, entry.settingsBefore);
        return refused(
            Failure::NoPage, SessionTexts::noPageTitle(), SessionTexts::noPageText(), false);
    }
    OperationOutcome before = backUpPage(entry);
    if (before.ok())
        before = withBackupOf(beginWrite(entry), before);
    if (!before.ok())
        return before;
    return withBackupOf(writePage(page, entry), before);
}

// --- firmware ---

OperationOutcome ModuleOperations::loadFirmware(const CheckedFirmware& firmware)
{
    if (!firmware.facts().crcValid) {
        return refused(Failure::FileRefused, SessionTexts::badCrcTitle(),
            SessionTexts::chooseAnotherFile(), false);
    }
    OperationOutcome outcome;
    outcome.reports << FirmwareImageParser::report(firmware.image());
    if (outcome.result().cmd == DoneFirmwareLoaded)
        keepInLibrary(firmware);
    switch (FirmwareCheck::judge(outcome.result(), state.identifier)) {
    case FirmwareCheck::Verdict::Approved:
        if (!firmware.signature().writable()) {
            // The load report stays: the screens show the file they refuse.
            const QList<Result> reports = outcome.reports;
            outcome = signatureRefused(firmware.signature());
            outcome.reports = reports;
        }
        break;
    case FirmwareCheck::Verdict::OtherDevice:
        outcome.failure = Failure::FileRefused;
        outcome.title = SessionTexts::otherDeviceTitle();
        outcome.text = SessionTexts::chooseAnotherFile();
        outcome.warning = true;
        break;
    default:
        outcome.failure = Failure::FileRefused;
        outcome.title = SessionTexts::errorTitle();
        outcome.text = SessionTexts::failure(outcome.result().cmd, outcome.result().error);
        break;
    }
    return outcome;
}

OperationOutcome ModuleOperations::writeFirmware(const CheckedFirmware& firmware)
{
    const FirmwareFacts& facts = firmware.facts();
    // Judged again: a caller may hand over bytes it never had approved.
    if (facts.parsed && facts.identifier != state.identifier) {
        return refused(Failure::FileRefused, SessionTexts::otherDeviceTitle(),
            SessionTexts::chooseAnotherFile(), true);
    }
    if (firmware.usable() && !firmware.signature().writable()) {
        const OperationOutcome outcome = signatureRefused(firmware.signature());
        recordFirmware(outcome, firmware);
        return outcome;
    }
    JournalEntry entry = entryFor(JournalEntry::Operation::FirmwareWrite);
    entry.firmwareFile = QFileInfo(facts.path).fileName();
    entry.firmwareCrc = facts.crc;
    entry.firmwareSigner = facts.signature.journalText();
    state.beforeFirmware.reset();
    state.beforeFirmwarePath.clear();
    if (!firmware.usable()) {
        // Nothing is asked of the module for bytes that cannot be written.
        Result refusedFile;
        refusedFile.error = ErrFileOpen;
        refusedFile.cmd = CmdWriteData;
        OperationOutcome outcome = moduleFailure({ refusedFile });
        outcome.failure = Failure::FileRefused;
        finish(entry, outcome);
        return outcome;
    }
    entry.firmwareFileVersion = facts.version.text();
    entry.firmwareSha256 = facts.sha256;
    entry.blocksTotal = facts.blocks;
    OperationOutcome before = askAboutCarDatabase(facts);
    // Kept before the module is touched: a write cut off finds its bytes there again.
    if (before.ok())
        keepInLibrary(firmware);
    if (before.ok())
        before = backUpBeforeFirmware(entry);
    if (before.ok())
        before = withBackupOf(beginWrite(entry), before);
    if (!before.ok()) {
        finish(entry, before);
        return before;
    }
    OperationOutcome outcome = withBackupOf(sendFirmware(firmware, entry), before);
    finish(entry, outcome);
    return outcome;
}

OperationOutcome ModuleOperations::sendFirmware(
    const CheckedFirmware& firmware, JournalEntry& entry)
{
    FirmwareProgress progress(entry, firmware.facts().blocks);
    OperationOutcome outcome;
    {
        const std::unique_ptr<SleepInhibitor> inhibitor = inhibitSleep();
        outcome.reports = run([&] { loader.writeFirmwareImage(device, firmware.image()); },
            [&progress](quint8, qint32) { progress.report(); });
    }
    // The erase takes the car database with it, and the new firmware may treat the page anew.
    state.page.clear();
    state.carNames.clear();
    state.carOffers.clear();
    state.databaseRead = false;
    if (!entry.id.isEmpty())
        entry.blocksWritten = progress.blocks();
    if (outcome.result().cmd == DoneFirmwareWritten) {
        checkVersionAfterWrite(outcome, firmware.facts(), entry);
        return outcome;
    }
    OperationOutcome failed = moduleFailure(outcome.reports);
    failed.firmwareCut = true;
    return failed;
}

// The module is asked what it runs now, in the same session: the journal keeps that, not what
// the file promised. A module that does not answer at once (it may be starting its new
// firmware) is given a moment and asked once more; when it still does not, the version is
// unknown and the next information read shows it.
void ModuleOperations::checkVersionAfterWrite(
    OperationOutcome& outcome, const FirmwareFacts& facts, JournalEntry& entry)
{
    constexpr unsigned long AnswerPauseMs = 500;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0)
            QThread::msleep(AnswerPauseMs);
        const QList<Result> reports = run([this] { loader.getInfo(device); });
        if (reports.isEmpty() || reports.last().cmd != DoneInfo)
            continue;
        takeInfo(reports.last());
        outcome.versionAfter = state.firmwareVersion;
        break;
    }
    entry.firmwareAfter = outcome.versionAfter;
    // Every block went in, but what the module runs is not known: neither a good write nor a
    // failed one until a later read tells.
    entry.unconfirmed = outcome.versionAfter.isEmpty();
    if (entry.unconfirmed)
        entry.errors << FirmwareTexts::versionNotConfirmedText();
    if (outcome.versionAfter.isEmpty())
        return;
    outcome.versionMatches = outcome.versionAfter == facts.version.text();
    if (!*outcome.versionMatches) {
        outcome.failure = Failure::Verify;
        outcome.title = FirmwareTexts::versionMismatchTitle();
        outcome.text
            = FirmwareTexts::versionMismatchText(facts.version.text(), outcome.versionAfter);
        outcome.warning = true;
    }
}

// The erase before every write clears the outer flash: a file that brings no car database
// leaves the module without one, which nobody may learn only afterwards.
OperationOutcome ModuleOperations::askAboutCarDatabase(const FirmwareFacts& facts)
{
    if (facts.carDatabase())
        return OperationOutcome();
    const auto ask = hooks.withoutCarDatabase ? hooks.withoutCarDatabase : hooks.confirm;
    if (ask
        && ask(FirmwareTexts::noCarDatabaseTitle(),
            FirmwareTexts::noCarDatabaseText(QFileInfo(facts.path).fileName())))
        return OperationOutcome();
    return refused(Failure::Declined, QString(), QString(), false);
}

void ModuleOperations::keepInLibrary(const CheckedFirmware& firmware) const
{
    const FirmwareLibrary::Kept kept = FirmwareLibrary().keep(firmware);
    if (!kept.ok())
        qWarning("Firmware file not kept in the library: %s", qPrintable(kept.message));
}

// A module that cannot give its page is still written, once the user agrees: that is how one
// without firmware, or with its settings area refused, is brought back. One that merely failed
// to answer is not: its page may be there to keep.
OperationOutcome ModuleOperations::backUpBeforeFirmware(JournalEntry& entry)
{
    if (!state.settingsReadable)
        return goOnWithoutBackup(entry, SessionTexts::noBackupRefused());
    const OperationOutcome read = readCurrentPage();
    if (!read.ok()) {
        if (read.result().error == ErrRejected)
            return goOnWithoutBackup(entry, SessionTexts::noBackupRefused());
        return read;
    }
    const OperationOutcome before = backUpPage(entry);
    if (before.ok() && !before.noBackup) {
        state.beforeFirmware = backupOf(state.page);
        state.beforeFirmwarePath = before.backupPath;
    }
    return before;
}

std::optional<bool> ModuleOperations::changedSinceFirmwareWrite(OperationOutcome* outcome)
{
    if (!state.beforeFirmware)
        return std::nullopt;
    const OperationOutcome read = readSettings(SettingsReader::ReadSettingsOnly);
    if (outcome)
        *outcome = read;
    if (!read.ok() || !SettingsBlock::isIntact(state.page))
        return std::nullopt;
    return RestorePlan::differs(*state.beforeFirmware, state.page);
}

// --- backups and the journal ---

BackupRecord ModuleOperations::backupOf(const QByteArray& page) const
{
    BackupRecord record;
    record.identifier = state.identifier;
    record.serial = state.serial;
    record.firmwareVersion = state.firmwareVersion;
    record.time = QDateTime::currentDateTimeUtc();
    record.page = page;
    if (page.size() == SettingsBlock::Size)
        record.carName = state.carName(SettingsBlock::carNumber(bytes(page)));
    return record;
}

// The path of the backup that holds the page, or empty when none could be kept: the module is
// not identified, or the page is damaged (it would restore nothing), or the backup could not be
// written (`notKept` then receives why).
QString ModuleOperations::keep(const QByteArray& page, QString* notKept) const
{
    if (!state.identified() || !SettingsBlock::isIntact(page))
        return QString();
    const BackupStore::Stored stored = BackupStore().store(backupOf(page));
    if (stored.outcome == BackupStore::Outcome::Failed) {
        qWarning("Backup not kept: %s", qPrintable(stored.message));
        if (notKept)
            *notKept = stored.message;
        return QString();
    }
    return stored.path;
}

JournalEntry ModuleOperations::entryFor(JournalEntry::Operation operation) const
{
    JournalEntry entry;
    entry.time = QDateTime::currentDateTimeUtc();
    entry.operation = operation;
    entry.identifier = state.identifier;
    entry.serial = state.serial;
    entry.firmwareBefore = state.firmwareVersion;
    return entry;
}

void ModuleOperations::describePage(
    const QByteArray& page, std::optional<JournalEntry::Car>& car, QList<bool>& settings) const
{
    if (!SettingsBlock::isIntact(page))
        return;
    const quint16 number = SettingsBlock::carNumber(bytes(page));
    car = JournalEntry::Car { number, state.carName(number) };
    settings.clear();
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        settings << SettingsBlock::isOn(bytes(page), k);
}

void ModuleOperations::record(
    JournalEntry::Operation operation, const OperationOutcome& outcome, const QString& file) const
{
    JournalEntry entry = entryFor(operation);
    describePage(state.page, entry.carBefore, entry.settingsBefore);
    switch (operation) {
    case JournalEntry::Operation::FirmwareWrite:
        entry.firmwareFile = QFileInfo(file).fileName();
        if (QFileInfo(file).isFile())
            entry.firmwareCrc = FirmwareCheck::fileCrc(file);
        break;
    case JournalEntry::Operation::Restore:
        entry.restoredFrom = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
        break;
    case JournalEntry::Operation::Backup:
        entry.backupPath = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
        break;
    default:
        break;
    }
    finish(entry, outcome);
}

void ModuleOperations::recordFirmware(
    const OperationOutcome& outcome, const CheckedFirmware& firmware) const
{
    const FirmwareFacts& facts = firmware.facts();
    JournalEntry entry = entryFor(JournalEntry::Operation::FirmwareWrite);
    describePage(state.page, entry.carBefore, entry.settingsBefore);
    entry.firmwareFile = QFileInfo(facts.path).fileName();
    if (facts.size > 0)
        entry.firmwareCrc = facts.crc;
    if (facts.parsed)
        entry.firmwareFileVersion = facts.version.text();
    entry.firmwareSha256 = facts.sha256;
    if (facts.size > 0)
        entry.firmwareSigner = facts.signature.journalText();
    finish(entry, outcome);
}

OperationOutcome ModuleOperations::signatureRefused(const FirmwareSignature& signature)
{
    OperationOutcome outcome
        = refused(Failure::FileRefused, signature.summary(), signature.refusalText(), true);
    outcome.kind = signature.refusalKind();
    return outcome;
}

void ModuleOperations::finish(JournalEntry& entry, const OperationOutcome& outcome) const
{
    entry.unconfirmed = entry.unconfirmed && outcome.ok();
    entry.succeeded = outcome.ok() && !entry.unconfirmed;
    // Nothing was begun: the line says the write was refused, not that the module failed it.
    entry.refused = JournalEntry::writes(entry.operation) && !outcome.ok() && entry.id.isEmpty()
        && outcome.failure != Failure::Module && outcome.failure != Failure::Verify
        && outcome.failure != Failure::Busy;
    if (!outcome.ok() && !outcome.errorLine().isEmpty())
        entry.errors << outcome.errorLine();
    if (!outcome.backupPath.isEmpty())
        entry.backupPath = outcome.backupPath;
    entry.noBackup = entry.noBackup || outcome.noBackup;
    QString error;
    if (!Journal().append(entry, &error))
        qWarning("Journal not written: %s", qPrintable(error));
}

OperationOutcome ModuleOperations::moduleFailure(const QList<Result>& reports)
{
    OperationOutcome outcome;
    outcome.reports = reports;
    const Result last = outcome.result();
    outcome.failure = last.error == ErrVerify ? Failure::Verify : Failure::Module;
    outcome.title = SessionTexts::errorTitle();
    outcome.text = SessionTexts::failure(last.cmd, last.error);
    return outcome;
}

OperationOutcome ModuleOperations::withBackupOf(
    OperationOutcome outcome, const OperationOutcome& before)
{
    outcome.backupPath = before.backupPath;
    outcome.noBackup = before.noBackup;
    return outcome;
}

OperationOutcome ModuleOperations::refused(
    Failure failure, const QString& title, const QString& text, bool warning)
{
    OperationOutcome outcome;
    outcome.failure = failure;
    outcome.title = title;
    outcome.text = text;
    outcome.warning = warning;
    return outcome;
}
