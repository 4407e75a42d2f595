/*
 * Runs bounded GET requests over one QNetworkAccessManager, each driven to its end by a local
 * event loop in wait. request applies the shared policy: redirect limits, the idle timeout, no
 * cache, and TLS verification against the configured authorities. get collects a small body in
 * memory, while download appends to a partial file on disk. Both hand wait a take callback that
 * sees each chunk and may refuse it, and a refusal callback whose text decides whether a refusal
 * is reported as TooLarge or Cancelled.
 */
#include "feedhttp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTimer>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("FeedHttp", text); }

constexpr int MaxRedirects = 5;

int statusOf(QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// "bytes START-END/TOTAL": the start of the range a 206 answer carries; -1 when it is no range.
qint64 rangeStart(QNetworkReply* reply)
{
    // Group 1 is the first byte of the range, and the total may be * when the server does not know
    // it; for example, bytes 1000-4999/5000 gives 1000.
    static const QRegularExpression form(QStringLiteral("^bytes (\\d+)-\\d+/(\\d+|\\*)$"));
    const QRegularExpressionMatch match
        = form.match(QString::fromLatin1(reply->rawHeader("Content-Range")).trimmed());
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

// setUseSystemConfiguration is a static, process-wide setting of Qt's proxy factory, not one for
// this manager alone.
FeedHttp::FeedHttp(const QList<QSslCertificate>& caCertificates, const Limits& limits)
    : manager(std::make_unique<QNetworkAccessManager>())
    , authorities(caCertificates)
    , limits(limits)
{
    // http_proxy, https_proxy and no_proxy, as every other program of the bench takes them.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

FeedHttp::~FeedHttp() = default;

QNetworkRequest FeedHttp::request(const QUrl& url) const
{
    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // The transfer timeout restarts whenever bytes move, so it bounds idle time only; the overall
    // deadline is enforced in wait.
    request.setTransferTimeout(limits.idleMs);
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A cache between the bench and the publisher must not hand out yesterday's catalogue.
    request.setRawHeader("Cache-Control", "no-cache");
    // The publisher's logs say which requests came from benches.
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("tarsvind-programmer"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // With no private authorities, the default configuration's certificate authorities stay in
    // place.
    if (!authorities.isEmpty())
        tls.setCaCertificates(authorities);
    request.setSslConfiguration(tls);
    return request;
}

FeedHttp::Fetched FeedHttp::wait(QNetworkReply* reply,
    const std::function<bool(const QByteArray&)>& take, const std::function<QString()>& refusal)
{
    QEventLoop loop;
    bool refused = false;
    bool late = false;
    // Chunks go to take as they arrive. After the first refusal the reply is aborted and any later
    // data is ignored.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!refused && !take(reply->readAll())) {
            refused = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        late = true;
        reply->abort();
    });
    // The timer gets whatever remains of the single deadline held in limits, so later requests by
    // the same object share the time left. A passed deadline gives 0.
    deadline.start(std::chrono::milliseconds(std::max<qint64>(0, limits.deadline.remainingTime())));
    if (!reply->isFinished())
        loop.exec();
    // The thread was told to end (the program quits): what came so far is all there is.
    if (!reply->isFinished()) {
        late = true;
        reply->abort();
    }
    // Bytes still buffered when the loop ends are handed to take as well, so data from a reply
    // that finished before readyRead was delivered is not lost.
    if (!refused && reply->bytesAvailable() > 0 && !take(reply->readAll()))
        refused = true;
    Fetched fetched;
    const int status = statusOf(reply);
    fetched.status = status;
    if (refused) {
        const QString why = refusal();
        // An empty refusal text marks a stop the caller asked for and is reported as Cancelled;
        // any text is reported as TooLarge with that text.
        fetched.outcome = why.isEmpty() ? Outcome::Cancelled : Outcome::TooLarge;
        fetched.message = why.isEmpty() ? tr("остановлено") : why;
    } else if (late) {
        fetched.message = tr("%1: сервер не успел ответить в отведённое время")
                              .arg(reply->url().toDisplayString());
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        fetched.message = tr("%1: нет ответа %2 с")
                              .arg(reply->url().toDisplayString())
                              .arg(limits.idleMs / 1000.0);
    } else if (reply->error() != QNetworkReply::NoError && (status < 200 || status >= 300)) {
        fetched.message = tr("%1: %2").arg(reply->url().toDisplayString(), reply->errorString());
    } else if (status != 200 && status != 206) {
        fetched.message
            = tr("%1: сервер ответил %2").arg(reply->url().toDisplayString()).arg(status);
    } else if (reply->error() != QNetworkReply::NoError) {
        // The answer began well and broke off: what came is kept for the next time.
        fetched.outcome = Outcome::Short;
        fetched.message = tr("%1: %2").arg(reply->url().toDisplayString(), reply->errorString());
    } else {
        fetched.outcome = Outcome::Ok;
    }
    return fetched;
}

FeedHttp::Fetched FeedHttp::get(const QUrl& url, qint64 maxBytes)
{
    QByteArray bytes;
    QNetworkReply* reply = manager->get(request(url));
    Fetched fetched = wait(
        reply,
        [&](const QByteArray& chunk) {
            if (statusOf(reply) != 200)
                return true; // an error page: read, never taken
            bytes += chunk;
            // The refusal comes only once the buffer exceeds maxBytes, so at most one chunk beyond
            // the limit is held before the abort.
            return bytes.size() <= maxBytes;
        },
        [&] {
            return tr("%1 больше %2 байт: не читается").arg(url.toDisplayString()).arg(maxBytes);
        });
    // A body cut short cannot be resumed in memory, so get turns Short into Unreachable. A 206
    // answer, which wait accepts, is also turned away here because it is not 200.
    if (fetched.outcome == Outcome::Short) {
        fetched.outcome = Outcome::Unreachable;
    } else if (fetched.ok() && statusOf(reply) != 200) {
        fetched.outcome = Outcome::Unreachable;
        fetched.message
            = tr("%1: сервер ответил %2").arg(url.toDisplayString()).arg(statusOf(reply));
    }
    if (fetched.ok())
        fetched.bytes = bytes;
    delete reply;
    return fetched;
}

FeedHttp::Fetched FeedHttp::download(
    const QUrl& url, const QString& partPath, qint64 size, const Progress& progress)
{
    QFile part(partPath);
    if (!part.open(QIODevice::ReadWrite)) {
        Fetched failed;
        failed.message = tr("%1: %2").arg(partPath, part.errorString());
        return failed;
    }
    // have counts the bytes already on disk. More than size cannot belong to this file, so the
    // part is truncated; exactly size skips the request and leaves it to the caller's hash check
    // to judge the bytes.
    qint64 have = part.size();
    if (have > size) {
        part.resize(0);
        have = 0;
    }
    if (have == size) {
        Fetched whole;
        whole.outcome = Outcome::Ok;
        return whole;
    }
    QNetworkRequest asked = request(url);
    // Asks only for the rest of the file: 1000 bytes on disk gives bytes=1000-.
    if (have > 0)
        asked.setRawHeader("Range", "bytes=" + QByteArray::number(have) + '-');
    QNetworkReply* reply = manager->get(asked);
    bool started = false;
    bool tooLarge = false;
    bool writeFailed = false;
    Fetched fetched = wait(
        reply,
        [&](const QByteArray& chunk) {
            const int status = statusOf(reply);
            // Error pages pass through without being written, so they never touch the partial
            // file.
            if (status != 200 && status != 206)
                return true;
            if (!started) {
                started = true;
                // A server that ignores the range sends the whole file: start over.
                if (status != 206 || rangeStart(reply) != have) {
                    part.resize(0);
                    have = 0;
                }
                part.seek(have);
            }
            // A chunk that would push the file past size is refused before any of it is written,
            // so the part never exceeds the announced size.
            if (have + chunk.size() > size) {
                tooLarge = true;
                return false;
            }
            // Each chunk is flushed, so what have counts has reached the file before the next
            // chunk arrives.
            if (part.write(chunk) != chunk.size() || !part.flush()) {
                writeFailed = true;
                return false;
            }
            have += chunk.size();
            // A progress callback that returns false stops the transfer. The refusal text is then
            // empty, and the result is Cancelled.
            return !progress || progress(have, size);
        },
        [&] {
            if (writeFailed)
                return tr("%1: %2").arg(partPath, part.errorString());
            return tooLarge ? tr("%1 больше %2 байт, указанных в index.json")
                                  .arg(url.toDisplayString())
                                  .arg(size)
                            : QString();
        });
    // A failed write was refused with a message, so wait reported it as TooLarge. It is turned
    // into Unreachable, which the caller reports as feed-unreachable and which does not delete a
    // non-empty part.
    if (writeFailed)
        fetched.outcome = Outcome::Unreachable;
    // The server holds less than the part kept (it was replaced): the next time starts over
    // rather than asking for the same range for ever.
    if (fetched.status == 416)
        part.resize(0);
    // A response that ended normally but with fewer than size bytes is reported as Short, and the
    // part is kept for the next run.
    if (fetched.ok() && have < size) {
        fetched.outcome = Outcome::Short;
        fetched.message = tr("%1: получено %2 из %3 байт; продолжится в следующий раз")
                              .arg(url.toDisplayString())
                              .arg(have)
                              .arg(size);
    }
    delete reply;
    return fetched;
}
