/*
 * Keeps one named Qt SQL connection per object to the PostgreSQL record of journal operations.
 * open() connects lazily and checks or migrates the schema; any query failure closes the
 * connection, so the next call reconnects. store() writes rows through insertAll() in one
 * transaction: first as multi-row INSERTs, then, if a row was refused for its content, again one
 * row per savepoint so only that row is dropped. page(), rowCount() and select() open for reading
 * and answer with nothing when the tables are not there yet. The ready, loggedIn, tables and
 * opened flags carry state from open() and checkSchema() to the later calls.
 */
#include "recorddatabase.h"

#include "connectionstring.h"
#include "recordschema.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString driverName = QStringLiteral("QPSQL");

// An empty string becomes a typed null, so the column gets SQL NULL rather than an empty text.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// Qt keeps connections in a process-wide registry by name, so each object needs its own name. The
// atomic counter gives suffixes 0, 1, 2… even when objects are made on several threads.
QString newConnectionName()
{
    static QAtomicInteger<int> count;
    return QStringLiteral("tarsvind-record-%1").arg(count.fetchAndAddRelaxed(1));
}

QString failure(const QSqlError& error)
{
    // The driver's text says what libpq said ("password authentication failed", "could not
    // connect"), on one line.
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.simplified();
}

// The server refused the row for what it holds (a data exception, a constraint, a value too
// large), not for being down, slow or locked: sending it again would be refused again.
bool refusedForContent(const QSqlError& error)
{
    // nativeErrorCode holds the five-character SQLSTATE, and only its class is compared. So 22P02
    // (invalid text representation) counts as content, while 08006 (connection failure) or 40P01
    // (deadlock) does not.
    const QString state = error.nativeErrorCode();
    return state.startsWith(QLatin1String("22")) || state.startsWith(QLatin1String("23"))
        || state.startsWith(QLatin1String("54"));
}

// Runs an unprepared statement; on failure the driver's reason goes to `error`.
bool run(QSqlQuery& query, const QString& statement, QString* error)
{
    if (query.exec(statement))
        return true;
    *error = failure(query.lastError());
    return false;
}

// Named apart from the columns: ORDER BY would take an output column of the same name, the text.
constexpr const char* columns
    = "details::text, station, id, time::text AS time_text, received::text AS received_text";

// Each row binds 15 values, so a full statement binds 1500. A batch of 250 rows goes as 100, 100
// and 50.
constexpr int rowsPerStatement = 100;

// INSERT of `rows` rows; a row whose id is there already is left as it is.
QString insertStatement(int rows)
{
    // Placeholder order must match the column list below and valuesOf(). Time and details are
    // bound as text and cast on the server.
    const QString row = QStringLiteral("(?, ?, ?, CAST(? AS timestamptz), ?, ?, ?, ?, ?, ?, ?, ?, "
                                       "?, ?, CAST(? AS jsonb))");
    QStringList values;
    for (int k = 0; k < rows; ++k)
        values << row;
    // With DO NOTHING, numRowsAffected counts only new rows, which insertAll() uses to split
    // `stored` from `already`.
    return QStringLiteral(
               "INSERT INTO operations (id, write_id, station, time, operation, result,"
               " identifier, serial, file_name, file_sha256, firmware_before, firmware_after, car,"
               " backup_sha256, details) VALUES ")
        + values.join(QStringLiteral(", ")) + QStringLiteral(" ON CONFLICT (id) DO NOTHING");
}

QVariantList valuesOf(const OperationRow& row)
{
    // Converting to a fixed offset makes the ISO text carry an explicit UTC offset, so the
    // server's timestamptz cast does not depend on its own time zone. Car is a typed int null when
    // absent.
    return { row.id, textOrNull(row.writeId), row.station,
        row.time.toOffsetFromUtc(row.time.offsetFromUtc()).toString(Qt::ISODateWithMs),
        row.operation, row.result, textOrNull(row.identifier), textOrNull(row.serial),
        textOrNull(row.fileName), textOrNull(row.fileSha256), textOrNull(row.firmwareBefore),
        textOrNull(row.firmwareAfter),
        row.car ? QVariant(*row.car) : QVariant(QMetaType::fromType<int>()),
        textOrNull(row.backupSha256), QString::fromUtf8(row.details) };
}

// Positions follow `columns`: details, station, id, time text, received text. Time and received
// stay text so page() can bind them back unchanged as the next page's starting point.
RecordDatabase::Line lineOf(const QSqlQuery& query)
{
    return { query.value(0).toString().toUtf8(), query.value(1).toString(),
        query.value(2).toString(), query.value(3).toString(), query.value(4).toString() };
}

} // namespace

RecordDatabase::RecordDatabase(const QString& url)
    : connectionName(newConnectionName())
    , url(url)
{
}

// Removing the name from Qt's registry keeps a later object from finding a stale connection under
// it.
RecordDatabase::~RecordDatabase()
{
    close();
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
}

bool RecordDatabase::driverAvailable() { return QSqlDatabase::isDriverAvailable(driverName); }

bool RecordDatabase::open(Access access, QString* error)
{
    // A Write open also serves later reads, but a Read open does not serve a write: its
    // checkSchema() never tried to migrate.
    if (ready && (access == Access::Read || opened == Access::Write)
        && QSqlDatabase::database(connectionName, false).isOpen())
        return true;
    // Flags are cleared first, so any early return leaves connected() and the reuse test false.
    ready = false;
    loggedIn = false;
    const QString options = ConnectionString::options(url, error);
    if (options.isEmpty())
        return false;
    // Reuses the registered connection after a close() instead of adding a second one under the
    // same name.
    QSqlDatabase database = QSqlDatabase::contains(connectionName)
        ? QSqlDatabase::database(connectionName, false)
        : QSqlDatabase::addDatabase(driverName, connectionName);
    if (!database.isValid()) {
        *error = failure(database.lastError());
        return false;
    }
    // A connection left open is not reconnected. A Read-to-Write upgrade keeps the session and
    // only reruns checkSchema().
    if (!database.isOpen()) {
        database.setConnectOptions(options);
        if (!database.open()) {
            *error = failure(database.lastError());
            return false;
        }
    }
    // Set before the schema check, so connected() tells a login that worked apart from a schema
    // problem.
    loggedIn = true;
    ready = checkSchema(access, error);
    opened = access;
    // Closing on a schema failure makes the next open() start afresh.
    if (!ready)
        database.close();
    return ready;
}

// A reader takes the database as it finds it; a writer brings a schema that is behind up to
// date when its role may, and writes to one of an older version when it may not (the columns a
// line needs are there from the first).
bool RecordDatabase::checkSchema(Access access, QString* error)
{
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    QSqlQuery query(database);
    // to_regclass gives NULL for a table that does not exist, so this is false on an empty
    // database and `current` stays 0.
    if (!run(query, QStringLiteral("SELECT to_regclass('schema_version') IS NOT NULL"), error)
        || !query.next())
        return false;
    int current = 0;
    if (query.value(0).toBool()) {
        if (!run(query, QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM schema_version"),
                error)
            || !query.next())
            return false;
        current = query.value(0).toInt();
    }
    if (current > RecordSchema::version()) {
        // Said without trying to migrate: a reader may not, and there is nothing to do.
        *error = QCoreApplication::translate(
            "RecordSchema", "база данных версии %1 новее этой программы (%2): обновите программу")
                     .arg(current)
                     .arg(RecordSchema::version());
        return false;
    }
    // Recorded even for readers, so page(), rowCount() and select() can answer "nothing" instead
    // of failing on a missing table.
    tables = current > 0;
    if (access == Access::Read || current == RecordSchema::version())
        return true;
    QString why;
    if (RecordSchema::migrate(database, &why)) {
        tables = true;
        return true;
    }
    // 42501 is PostgreSQL's insufficient_privilege. A role that may not migrate still writes into
    // an older existing schema, but with no schema at all (current 0) the open fails.
    if (current > 0 && why.contains(QLatin1String("42501")))
        return true;
    *error = why;
    return false;
}

void RecordDatabase::close()
{
    // Clearing `ready` forces the next open() to recheck the connection and schema.
    ready = false;
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::database(connectionName, false).close();
}

// The caller must have begun a transaction, as store() does; every path here ends it with a commit
// or a rollback.
bool RecordDatabase::insertAll(
    const QList<OperationRow>& rows, bool guarded, Stored* stored, QString* error, bool* content)
{
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    QSqlQuery query(database);
    QSqlQuery savepoint(database);
    // Each failure rolls back while the statements are still there: freeing them in a
    // transaction that failed would fail too.
    const auto fail = [&](const QSqlError& why) {
        *error = failure(why);
        *content = refusedForContent(why);
        database.rollback();
        return false;
    };
    // Many rows to a statement, as few round trips as a batch can take; one row each when a row
    // may have to be left out.
    const int perStatement = guarded ? 1 : rowsPerStatement;
    int prepared = 0;
    for (int first = 0; first < rows.size(); first += perStatement) {
        const int count = int(qMin<qsizetype>(perStatement, rows.size() - first));
        // Prepares only when the row count changes. For 250 unguarded rows, the 100-row statement
        // is prepared once and reused, then the 50-row one is prepared.
        if (count != prepared && !query.prepare(insertStatement(count)))
            return fail(query.lastError());
        prepared = count;
        // One running index across the statement's rows: the third row's values start at 30.
        int at = 0;
        for (int index = first; index < first + count; ++index) {
            for (const QVariant& value : valuesOf(rows[index]))
                query.bindValue(at++, value);
        }
        if (guarded && !savepoint.exec(QStringLiteral("SAVEPOINT line")))
            return fail(savepoint.lastError());
        if (query.exec()) {
            // numRowsAffected may be -1 when unknown, which is clamped to 0. If 100 rows go and 3
            // ids exist, that is 97 stored and 3 already.
            const int affected = qMax(0, query.numRowsAffected());
            stored->stored += affected;
            stored->already += count - affected;
            continue;
        }
        // Even when guarded, a failure not caused by content (a lost connection, a lock) ends the
        // whole batch.
        if (!guarded || !refusedForContent(query.lastError()))
            return fail(query.lastError());
        // When guarded each statement holds one row, so `first` is that row's index.
        stored->refused << qMakePair(first, failure(query.lastError()));
        // Rolling back to the savepoint clears the transaction's failed state so the following
        // rows can still go.
        if (!savepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT line")))
            return fail(savepoint.lastError());
    }
    if (!database.commit())
        return fail(database.lastError());
    return true;
}

bool RecordDatabase::store(const QList<OperationRow>& rows, Stored* stored, QString* error)
{
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    // Most batches go whole; one that holds a line the server refuses goes again line by line,
    // each in a savepoint, so that line alone is left out.
    for (const bool guarded : { false, true }) {
        // A fresh count per pass, so rows counted in a failed first pass are not added twice.
        Stored attempt;
        bool content = false;
        if (!database.transaction()) {
            *error = failure(database.lastError());
            return false;
        }
        if (insertAll(rows, guarded, &attempt, error, &content)) {
            *stored = attempt;
            return true;
        }
        // `error` is already set by insertAll(). Only a first, unguarded pass that failed for
        // content goes around again.
        if (guarded || !content)
            return false;
    }
    return false;
}

std::optional<QList<RecordDatabase::Line>> RecordDatabase::page(const Page& page, QString* error)
{
    if (!open(Access::Read, error))
        return std::nullopt;
    // No tables yet is an empty page, not an error.
    if (!tables)
        return QList<Line>();
    QStringList where { QStringLiteral("result <> 'progress'") };
    QVariantList values;
    if (!page.serial.isEmpty()) {
        where << QStringLiteral("serial = ?");
        values << page.serial;
    }
    if (page.since.isValid()) {
        where << QStringLiteral("time >= CAST(? AS timestamptz)");
        values
            << page.since.toOffsetFromUtc(page.since.offsetFromUtc()).toString(Qt::ISODateWithMs);
    }
    if (!page.operations.isEmpty()) {
        QStringList marks;
        for (const QString& operation : page.operations) {
            marks << QStringLiteral("?");
            values << operation;
        }
        where << QStringLiteral("operation IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    const QString order = page.newestFirst ? QStringLiteral(" DESC") : QString();
    // Keyset paging: the row comparison resumes strictly after the last line of the previous page,
    // below it when newest first. Ties on time and received are broken by id.
    if (page.after) {
        where << QStringLiteral("(time, received, id) %1 (CAST(? AS timestamptz),"
                                " CAST(? AS timestamptz), ?)")
                     .arg(page.newestFirst ? QLatin1Char('<') : QLatin1Char('>'));
        values << page.after->time << page.after->received << page.after->id;
    }
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM operations WHERE %2 ORDER BY time%3,"
                                 " received%3, id%3 LIMIT %4")
                      .arg(QLatin1String(columns), where.join(QStringLiteral(" AND ")), order)
                      .arg(page.limit));
    for (int k = 0; k < values.size(); ++k)
        query.bindValue(k, values[k]);
    if (!query.exec()) {
        *error = failure(query.lastError());
        // Any query failure closes the connection so the next call reconnects and rechecks.
        close();
        return std::nullopt;
    }
    QList<Line> lines;
    while (query.next())
        lines << lineOf(query);
    return lines;
}

std::optional<QList<RecordDatabase::Line>> RecordDatabase::lastProgress(
    const QStringList& writeIds, QString* error)
{
    // No write ids means no query and no connection.
    if (writeIds.isEmpty())
        return QList<Line>();
    if (!open(Access::Read, error))
        return std::nullopt;
    QStringList marks;
    for (int k = 0; k < writeIds.size(); ++k)
        marks << QStringLiteral("?");
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    query.setForwardOnly(true);
    // DISTINCT ON keeps the first row of each write_id in the ORDER BY, so the newest progress
    // line of each write.
    query.prepare(QStringLiteral("SELECT DISTINCT ON (write_id) %1 FROM operations WHERE result ="
                                 " 'progress' AND write_id IN (%2) ORDER BY write_id, time DESC,"
                                 " received DESC")
                      .arg(QLatin1String(columns), marks.join(QLatin1Char(','))));
    for (int k = 0; k < writeIds.size(); ++k)
        query.bindValue(k, writeIds[k]);
    if (!query.exec()) {
        *error = failure(query.lastError());
        close();
        return std::nullopt;
    }
    QList<Line> lines;
    while (query.next())
        lines << lineOf(query);
    return lines;
}

std::optional<qint64> RecordDatabase::rowCount(QString* error)
{
    if (!open(Access::Read, error))
        return std::nullopt;
    // No tables yet counts as zero rows.
    if (!tables)
        return 0;
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    if (!query.exec(QStringLiteral("SELECT count(*) FROM operations")) || !query.next()) {
        *error = failure(query.lastError());
        close();
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

bool RecordDatabase::select(const QString& statement, const QVariantList& values,
    const std::function<void(const QSqlQuery&)>& row, QString* error)
{
    if (!open(Access::Read, error))
        return false;
    // Without tables, `row` is never called and the call still succeeds.
    if (!tables)
        return true;
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        *error = failure(query.lastError());
        close();
        return false;
    }
    // Values bind positionally, so they must follow the placeholders' order in `statement`.
    for (int k = 0; k < values.size(); ++k)
        query.bindValue(k, values[k]);
    if (!query.exec()) {
        *error = failure(query.lastError());
        close();
        return false;
    }
    while (query.next())
        row(query);
    return true;
}
