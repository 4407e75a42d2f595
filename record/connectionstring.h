#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A libpq connection string ("host=db dbname=line user=bench") or URI
// ("postgresql://bench@db/line?sslmode=require") turned into the keyword=value form the Qt
// driver passes on to libpq. A password is refused in either: it belongs in libpq's own
// ~/.pgpass (or $PGPASSFILE), never in our settings file or environment.
class ConnectionString {
public:
    using Pairs = QList<QPair<QString, QString>>;

    // Empty, with the reason in `error`, when the text cannot be understood or carries a
    // password. A connection timeout is added unless the text has its own.
    static QString options(const QString& url, QString* error);
    static Pairs parse(const QString& url, QString* error);

private:
    static Pairs parseUri(const QString& uri, QString* error);
    static Pairs parseKeywords(const QString& text, QString* error);
    static QString quoted(const QString& value);
};
