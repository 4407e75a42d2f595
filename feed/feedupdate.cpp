#include "feedupdate.h"

#include "feedfile.h"
#include "indexsignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSslCertificate>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("FeedUpdate", text); }

// minisign's files are a few hundred bytes.
constexpr qint64 MaxSignatureFile = 64 * 1024;

FeedReport::Problem failedFetch(const FeedHttp::Fetched& fetched)
{
    return fetched.outcome == FeedHttp::Outcome::TooLarge ? FeedReport::Problem::Garbage
                                                          : FeedReport::Problem::Unreachable;
}

} // namespace

FeedUpdate::FeedUpdate(const FeedSettings& settings, const TrustConfiguration& trust,
    const FirmwareLibrary& library, const Journal& journal, const Options& options)
    : settings(settings)
    , trust(trust)
    , library(library)
    , journal(journal)
    , options(options)
{
}

QDateTime FeedUpdate::lastFetched(const FeedSettings& settings, const QString& stateFile)
{
    return settings.configured() ? FeedState::load(settings.url(), stateFile).fetched : QDateTime();
}

FeedReport FeedUpdate::run()
{
    FeedReport report;
    report.feed = settings.url();
    if (!settings.configured()) {
        report.problem = FeedReport::Problem::NoFeed;
        report.message = settings.problems().isEmpty()
            ? tr("Лента прошивок не настроена: feed = АДРЕС в разделе [firmware] файла "
                 "programmer.conf.")
            : settings.problems().join(QLatin1Char('\n'));
        return report;
    }
    // Not waited for: the other reading brings the same files into the same library.
    QLockFile lock(lockFile(options.stateFile));
    lock.setStaleLockTime(0); // a reading may take minutes; held only while its process lives
    const QFileInfo there(lock.fileName());
    QDir().mkpath(there.absolutePath());
    // Only a lock file is read as one: a pipe or a link under its name could hold the reading
    // up for ever.
    const bool foreign = there.isSymLink() || (there.exists() && !there.isFile());
    if (foreign || !lock.tryLock(0)) {
        if (foreign || lock.error() != QLockFile::LockFailedError) {
            // A folder that takes no lock takes no state or download either: the reading says
            // so at the step that fails.
            qWarning("Feed lock %s not taken", qPrintable(lock.fileName()));
            return read(report);
        }
        qint64 pid = 0;
        QString host;
        QString program;
        // The other reading may have ended in between: then it is not named.
        const bool known = lock.getLockInfo(&pid, &host, &program) && pid > 0;
        report.problem = FeedReport::Problem::Busy;
        report.message = known
            ? tr("Лента прошивок уже читается (%1, процесс %2): файлы, которые она принесёт, "
                 "появятся в библиотеке. Повторите позже.")
                  .arg(program.isEmpty() ? tr("другая программа") : program)
                  .arg(pid)
            : tr("Лента прошивок уже читается другой программой: файлы, которые она принесёт, "
                 "появятся в библиотеке. Повторите позже.");
        return report;
    }
    return read(report);
}

FeedReport FeedUpdate::read(FeedReport report)
{
    QList<QSslCertificate> authorities;
    if (!settings.caFile().isEmpty()) {
        authorities = QSslCertificate::fromPath(settings.caFile(), QSsl::Pem);
        if (authorities.isEmpty()) {
            report.problem = FeedReport::Problem::Unreachable;
            report.message = tr("Сертификат центра сертификации %1 (feed-ca) не читается: лента "
                                "не читается.")
                                 .arg(settings.caFile());
            return report;
        }
    }
    FeedHttp http(authorities, options.limits);
    FeedState state = FeedState::load(settings.url(), options.stateFile);
    FeedIndex index;
    const bool accepted = readIndex(http, report, state, index);
    report.lastFetched = state.fetched;
    if (!accepted)
        return report;
    for (const QString& identifier : wanted()) {
        const std::optional<FeedIndex::Entry> entry = index.newestFor(identifier);
        if (!entry || !newerThanLibrary(*entry))
            continue;
        const FeedHttp::Progress progress = options.progress
            ? FeedHttp::Progress([this, entry = *entry](qint64 done, qint64 total) {
                  return options.progress(entry, done, total);
              })
            : FeedHttp::Progress();
        FeedReport::File file = FeedFile(*entry, settings.indexUrl(), trust)
                                    .fetch(http, options.partialFolder, library, journal, progress);
        const bool english = options.language == QLatin1String("en");
        file.notes = english && !entry->notesEn.isEmpty() ? entry->notesEn
            : !entry->notesRu.isEmpty()                   ? entry->notesRu
                                                          : entry->notesEn;
        report.files << file;
    }
    return report;
}

// The catalogue and its signature, believed or refused; the state notes every attempt and the
// serial and time of every catalogue accepted.
bool FeedUpdate::readIndex(FeedHttp& http, FeedReport& report, FeedState& state, FeedIndex& index)
{
    state.tried = QDateTime::currentDateTimeUtc();
    auto refuse = [&](FeedReport::Problem problem, const QString& message) {
        report.problem = problem;
        report.message = message;
        state.save();
        return false;
    };
    const FeedHttp::Fetched bytes = http.get(settings.indexUrl(), FeedIndex::MaxSize);
    if (!bytes.ok())
        return refuse(failedFetch(bytes), bytes.message);
    const QUrl signatureUrl = settings.url().resolved(QUrl(QStringLiteral("index.json.minisig")));
    const FeedHttp::Fetched signature = http.get(signatureUrl, MaxSignatureFile);
    if (!signature.ok() && signature.status == 404)
        return refuse(FeedReport::Problem::BadSignature,
            tr("index.json без подписи (нет index.json.minisig): лента не принята."));
    if (!signature.ok())
        return refuse(failedFetch(signature), signature.message);
    QString message;
    const FeedReport::Problem signed_
        = IndexSignature::check(bytes.bytes, signature.bytes, trust, &message);
    if (signed_ != FeedReport::Problem::None)
        return refuse(signed_, message);
    const std::optional<FeedIndex> parsed = FeedIndex::parse(bytes.bytes, &message);
    if (!parsed)
        return refuse(
            FeedReport::Problem::Garbage, tr("index.json ленты не читается: %1").arg(message));
    if (parsed->serial < state.serial)
        return refuse(FeedReport::Problem::Replayed,
            tr("index.json с номером %1 старше уже принятого (%2): это повтор старой ленты, "
               "она не принята.")
                .arg(parsed->serial)
                .arg(state.serial));
    report.expires = parsed->expires;
    if (parsed->expired(QDateTime::currentDateTimeUtc()))
        return refuse(FeedReport::Problem::Expired,
            tr("index.json ленты просрочен (действовал до %1): новых файлов нет.")
                .arg(parsed->expires.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    index = *parsed;
    state.serial = index.serial;
    state.fetched = state.tried;
    report.serial = index.serial;
    QString error;
    if (!state.save(&error))
        qWarning("Feed state not kept: %s", qPrintable(error));
    return true;
}

// The identifiers of every module this bench (or a bench sharing its data folder) has met, and
// those the configuration names, in that order.
QStringList FeedUpdate::wanted() const
{
    QStringList identifiers;
    for (const JournalEntry& entry : journal.read().entries) {
        if (!entry.identifier.isEmpty() && !identifiers.contains(entry.identifier))
            identifiers << entry.identifier;
    }
    for (const QString& identifier : settings.identifiers()) {
        if (!identifiers.contains(identifier))
            identifiers << identifier;
    }
    return identifiers;
}

// Never an older file, nor the same version again, than the library holds already (any of its
// files, whatever its signature: the feed does not replace what the workshop chose).
bool FeedUpdate::newerThanLibrary(const FeedIndex::Entry& entry) const
{
    const QList<FirmwareFacts> held = library.filesFor(entry.identifier);
    return held.isEmpty() || held.first().version < entry.version;
}
