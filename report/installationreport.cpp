/*
 * Builds an installation report from two sources: the module as the connection knows it, and the
 * journal's history. takeModule copies the identity and, when the page is known, the car, the
 * settings and which of them the car offers. takeStateFrom fills the same fields from the newest
 * journal entries instead. takeJobFrom picks the writes of the last write's day and the "before"
 * page. takeJobFrom matches on serial and identifier, so those must be set before it is called.
 * The query methods treat a list without all fourteen entries as unknown.
 */
#include "installationreport.h"

#include "settingsblock.h"
#include "settingsoffer.h"

#include <QFileInfo>

namespace {

// A write that reached the module: one refused before it began changed nothing on it.
bool isWrite(const JournalEntry& entry)
{
    return !entry.refused
        && (entry.operation == JournalEntry::Operation::SettingsSave
            || entry.operation == JournalEntry::Operation::Restore
            || entry.operation == JournalEntry::Operation::FirmwareWrite);
}

// A later read that found the file's version confirms a write already listed: the write's own
// row then says it took, with the version found, and the confirmation is no row of its own.
bool foldConfirmation(QList<JournalEntry>& job, const JournalEntry& confirmation)
{
    // Only a confirmed entry with an id can fold. It marks the first still-unconfirmed write with
    // the same id as taken; false when none matches, so the entry becomes a row of its own.
    if (!confirmation.confirmed || confirmation.id.isEmpty())
        return false;
    for (JournalEntry& write : job) {
        if (write.id == confirmation.id && write.unconfirmed) {
            write.unconfirmed = false;
            write.confirmed = true;
            write.succeeded = true;
            if (!confirmation.firmwareAfter.isEmpty())
                write.firmwareAfter = confirmation.firmwareAfter;
            return true;
        }
    }
    return false;
}

} // namespace

void InstallationReport::takeModule(const ModuleState& state)
{
    identifier = state.identifier;
    serial = state.serial;
    firmwareVersion = state.firmwareVersion;
    // Without a known page only the identity is taken; car, settings and offered keep what they
    // held.
    if (!state.pageKnown())
        return;
    // The page bytes are read as the raw settings block; settings gets one flag for each index
    // from 0 to SettingsCount - 1.
    const auto* block = reinterpret_cast<const quint8*>(state.page.constData());
    const quint16 number = SettingsBlock::carNumber(block);
    car = { number, state.carName(number) };
    settings.clear();
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        settings << SettingsBlock::isOn(block, k);
    // Cleared before the lookup, so a car with no entry in carOffers leaves it empty, which
    // settingOffered reads as unknown.
    offered.clear();
    const auto offer = state.carOffers.constFind(number);
    if (offer == state.carOffers.constEnd())
        return;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        offered << SettingsOffer::switchable(k, offer->status, offer->control);
}

bool InstallationReport::takeStateFrom(const QList<JournalEntry>& history)
{
    // These locals shadow the member car, hence this->car below.
    bool car = false;
    bool firmware = false;
    // Newest first. An empty identifier is taken from the first entry of this serial, and from
    // then on it filters the older entries.
    for (auto entry = history.crbegin(); entry != history.crend(); ++entry) {
        if (entry->serial != serial || (!identifier.isEmpty() && entry->identifier != identifier))
            continue;
        if (identifier.isEmpty())
            identifier = entry->identifier;
        const bool succeeded = entry->stage == JournalEntry::Stage::Ended && entry->succeeded;
        if (!firmware) {
            const QString version = succeeded && !entry->firmwareAfter.isEmpty()
                ? entry->firmwareAfter
                : entry->firmwareBefore;
            // An ended, successful entry gives its after version, and any other entry its before
            // version. An entry that did not succeed but has an after version gives none, so the
            // search goes on to older entries.
            if (!version.isEmpty() && (succeeded || entry->firmwareAfter.isEmpty())) {
                firmwareVersion = version;
                firmware = true;
            }
        }
        if (!car) {
            // A verified write's page after, else the page a read or a write found.
            if (succeeded && entry->carAfter && entry->settingsAfter.size() == 14) {
                this->car = *entry->carAfter;
                settings = entry->settingsAfter;
                car = true;
            } else if (entry->operation == JournalEntry::Operation::SettingsRead && succeeded
                && entry->carBefore && entry->settingsBefore.size() == 14) {
                this->car = *entry->carBefore;
                settings = entry->settingsBefore;
                car = true;
            }
        }
        if (car && firmware)
            break;
    }
    // True only when a car was found; the firmware may still be the one the module state gave.
    return car;
}

void InstallationReport::takeJobFrom(const QList<JournalEntry>& history)
{
    QList<JournalEntry> writes;
    for (const JournalEntry& entry : history) {
        if (entry.serial == serial && entry.identifier == identifier && isWrite(entry))
            writes << entry;
    }
    if (writes.isEmpty())
        return;
    // The job is the local calendar day of the last write. For example, a write at 23:50 yesterday
    // is not part of a job whose last write is today.
    const QDate day = writes.last().time.toLocalTime().date();
    // Cleared only when the module has writes; with none, the job stays as it was.
    job.clear();
    for (const JournalEntry& entry : std::as_const(writes)) {
        // The day test comes first, so confirmations from other days are neither folded nor
        // listed.
        if (entry.time.toLocalTime().date() != day || foldConfirmation(job, entry))
            continue;
        job << entry;
        // The first kept write with a car and fourteen settings fills the before fields; once
        // carBefore is set, later writes do not overwrite them.
        if (carBefore || !entry.carBefore || entry.settingsBefore.size() != 14)
            continue;
        carBefore = entry.carBefore;
        settingsBefore = entry.settingsBefore;
        backupBefore = QFileInfo(entry.backupPath).fileName();
    }
}

bool InstallationReport::settingOffered(int setting) const
{
    // An offered list of the wrong length, for example an empty one, means unknown, and every
    // setting then counts as offered.
    return offered.size() != SettingsBlock::SettingsCount || offered.value(setting);
}

bool InstallationReport::settingChanged(int setting) const
{
    // False whenever there is no full before list to compare against.
    return settingsBefore.size() == 14 && settingsBefore.value(setting) != settings.value(setting);
}

// Only car numbers are compared, so a different name alone is no change; false when there is no
// before car.
bool InstallationReport::carChanged() const { return carBefore && carBefore->number != car.number; }
