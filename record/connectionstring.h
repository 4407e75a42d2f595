#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A libpq connection string ("host=db dbname=line user=bench") or URI
// ("postgresql://bench@db/line?sslmode=require") turned into the keyword=value form the Qt
// driver passes on to libpq. A password is refused in either, however it is spelled: it belongs
// in libpq's own ~/.pgpass (or $PGPASSFILE) or a service file, never in our settings file or
// environment, and nothing the program prints shows one.
class ConnectionString {
public:
    using Pairs = QList<QPair<QString, QString>>;

    // What the server may take of each statement, in milliseconds: a lock held by another
    // session or a server that stalls ends the statement there.
    static constexpr int StatementTimeoutMs = 5000;

    // Empty, with the reason in `error`, when the text cannot be understood or carries a
    // password. Bounds are added unless the text sets its own: the time to connect, each
    // statement's, and a peer that vanished from a TCP connection (keepalives and
    // tcp_user_timeout; libpq leaves them aside on a Unix socket).
    static QString options(const QString& url, QString* error);
    static Pairs parse(const QString& url, QString* error);
    // The text as a person may see it: any password and any parameter that smuggles one are
    // left out; empty when the text cannot be understood at all.
    static QString shown(const QString& url);

private:
    static Pairs parseUri(const QString& uri, QString* error);
    static Pairs parseKeywords(const QString& text, QString* error);
    static QString quoted(const QString& value);
    // Why the pair may not go to libpq (a password, a key that is no key, a value carrying
    // another connection string); empty when it may.
    static QString refusal(const QString& key, const QString& value);
    static QString shownUri(const QString& uri);
};
