#include "firmwarelibrary.h"

#include "datafile.h"
#include "datafolder.h"
#include "durablefile.h"
#include "firmwareimageparser.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>

namespace {

const QString Suffix = QStringLiteral(".bin");
// Builds of one identifier and version kept under one name: far more than any library holds.
constexpr int MaxSameNames = 99;

// Every plug-in looks at the library: a file is read again only when it changed.
class FactsCache {
public:
    // The verdict on a signature is kept with the facts: it changes with the file, with its
    // signature file, or with what the bench trusts.
    FirmwareFacts of(const QFileInfo& file, const TrustConfiguration& trust)
    {
        const QString path = file.absoluteFilePath();
        const QFileInfo signature(CheckedFirmware::signaturePath(path));
        const Stamp stamp { file.size(), file.lastModified(), signature.exists(),
            signature.exists() ? signature.size() : 0,
            signature.exists() ? signature.lastModified() : QDateTime(), trust.fingerprint() };
        {
            QMutexLocker locker(&mutex);
            const auto found = entries.constFind(path);
            if (found != entries.constEnd() && found->stamp == stamp)
                return found->facts;
        }
        const FirmwareFacts facts = FirmwareLibrary::readCopy(path, trust).facts();
        QMutexLocker locker(&mutex);
        entries.insert(path, Entry { stamp, facts });
        return facts;
    }

private:
    struct Stamp {
        qint64 size = 0;
        QDateTime modified;
        bool signed_ = false;
        qint64 signatureSize = 0;
        QDateTime signatureModified;
        QByteArray trust;
        bool operator==(const Stamp& other) const
        {
            return size == other.size && modified == other.modified && signed_ == other.signed_
                && signatureSize == other.signatureSize
                && signatureModified == other.signatureModified && trust == other.trust;
        }
    };
    struct Entry {
        Stamp stamp;
        FirmwareFacts facts;
    };
    QMutex mutex;
    QHash<QString, Entry> entries;
};

FactsCache& cache()
{
    static FactsCache instance;
    return instance;
}

QString safe(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        const bool plain = c.unicode() < 128
            && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')
                || c == QLatin1Char('_'));
        out += plain ? c : QLatin1Char('_');
    }
    return out;
}

// Newest first; among equal versions by identifier, then by name, so the order never depends on
// the order the folders list their files in.
bool newerFirst(const FirmwareFacts& a, const FirmwareFacts& b)
{
    if (a.version != b.version)
        return b.version < a.version;
    if (a.identifier != b.identifier)
        return a.identifier < b.identifier;
    return a.path < b.path;
}

} // namespace

FirmwareLibrary::FirmwareLibrary(const QString& store, const QString& working)
    : storeFolder(QDir::cleanPath(store))
    , workingFolder(QDir::cleanPath(working))
    , trust(TrustConfiguration::load())
{
}

QString FirmwareLibrary::defaultStore() { return DataFolder::path() + QStringLiteral("/firmware"); }

QString FirmwareLibrary::defaultWorking()
{
    return QDir::current().absoluteFilePath(QStringLiteral("firmware"));
}

QStringList FirmwareLibrary::folders() const
{
    QStringList list { storeFolder };
    const QString store = QFileInfo(storeFolder).canonicalFilePath();
    const bool same = workingFolder == storeFolder
        || (!store.isEmpty() && store == QFileInfo(workingFolder).canonicalFilePath());
    if (!same)
        list << workingFolder;
    return list;
}

// A file of the library's folders as DataFile takes it: not blocking, a regular file, no link of
// another account in the data folder; what it refuses is no usable firmware.
CheckedFirmware FirmwareLibrary::readCopy(const QString& path, const TrustConfiguration& trust)
{
    const DataFile::Reading file = DataFile::read(path, FirmwareImageParser::MaxFileSize);
    if (!file.ok())
        return CheckedFirmware();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return CheckedFirmware::ofBytes(
        file.bytes, absolute, CheckedFirmware::readSignatureBeside(absolute), trust);
}

QString FirmwareLibrary::fileName(const FirmwareFacts& facts)
{
    return safe(facts.identifier) + QLatin1Char('-') + safe(facts.version.text()) + Suffix;
}

FirmwareLibrary::Kept FirmwareLibrary::keep(const QString& path) const
{
    const CheckedFirmware firmware = CheckedFirmware::read(path, trust);
    if (firmware.facts().problem == FirmwareFacts::Problem::Unreadable
        || firmware.facts().problem == FirmwareFacts::Problem::TooLarge) {
        Kept kept;
        kept.outcome = Outcome::Refused;
        kept.message = firmware.facts().reason;
        return kept;
    }
    return keep(firmware);
}

FirmwareLibrary::Kept FirmwareLibrary::keep(const CheckedFirmware& firmware) const
{
    Kept kept;
    const FirmwareFacts& facts = firmware.facts();
    if (!firmware.usable()) {
        kept.outcome = Outcome::Refused;
        kept.message = QCoreApplication::translate(
            "FirmwareLibrary", "Файл поврежден: в библиотеку прошивок он не сохранен.");
        return kept;
    }
    // The same identifier and version with other bytes (a rebuild, a file edited by hand) get a
    // name of their own: no file of the library is ever replaced. Each name is taken in the step
    // that writes it, so another bench keeping a build of the same version at the same moment
    // keeps its own, and this one goes under the next name.
    QString error;
    if (!DurableFile::makeFolder(storeFolder, &error)) {
        kept.message = error;
        return kept;
    }
    const QString stem = storeFolder + QLatin1Char('/') + fileName(facts).chopped(Suffix.size());
    const QString contentStem = stem + QLatin1Char('~') + QString::fromLatin1(facts.sha256.left(8));
    for (int n = 0; n <= MaxSameNames; ++n) {
        const QString candidate = n == 0 ? stem + Suffix
            : n == 1                     ? contentStem + Suffix
                                         : contentStem + QStringLiteral("-%1").arg(n) + Suffix;
        // A name in use is read, not written over; a free one is looked at first so a file
        // the library holds already costs no write.
        const DurableFile::Created created = QFileInfo::exists(candidate)
            ? DurableFile::Created::Taken
            : DurableFile::create(candidate, firmware.bytes(), &error);
        if (created == DurableFile::Created::Failed) {
            kept.message = error;
            return kept;
        }
        if (created == DurableFile::Created::Yes
            || readCopy(candidate, trust).sha256() == facts.sha256) {
            kept.outcome
                = created == DurableFile::Created::Yes ? Outcome::Stored : Outcome::AlreadyKept;
            kept.path = candidate;
            keepSignature(firmware, candidate);
            return kept;
        }
    }
    kept.message = QCoreApplication::translate(
        "FirmwareLibrary", "В библиотеке прошивок нет свободного имени для файла");
    return kept;
}

// A good signature goes beside the copy as it was read with the bytes, unless the copy has one
// already: nothing of the library is replaced. It is only evidence; whether it is believed is
// decided by the configuration every time the copy is read.
void FirmwareLibrary::keepSignature(const CheckedFirmware& firmware, const QString& copy) const
{
    // Only a signature the bench believes now: one of a stranger kept first would stand beside
    // the copy in the place of a good one that comes later.
    const std::optional<QByteArray>& signature = firmware.signatureFile();
    if (!signature || !firmware.signature().isSigned())
        return;
    const QString path = CheckedFirmware::signaturePath(copy);
    if (QFileInfo::exists(path))
        return;
    QString error;
    if (DurableFile::create(path, *signature, &error) == DurableFile::Created::Failed)
        qWarning("Firmware signature not kept in the library: %s", qPrintable(error));
}

QList<FirmwareFacts> FirmwareLibrary::filesIn(const QString& folder) const
{
    QList<FirmwareFacts> found;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        { QStringLiteral("*") + Suffix }, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const FirmwareFacts facts = cache().of(entry, trust);
        if (facts.usable())
            found << facts;
    }
    return found;
}

QList<FirmwareFacts> FirmwareLibrary::files() const
{
    QList<FirmwareFacts> all;
    QSet<QByteArray> contents;
    for (const QString& folder : folders()) {
        for (const FirmwareFacts& facts : filesIn(folder)) {
            if (contents.contains(facts.sha256))
                continue;
            contents.insert(facts.sha256);
            all << facts;
        }
    }
    std::sort(all.begin(), all.end(), newerFirst);
    return all;
}

QList<FirmwareFacts> FirmwareLibrary::filesFor(const QString& identifier) const
{
    QList<FirmwareFacts> matching;
    for (const FirmwareFacts& facts : files()) {
        if (facts.identifier == identifier)
            matching << facts;
    }
    return matching;
}

std::optional<FirmwareFacts> FirmwareLibrary::newestFor(const QString& identifier) const
{
    for (const FirmwareFacts& facts : filesFor(identifier)) {
        if (facts.writable())
            return facts;
    }
    return std::nullopt;
}

std::optional<FirmwareFacts> FirmwareLibrary::newerThan(
    const QString& identifier, const FirmwareVersion& version) const
{
    const std::optional<FirmwareFacts> newest = newestFor(identifier);
    if (newest && version < newest->version)
        return newest;
    return std::nullopt;
}

std::optional<FirmwareFacts> FirmwareLibrary::withContent(const QByteArray& sha256) const
{
    for (const FirmwareFacts& facts : files()) {
        if (facts.sha256 == sha256)
            return facts;
    }
    return std::nullopt;
}

std::optional<FirmwareFacts> FirmwareLibrary::withCrc(quint32 crc, const QString& identifier) const
{
    for (const FirmwareFacts& facts : filesFor(identifier)) {
        if (facts.crc == crc)
            return facts;
    }
    return std::nullopt;
}

std::optional<CheckedFirmware> FirmwareLibrary::contentOf(const QByteArray& sha256) const
{
    if (sha256.isEmpty())
        return std::nullopt;
    QStringList believed;
    QStringList others;
    for (const QString& folder : folders()) {
        const QFileInfoList entries = QDir(folder).entryInfoList(
            { QStringLiteral("*") + Suffix }, QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& entry : entries)
            (cache().of(entry, trust).sha256 == sha256 ? believed : others)
                << entry.absoluteFilePath();
    }
    for (const QString& path : believed + others) {
        const CheckedFirmware firmware = readCopy(path, trust);
        if (firmware.usable() && firmware.sha256() == sha256)
            return firmware;
    }
    return std::nullopt;
}
