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

// The end of each write to a module: the line that says how it went. A later "confirmed" line
// belongs to a write already counted, and a refused write never touched the module.
constexpr const char* writeEnds
    = " FROM operations"
      " WHERE operation IN ('settings-save', 'restore', 'firmware-write')"
      "  AND result IN ('ok', 'failed', 'interrupted', 'unconfirmed')";

QString refused() { return QStringLiteral("COALESCE((details ->> 'refused')::boolean, false)"); }

// The shift report's figures, as views a site's dashboards read with SELECT alone. Hours and
// days are those of the reading session's time zone.
QStringList shiftViews()
{
    const QString ends = QLatin1String(writeEnds);
    return {
        QStringLiteral("CREATE VIEW written_per_hour AS"
                       " SELECT station, date_trunc('hour', time) AS hour,"
                       "  count(*) FILTER (WHERE result = 'ok') AS ok,"
                       "  count(*) FILTER (WHERE result IN ('failed', 'interrupted')) AS failed,"
                       "  count(*) FILTER (WHERE result = 'unconfirmed') AS unconfirmed,"
                       "  count(DISTINCT serial) AS modules"
                       "%1 AND NOT %2 GROUP BY 1, 2")
            .arg(ends, refused()),
        // Whether a module's first write of the day at a station took.
        QStringLiteral("CREATE VIEW first_pass_yield AS"
                       " SELECT station, day, count(*) AS modules,"
                       "  count(*) FILTER (WHERE took) AS first_pass,"
                       "  round(count(*) FILTER (WHERE took)::numeric / count(*), 4) AS yield"
                       " FROM (SELECT DISTINCT ON (station, date_trunc('day', time), serial)"
                       "  station, date_trunc('day', time) AS day, result = 'ok' AS took"
                       "  %1 AND NOT %2 AND serial IS NOT NULL"
                       "  ORDER BY station, date_trunc('day', time), serial, time, received) AS f"
                       " GROUP BY station, day")
            .arg(ends, refused()),
        QStringLiteral("CREATE VIEW failures_by_kind AS"
                       " SELECT station, date_trunc('hour', time) AS hour, operation,"
                       "  CASE WHEN %2 THEN 'refused' ELSE result END AS kind,"
                       "  count(*) AS failures,"
                       "  array_agg(DISTINCT serial ORDER BY serial)"
                       "   FILTER (WHERE serial IS NOT NULL) AS serials"
                       "%1 AND result IN ('failed', 'interrupted') GROUP BY 1, 2, 3, 4")
            .arg(ends, refused()),
        // A firmware write that took: at its end, or confirmed by a later read.
        QStringLiteral("CREATE VIEW firmware_per_day AS"
                       " SELECT identifier, date_trunc('day', time) AS day,"
                       "  firmware_after AS firmware, count(DISTINCT serial) AS modules,"
                       "  count(*) AS writes"
                       " FROM operations WHERE operation = 'firmware-write'"
                       "  AND result IN ('ok', 'confirmed') AND firmware_after IS NOT NULL"
                       " GROUP BY 1, 2, 3"),
        // From a write's start to its end, as its last line tells ("ended"); lines of older
        // versions, which do not tell it, are left out.
        QStringLiteral("CREATE VIEW write_times AS"
                       " SELECT station, operation, count(*) AS writes,"
                       "  percentile_cont(0.5) WITHIN GROUP (ORDER BY seconds) AS median_s,"
                       "  percentile_cont(0.95) WITHIN GROUP (ORDER BY seconds) AS p95_s"
                       " FROM (SELECT station, operation, extract(epoch FROM"
                       "  (details ->> 'ended')::timestamptz - time)::double precision AS seconds"
                       "  %1 AND NOT %2 AND details ->> 'ended' IS NOT NULL) AS w"
                       " GROUP BY station, operation")
            .arg(ends, refused()),
    };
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
        shiftViews(),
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
