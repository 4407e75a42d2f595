#include "recordschema.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Any number of our own, the same in every program that migrates this database.
constexpr qint64 migrationLock = 0x7461727376696e64; // "tarsvind"

bool run(QSqlQuery& query, const QString& statement, QString* error)
{
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    return false;
}

} // namespace

QList<QStringList> RecordSchema::steps()
{
    return {
        {
            QStringLiteral("CREATE TABLE operations ("
                           " id text PRIMARY KEY,"
                           " write_id text,"
                           " station text NOT NULL,"
                           " time timestamptz NOT NULL,"
                           " operation text NOT NULL,"
                           " result text NOT NULL,"
                           " identifier text,"
                           " serial text,"
                           " file_name text,"
                           " file_sha256 text,"
                           " firmware_before text,"
                           " firmware_after text,"
                           " car integer,"
                           " backup_sha256 text,"
                           " details jsonb NOT NULL,"
                           " received timestamptz NOT NULL DEFAULT now())"),
            // What a module went through, what a station did, what failed: each by time.
            QStringLiteral("CREATE INDEX operations_serial_time ON operations (serial, time)"),
            QStringLiteral("CREATE INDEX operations_station_time ON operations (station, time)"),
            QStringLiteral("CREATE INDEX operations_result_time ON operations (result, time)"),
            // The firmware each module was last seen running after a line that ended well.
            QStringLiteral("CREATE VIEW last_firmware AS"
                           " SELECT DISTINCT ON (serial) serial, identifier,"
                           "  COALESCE(firmware_after, firmware_before) AS firmware,"
                           "  station, time, operation, write_id"
                           " FROM operations"
                           " WHERE serial IS NOT NULL AND result = 'ok'"
                           "  AND COALESCE(firmware_after, firmware_before) IS NOT NULL"
                           " ORDER BY serial, time DESC, received DESC"),
        },
        {
            // The last lines of the record (history --last) and a write's progress, each found
            // without reading the rest.
            QStringLiteral("CREATE INDEX operations_time ON operations (time, received, id)"),
            QStringLiteral("CREATE INDEX operations_write ON operations (write_id)"),
        },
        {
            // Who signed the firmware a line wrote: taken from the line itself, so stations of
            // an older version that cannot migrate go on storing their lines as they did.
            QStringLiteral("ALTER TABLE operations ADD COLUMN file_signer text"
                           " GENERATED ALWAYS AS (details ->> 'firmwareSigner') STORED"),
            // A firmware write whose version the module told only later ended well too.
            QStringLiteral("CREATE OR REPLACE VIEW last_firmware AS"
                           " SELECT DISTINCT ON (serial) serial, identifier,"
                           "  COALESCE(firmware_after, firmware_before) AS firmware,"
                           "  station, time, operation, write_id"
                           " FROM operations"
                           " WHERE serial IS NOT NULL AND result IN ('ok', 'confirmed')"
                           "  AND COALESCE(firmware_after, firmware_before) IS NOT NULL"
                           " ORDER BY serial, time DESC, received DESC"),
        },
    };
}

int RecordSchema::version() { return int(steps().size()); }

bool RecordSchema::migrate(QSqlDatabase& database, QString* error)
{
    if (!database.transaction()) {
        *error = database.lastError().text();
        return false;
    }
    QSqlQuery query(database);
    // The server's notices ("already exists, skipping") would reach stderr through libpq.
    const bool ok = run(query, QStringLiteral("SET LOCAL client_min_messages = warning"), error)
        && run(query, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(migrationLock), error)
        && run(query,
            QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)"),
            error)
        && run(
            query, QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM schema_version"), error);
    if (!ok || !query.next()) {
        database.rollback();
        return false;
    }
    const int current = query.value(0).toInt();
    if (current > version()) {
        database.rollback();
        *error = QCoreApplication::translate(
            "RecordSchema", "база данных версии %1 новее этой программы (%2): обновите программу")
                     .arg(current)
                     .arg(version());
        return false;
    }
    const QList<QStringList> all = steps();
    for (int step = current; step < all.size(); ++step) {
        for (const QString& statement : all[step]) {
            if (!run(query, statement, error)) {
                database.rollback();
                return false;
            }
        }
    }
    if (current < version()
        && !(run(query, QStringLiteral("DELETE FROM schema_version"), error)
            && run(query, QStringLiteral("INSERT INTO schema_version VALUES (%1)").arg(version()),
                error))) {
        database.rollback();
        return false;
    }
    if (!database.commit()) {
        *error = database.lastError().text();
        return false;
    }
    return true;
}
