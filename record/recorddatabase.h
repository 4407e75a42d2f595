#pragma once

#include "operationrow.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlQuery;

#include <functional>
#include <optional>

// A connection to the record's database, of the thread that makes it (as every Qt database
// connection is): opened when first needed and closed again after a failure so that the next try
// starts afresh. A reader needs SELECT alone: the schema is made or brought up to date only by a
// writer, and only when it is behind.
class RecordDatabase {
public:
    enum class Access { Read, Write };
    struct Line {
        QByteArray details; // the journal line as it was written
        QString station;
        QString id;
        QString time; // with `received` and `id`, where the next page goes on
        QString received;
    };
    // Which lines a page holds: of one module, since a time, of some operations, never the
    // progress lines of a write (asked for apart), at most `limit`, after `after`.
    struct Page {
        QString serial;
        QDateTime since;
        QStringList operations; // empty: all
        bool newestFirst = false;
        int limit = 500;
        std::optional<Line> after;
    };
    // What one store did with its rows.
    struct Stored {
        qint64 stored = 0; // new in the record
        qint64 already = 0; // there before, by their id
        QList<QPair<int, QString>> refused; // a row's index and the server's reason
    };

    explicit RecordDatabase(const QString& url);
    ~RecordDatabase();
    RecordDatabase(const RecordDatabase&) = delete;
    RecordDatabase& operator=(const RecordDatabase&) = delete;

    // Whether Qt's PostgreSQL driver is installed (Debian: libqt6sql6-psql).
    static bool driverAvailable();

    // False with the reason in `error`: a wrong connection string, a server that is down or
    // refuses, a database of a later version, a schema this role may not make.
    bool open(Access access, QString* error);
    // Whether the last open() reached the server and logged in, whatever came after.
    bool connected() const { return loggedIn; }
    // Whether the database has the record's tables (a reader may find none yet).
    bool hasTables() const { return tables; }
    void close();
    // Stores the rows in one transaction; a row whose id is there already is left as it is, and
    // a row the server refuses for its content is left out with the reason, the others stored.
    bool store(const QList<OperationRow>& rows, Stored* stored, QString* error);
    std::optional<QList<Line>> page(const Page& page, QString* error);
    // The last progress line of each write, for writes cut off before their end.
    std::optional<QList<Line>> lastProgress(const QStringList& writeIds, QString* error);
    // How many rows the record holds, of every station (for `record status`).
    std::optional<qint64> rowCount(QString* error);
    // A question of its own (the shift report's), `values` bound in order; `row` is called for
    // each row of the answer. An empty answer when the database has no tables yet.
    bool select(const QString& statement, const QVariantList& values,
        const std::function<void(const QSqlQuery&)>& row, QString* error);

private:
    bool checkSchema(Access access, QString* error);
    // False at the first row that fails (`content`: for what it holds) unless `guarded`: then
    // each row goes in a savepoint and a row refused for its content is left out.
    bool insertAll(const QList<OperationRow>& rows, bool guarded, Stored* stored, QString* error,
        bool* content);

    QString connectionName;
    QString url;
    Access opened = Access::Read;
    bool ready = false;
    bool loggedIn = false;
    bool tables = false;
};
