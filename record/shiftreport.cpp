#include "shiftreport.h"

#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>

namespace {

// The lines of the period that end a write to a module, as the record's views take them.
constexpr const char* ends
    = " FROM operations"
      " WHERE time >= CAST(? AS timestamptz) AND time < CAST(? AS timestamptz)"
      "  AND (COALESCE(?, '') = '' OR station = ?)"
      "  AND operation IN ('settings-save', 'restore', 'firmware-write')"
      "  AND result IN ('ok', 'failed', 'interrupted', 'unconfirmed')";
constexpr const char* touched = " AND NOT COALESCE((details ->> 'refused')::boolean, false)";

QString iso(const QDateTime& time)
{
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QVariantList bounds(const ShiftReport::Period& period)
{
    return { iso(period.from), iso(period.to), period.station, period.station };
}

QString statement(const char* head, const char* tail = "")
{
    return QLatin1String(head).arg(QLatin1String(ends)) + QLatin1String(tail);
}

} // namespace

int ShiftReport::Figures::firstPass() const
{
    int sum = 0;
    for (const Yield& yield : yields)
        sum += yield.firstPass;
    return sum;
}

int ShiftReport::Figures::yieldModules() const
{
    int sum = 0;
    for (const Yield& yield : yields)
        sum += yield.modules;
    return sum;
}

bool ShiftReport::readHeadline(RecordDatabase& database, Figures* figures, QString* error)
{
    return database.select(
        statement("SELECT count(DISTINCT serial), count(*),"
                  " count(*) FILTER (WHERE result IN ('failed', 'interrupted')),"
                  " count(DISTINCT station) %1",
            touched),
        bounds(figures->period),
        [figures](const QSqlQuery& q) {
            figures->modules = q.value(0).toInt();
            figures->writes = q.value(1).toInt();
            figures->failed = q.value(2).toInt();
            figures->stations = q.value(3).toInt();
        },
        error);
}

bool ShiftReport::readHours(RecordDatabase& database, Figures* figures, QString* error)
{
    return database.select(
        statement("SELECT station, date_trunc('hour', time),"
                  " count(*) FILTER (WHERE result = 'ok'),"
                  " count(*) FILTER (WHERE result IN ('failed', 'interrupted')),"
                  " count(*) FILTER (WHERE result = 'unconfirmed') %1",
            touched)
            + QStringLiteral(" GROUP BY 1, 2 ORDER BY 2, 1"),
        bounds(figures->period),
        [figures](const QSqlQuery& q) {
            figures->hours << Hour { q.value(0).toString(), q.value(1).toDateTime(),
                q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt() };
        },
        error);
}

// A module's first write of the period at a station: did it take?
bool ShiftReport::readYields(RecordDatabase& database, Figures* figures, QString* error)
{
    return database.select(
        statement("SELECT station, count(*), count(*) FILTER (WHERE took) FROM"
                  " (SELECT DISTINCT ON (station, serial) station, result = 'ok' AS took %1",
            " AND serial IS NOT NULL AND NOT COALESCE((details ->> 'refused')::boolean, false)"
            " ORDER BY station, serial, time, received) AS first GROUP BY 1 ORDER BY 1"),
        bounds(figures->period),
        [figures](const QSqlQuery& q) {
            figures->yields << Yield { q.value(0).toString(), q.value(1).toInt(),
                q.value(2).toInt() };
        },
        error);
}

bool ShiftReport::readFailures(RecordDatabase& database, Figures* figures, QString* error)
{
    return database.select(
        statement("SELECT CASE WHEN COALESCE((details ->> 'refused')::boolean, false)"
                  " THEN 'refused' ELSE result END, operation, station, count(*),"
                  " array_to_string(array_agg(DISTINCT serial ORDER BY serial)"
                  "  FILTER (WHERE serial IS NOT NULL), ' ') %1",
            " AND result IN ('failed', 'interrupted') GROUP BY 1, 2, 3 ORDER BY 4 DESC, 1, 2, 3"),
        bounds(figures->period),
        [figures](const QSqlQuery& q) {
            figures->failures << Failure { q.value(0).toString(), q.value(1).toString(),
                q.value(2).toString(), q.value(3).toInt(),
                q.value(4).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts) };
        },
        error);
}

// A firmware write that took: at its end, or confirmed by a later read of the period.
bool ShiftReport::readFirmware(RecordDatabase& database, Figures* figures, QString* error)
{
    return database.select(
        QStringLiteral("SELECT COALESCE(identifier, ''), firmware_after, count(DISTINCT serial),"
                       " count(*) FROM operations"
                       " WHERE time >= CAST(? AS timestamptz) AND time < CAST(? AS timestamptz)"
                       "  AND (COALESCE(?, '') = '' OR station = ?) AND operation = 'firmware-write'"
                       "  AND result IN ('ok', 'confirmed') AND firmware_after IS NOT NULL"
                       " GROUP BY 1, 2 ORDER BY 1, 2"),
        bounds(figures->period),
        [figures](const QSqlQuery& q) {
            figures->firmware << Firmware { q.value(0).toString(), q.value(1).toString(),
                q.value(2).toInt(), q.value(3).toInt() };
        },
        error);
}

// From a write's start to the end its last line tells; lines of older versions do not tell it.
bool ShiftReport::readTimes(RecordDatabase& database, Figures* figures, QString* error)
{
    return database.select(
        statement("SELECT station, count(*),"
                  " percentile_cont(0.5) WITHIN GROUP (ORDER BY seconds),"
                  " percentile_cont(0.95) WITHIN GROUP (ORDER BY seconds) FROM"
                  " (SELECT station, extract(epoch FROM (details ->> 'ended')::timestamptz - time)"
                  "  ::double precision AS seconds %1",
            " AND NOT COALESCE((details ->> 'refused')::boolean, false)"
            " AND details ->> 'ended' IS NOT NULL) AS w GROUP BY 1 ORDER BY 1"),
        bounds(figures->period),
        [figures](const QSqlQuery& q) {
            figures->times << Times { q.value(0).toString(), q.value(1).toInt(),
                q.value(2).toDouble(), q.value(3).toDouble() };
        },
        error);
}

std::optional<ShiftReport::Figures> ShiftReport::read(
    RecordDatabase& database, const Period& period, QString* error)
{
    Figures figures;
    figures.period = period;
    // Hours and days as this machine counts them, whatever the server's zone.
    const bool ok
        = database.select(
              QStringLiteral("SELECT set_config('TimeZone', ?, false)"),
              { QString::fromUtf8(QTimeZone::systemTimeZoneId()) }, [](const QSqlQuery&) {}, error)
        && readHeadline(database, &figures, error) && readHours(database, &figures, error)
        && readYields(database, &figures, error) && readFailures(database, &figures, error)
        && readFirmware(database, &figures, error) && readTimes(database, &figures, error);
    if (!ok)
        return std::nullopt;
    return figures;
}
