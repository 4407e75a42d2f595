/*
 * Brings one catalogue entry into the firmware library in a fixed order. fetch checks the
 * announced size and the URL scheme, downloads into a partial file named by the expected SHA-256,
 * and hashes the whole file against the entry. check then fetches the detached .minisig and
 * verifies the bytes, and keep stores them and writes a journal line. Every refusal starts from
 * the result filled in by the constructor, so each report carries the identifier, version, URL,
 * size and hash. The partial file survives a download that stopped, a signature that could not be
 * fetched and a failed store; every other refusal after downloading deletes it.
 */
#include "feedfile.h"

#include "feedorigin.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("FeedFile", text); }

// minisign's files are a few hundred bytes.
constexpr qint64 MaxSignatureFile = 64 * 1024;

// Whatever the signature policy says, a file from the feed needs a good signature: the kinds the
// command line uses for a refused signature, the policy aside.
QString signatureKind(FirmwareSignature::State state)
{
    using State = FirmwareSignature::State;
    switch (state) {
    case State::Unsigned:
        return QStringLiteral("unsigned");
    case State::UntrustedKey:
        return QStringLiteral("untrusted-key");
    case State::RevokedKey:
        return QStringLiteral("revoked-key");
    case State::Mismatch:
        return QStringLiteral("signature-mismatch");
    // Any state not named above, Signed included, maps to bad-signature.
    case State::BadSignature:
    case State::Signed:
        break;
    }
    return QStringLiteral("bad-signature");
}

// Lets check store a refusal in the caller's slot and return nothing in a single statement.
std::optional<CheckedFirmware> refusedWith(FeedReport::File* out, const FeedReport::File& refused)
{
    *out = refused;
    return std::nullopt;
}

} // namespace

// The URL is resolved once against the catalogue's own address, so a relative file name in the
// index points beside index.json.
FeedFile::FeedFile(
    const FeedIndex::Entry& entry, const QUrl& index, const TrustConfiguration& trust)
    : entry(entry)
    , url(entry.url(index))
    , trust(trust)
{
    // These are the fields every report shares; refuse and keep both start from a copy of result.
    result.identifier = entry.identifier;
    result.version = entry.version.text();
    result.url = url;
    result.size = entry.size;
    result.sha256 = entry.sha256;
}

FeedReport::File FeedFile::refuse(const QString& kind, const QString& message) const
{
    FeedReport::File refused = result;
    refused.kind = kind;
    refused.message = message;
    return refused;
}

FeedReport::File FeedFile::fetch(FeedHttp& http, const QString& partialFolder,
    const FirmwareLibrary& library, const Journal& journal, const FeedHttp::Progress& progress)
{
    // A size of zero or less, or one above FeedIndex::MaxFileSize, is refused before any
    // connection is made. The same size later bounds what download accepts.
    if (entry.size > FeedIndex::MaxFileSize || entry.size <= 0)
        return refuse(QStringLiteral("too-large"),
            tr("%1: index.json называет размер %2 байт, больше любого файла прошивки; не "
               "загружается.")
                .arg(url.toDisplayString())
                .arg(entry.size));
    const QString scheme = url.scheme();
    // Any other scheme in the resolved URL, such as file or ftp, is refused before a request is
    // built.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return refuse(QStringLiteral("feed-garbage"),
            tr("%1: файлы ленты берутся только по http и https.").arg(url.toDisplayString()));
    if (!QDir().mkpath(partialFolder))
        return refuse(QStringLiteral("file-unwritable"),
            tr("Папка загрузок %1 не создаётся.").arg(partialFolder));
    // Named by the content the catalogue promises: a resume only ever continues the same file.
    const QString part
        = partialFolder + QLatin1Char('/') + QString::fromLatin1(entry.sha256) + ".part";
    const FeedHttp::Fetched fetched = http.download(url, part, entry.size, progress);
    if (fetched.outcome == FeedHttp::Outcome::TooLarge) {
        QFile::remove(part);
        return refuse(QStringLiteral("too-large"), fetched.message);
    }
    // Short, Cancelled and Unreachable outcomes all end here as feed-unreachable. Only an empty
    // partial file is deleted, so bytes already received stay for the next run.
    if (!fetched.ok()) {
        // Nothing came: no empty partial file is left behind.
        if (QFileInfo(part).size() == 0)
            QFile::remove(part);
        return refuse(QStringLiteral("feed-unreachable"), fetched.message);
    }
    QFile file(part);
    // An unreadable partial file gives empty bytes, which then fail the size comparison below
    // instead of being handled on their own.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    // The whole file is hashed, also what an earlier run downloaded: a partial file someone
    // changed meanwhile is found out here.
    const QByteArray sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    if (bytes.size() != entry.size || sha256 != entry.sha256) {
        QFile::remove(part);
        return refuse(QStringLiteral("hash-mismatch"),
            tr("%1: SHA-256 полученного файла %2 не тот, что в index.json (%3); файл не принят.")
                .arg(url.toDisplayString(), QString::fromLatin1(sha256),
                    QString::fromLatin1(entry.sha256)));
    }
    FeedReport::File refused;
    const std::optional<CheckedFirmware> firmware = check(http, bytes, &refused);
    if (!firmware) {
        // Only a signature that could not be fetched leaves the bytes worth keeping.
        if (refused.kind != QLatin1String("feed-unreachable"))
            QFile::remove(part);
        return refused;
    }
    const FeedReport::File done = keep(*firmware, library, journal);
    // Once keep reports success the partial file is no longer needed; after a failed store it
    // stays, so the next run need not download again.
    if (done.ok())
        QFile::remove(part);
    return done;
}

std::optional<CheckedFirmware> FeedFile::check(
    FeedHttp& http, const QByteArray& bytes, FeedReport::File* refused) const
{
    // The signature lies beside the file, at the file's URL with .minisig appended, and is read
    // whole up to 64 KiB.
    const QUrl signatureUrl(url.toString() + QStringLiteral(".minisig"));
    const FeedHttp::Fetched signature = http.get(signatureUrl, MaxSignatureFile);
    // A 404 is not a failure here: the check goes on with no signature file, and the signature
    // state decides the refusal below. Any other failure is reported as an unreachable feed, which
    // keeps the downloaded bytes.
    if (!signature.ok() && signature.status != 404)
        return refusedWith(refused, refuse(QStringLiteral("feed-unreachable"), signature.message));
    const std::optional<QByteArray> signatureFile
        = signature.ok() ? std::optional<QByteArray>(signature.bytes) : std::nullopt;
    const CheckedFirmware firmware
        = CheckedFirmware::ofBytes(bytes, QFileInfo(url.path()).fileName(), signatureFile, trust);
    const FirmwareFacts& facts = firmware.facts();
    if (!firmware.usable())
        return refusedWith(refused,
            refuse(QStringLiteral("file-refused"),
                tr("%1 не годный файл прошивки (CRC-32 или структура): не принят.")
                    .arg(url.toDisplayString())));
    // The firmware's own identifier and version must equal the catalogue's, so an entry cannot
    // present one module's file under another module's name.
    if (facts.identifier != entry.identifier || facts.version != entry.version)
        return refusedWith(refused,
            refuse(QStringLiteral("feed-garbage"),
                tr("%1 — прошивка %2 %3, а index.json называет %4 %5: не принят.")
                    .arg(url.toDisplayString(), facts.identifier, facts.version.text(),
                        entry.identifier, entry.version.text())));
    // This check comes after the identity check, so a correctly signed file of the wrong version
    // is reported as feed-garbage rather than as a signature problem.
    if (!facts.signature.isSigned())
        return refusedWith(refused,
            refuse(signatureKind(facts.signature.state),
                tr("%1: файлы ленты принимаются только с верной подписью доверенного ключа (%2).")
                    .arg(url.toDisplayString(), facts.signature.summary())));
    return firmware;
}

FeedReport::File FeedFile::keep(
    const CheckedFirmware& firmware, const FirmwareLibrary& library, const Journal& journal) const
{
    const FirmwareLibrary::Kept kept = library.keep(firmware);
    if (!kept.ok())
        return refuse(QStringLiteral("file-unwritable"),
            tr("В библиотеку прошивок файл не сохранен: %1").arg(kept.message));
    FeedReport::File done = result;
    done.path = kept.path;
    // Stored means the library wrote a new file. Any other successful outcome counts as already
    // kept and returns without an origin record or a journal line.
    done.kept = kept.outcome == FirmwareLibrary::Outcome::Stored;
    done.alreadyKept = !done.kept;
    if (!done.kept)
        return done;
    FeedOrigin::record(kept.path, url);
    JournalEntry line;
    line.time = QDateTime::currentDateTime();
    line.operation = JournalEntry::Operation::FeedDownload;
    line.identifier = entry.identifier;
    line.firmwareFile = QFileInfo(kept.path).fileName();
    line.firmwareFileVersion = entry.version.text();
    line.firmwareSha256 = entry.sha256;
    line.firmwareSigner = firmware.signature().journalText();
    line.source = url.toString(QUrl::FullyEncoded);
    line.succeeded = true;
    QString error;
    // A journal that cannot be written does not undo the download: the file stays in the library
    // and the report carries the message.
    if (!journal.append(line, &error))
        done.message = tr("Журнал не записан: %1").arg(error);
    return done;
}
