#pragma once

#include "checkedfirmware.h"
#include "firmwarefacts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The firmware files a technician has: a copy of every file the programmer or the command line
// has checked or written, one per content, in the data folder (<identifier>-<version>.bin), and
// the files of the working folder's firmware/, read where they lie. Only files whose CRC-32
// holds and which parse are kept or listed.
class FirmwareLibrary {
public:
    enum class Outcome { Stored, AlreadyKept, Refused, Failed };
    struct Kept {
        Outcome outcome = Outcome::Failed;
        QString path; // the library's copy
        QString message; // why it was refused or could not be written
        bool ok() const { return outcome == Outcome::Stored || outcome == Outcome::AlreadyKept; }
    };

    explicit FirmwareLibrary(
        const QString& store = defaultStore(), const QString& working = defaultWorking());
    // <DataFolder>/firmware
    static QString defaultStore();
    // firmware/ of the working folder, where the programmer has always looked for files.
    static QString defaultWorking();
    QString store() const { return storeFolder; }
    // The folders it lists, the store first.
    QStringList folders() const;

    // A copy of the checked bytes in the store, unless a file there holds them already (known by
    // reading it, not by the cache): the copy is what was checked, whatever the file on disk
    // holds by now. The signature file read with the bytes goes beside the copy.
    Kept keep(const CheckedFirmware& firmware) const;
    // The file read once and kept as above.
    Kept keep(const QString& path) const;

    // Every usable file, one per content (the store's copy where there are two), newest first.
    QList<FirmwareFacts> files() const;
    // Those made for the identifier, newest first.
    QList<FirmwareFacts> filesFor(const QString& identifier) const;
    // The newest file for the identifier that the signature policy lets be written: what is
    // offered is what may be written.
    std::optional<FirmwareFacts> newestFor(const QString& identifier) const;
    // That file when its version is above `version`.
    std::optional<FirmwareFacts> newerThan(
        const QString& identifier, const FirmwareVersion& version) const;
    // The file with this content (SHA-256 in hex digits), as the cache knows it: for a list.
    std::optional<FirmwareFacts> withContent(const QByteArray& sha256) const;
    // For journal lines that name no content: the file for the identifier whose trailer is `crc`.
    std::optional<FirmwareFacts> withCrc(quint32 crc, const QString& identifier) const;
    // The bytes whose SHA-256 is `sha256`, read from a file of the folders and hashed: what may be
    // written where those very bytes are wanted. The cache only orders the files tried (those it
    // believes hold the content first); a copy that changed under an unchanged size and time is
    // read, found other, and passed over. Nothing when no file holds the content now.
    std::optional<CheckedFirmware> contentOf(const QByteArray& sha256) const;

    // A file the library listed, read once as a file of the shared data folder is read (without
    // blocking, only a regular file within the size of a firmware file, no link of another
    // account); what is refused reads as no usable firmware.
    static CheckedFirmware readCopy(
        const QString& path, const TrustConfiguration& trust = TrustConfiguration::load());

    // "T-0102-0300-1.02.0035.bin"; only letters, digits, '.', '-' and '_' are kept.
    static QString fileName(const FirmwareFacts& facts);

private:
    QList<FirmwareFacts> filesIn(const QString& folder) const;
    void keepSignature(const CheckedFirmware& firmware, const QString& copy) const;

    QString storeFolder;
    QString workingFolder;
    TrustConfiguration trust;
};
