#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Plain HTTP(S) GETs of a feed's files, each bounded: a connection or transfer idle for too long
// is given up, the whole fetch ends at its deadline, at most five redirects are followed and
// never from https to http, and no more bytes are taken than the caller expects. HTTPS always
// verifies the server, against the system's certificate authorities or a private one alone.
// Proxies come from the environment. Runs a local event loop: call from any thread with none of
// its own work pending.
class FeedHttp {
public:
    enum class Outcome {
        Ok,
        Unreachable, // no connection, a TLS failure, a timeout, too many redirects, not 2xx
        TooLarge, // more bytes than allowed came or were announced
        Short, // the connection ended before the expected bytes (a download to resume)
        Cancelled, // the caller's progress callback said stop
    };
    struct Fetched {
        Outcome outcome = Outcome::Unreachable;
        QByteArray bytes; // of get()
        QString message; // what went wrong, in the system's words
        int status = 0; // the HTTP status of the last answer; 0 when none came
        bool ok() const { return outcome == Outcome::Ok; }
    };
    struct Limits {
        int idleMs = 30 * 1000; // connecting, or waiting for the next bytes
        QDeadlineTimer deadline = QDeadlineTimer(10 * 60 * 1000); // the whole fetch
    };
    // Bytes in the file so far, of `total`; false stops the download (kept for a resume).
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // `caCertificates`, when not empty, are the only authorities believed for HTTPS.
    FeedHttp(const QList<QSslCertificate>& caCertificates, const Limits& limits);
    ~FeedHttp();
    FeedHttp(const FeedHttp&) = delete;
    FeedHttp& operator=(const FeedHttp&) = delete;

    // A small file whole, refused beyond `maxBytes`.
    Fetched get(const QUrl& url, qint64 maxBytes);
    // A file of exactly `size` bytes into `partPath`, continued from what it holds already
    // (HTTP ranges; a server that ignores them sends the whole file again, which starts the
    // partial file anew). More bytes than `size` are refused the moment they come.
    Fetched download(
        const QUrl& url, const QString& partPath, qint64 size, const Progress& progress = {});

private:
    QNetworkRequest request(const QUrl& url) const;
    Fetched wait(QNetworkReply* reply, const std::function<bool(const QByteArray&)>& take,
        const std::function<QString()>& refusal);

    std::unique_ptr<QNetworkAccessManager> manager;
    QList<QSslCertificate> authorities;
    Limits limits;
};
