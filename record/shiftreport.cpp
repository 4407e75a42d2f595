/*
 * Works out a shift's figures in one round trip. read sets the session time zone, then runs a
 * single statement whose parameters are the period's bounds and a station filter, and gets back
 * one JSON object with one array per section. take unpacks that object into Figures, and firstPass
 * and yieldModules add up the per-station yields.
 */
#include "shiftreport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>

namespace {

// The period's lines that end a write to a module (and those that confirm one later), read
// once: every figure is counted from them in the same statement, as the record's views count.
constexpr const char* figuresStatement = R"(
WITH e AS MATERIALIZED (
  SELECT station, time, received, operation, result, serial, identifier, firmware_after,
         COALESCE((details ->> 'refused')::boolean, false) AS refused,
         extract(epoch FROM (details ->> 'ended')::timestamptz - time)::double precision AS seconds
  FROM operations
  WHERE time >= CAST(? AS timestamptz) AND time < CAST(? AS timestamptz)
    AND (COALESCE(?, '') = '' OR station = ?)
    AND operation IN ('settings-save', 'restore', 'firmware-write')
    AND result IN ('ok', 'failed', 'interrupted', 'unconfirmed', 'confirmed')),
w AS (SELECT * FROM e WHERE result <> 'confirmed' AND NOT refused)
SELECT json_build_object(
 'headline', (SELECT json_build_array(count(DISTINCT serial), count(*),
                count(*) FILTER (WHERE result IN ('failed', 'interrupted')),
                count(DISTINCT station)) FROM w),
 'hours', (SELECT json_agg(json_build_array(station, hour, ok, failed, unconfirmed)
                           ORDER BY hour, station)
           FROM (SELECT station, date_trunc('hour', time) AS hour,
                        count(*) FILTER (WHERE result = 'ok') AS ok,
                        count(*) FILTER (WHERE result IN ('failed', 'interrupted')) AS failed,
                        count(*) FILTER (WHERE result = 'unconfirmed') AS unconfirmed
                 FROM w GROUP BY 1, 2) AS h),
 'yields', (SELECT json_agg(json_build_array(station, modules, first_pass) ORDER BY station)
            FROM (SELECT station, count(*) AS modules, count(*) FILTER (WHERE took) AS first_pass
                  FROM (SELECT DISTINCT ON (station, serial) station, result = 'ok' AS took
                        FROM w WHERE serial IS NOT NULL
                        ORDER BY station, serial, time, received) AS f
                  GROUP BY 1) AS y),
 'failures', (SELECT json_agg(json_build_array(kind, operation, station, failures, serials)
                              ORDER BY failures DESC, kind, operation, station)
              FROM (SELECT CASE WHEN refused THEN 'refused' ELSE result END AS kind, operation,
                           station, count(*) AS failures,
                           array_agg(DISTINCT serial ORDER BY serial)
                             FILTER (WHERE serial IS NOT NULL) AS serials
                    FROM e WHERE result IN ('failed', 'interrupted') GROUP BY 1, 2, 3) AS k),
 'firmware', (SELECT json_agg(json_build_array(identifier, firmware_after, modules, writes)
                              ORDER BY identifier, firmware_after)
              FROM (SELECT COALESCE(identifier, '') AS identifier, firmware_after,
                           count(DISTINCT serial) AS modules, count(*) AS writes
                    FROM e WHERE operation = 'firmware-write' AND result IN ('ok', 'confirmed')
                      AND firmware_after IS NOT NULL GROUP BY 1, 2) AS v),
 'times', (SELECT json_agg(json_build_array(station, writes, median, p95) ORDER BY station)
           FROM (SELECT station, count(*) AS writes,
                        percentile_cont(0.5) WITHIN GROUP (ORDER BY seconds) AS median,
                        percentile_cont(0.95) WITHIN GROUP (ORDER BY seconds) AS p95
                 FROM w WHERE seconds IS NOT NULL GROUP BY 1) AS t))
)";

// Rewrites the time at its own fixed offset from UTC, so the text states that offset and the
// server reads the same instant whatever its zone.
QString iso(const QDateTime& time)
{
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// A null, which array_agg gives when every serial was null, yields an empty list.
QStringList textsOf(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& text : value.toArray())
        texts << text.toString();
    return texts;
}

} // namespace

// Summed over stations, firstPass divided by yieldModules gives the overall yield: 8 of 10 at one
// station and 5 of 5 at another make 13 of 15.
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

// Each section is read by position, in the order the statement builds its arrays. A section with
// no rows comes from json_agg as null, and toArray turns that into no rows here.
void ShiftReport::take(const QJsonObject& read, Figures* figures)
{
    const QJsonArray headline = read.value("headline").toArray();
    // The headline holds distinct modules, writes, failed writes and stations, counted over writes
    // that were neither refused nor later confirmations; an empty period gives zeros.
    figures->modules = headline.at(0).toInt();
    figures->writes = headline.at(1).toInt();
    figures->failed = headline.at(2).toInt();
    figures->stations = headline.at(3).toInt();
    for (const QJsonValue& value : read.value("hours").toArray()) {
        const QJsonArray row = value.toArray();
        figures->hours << Hour { row.at(0).toString(),
            QDateTime::fromString(row.at(1).toString(), Qt::ISODate), row.at(2).toInt(),
            row.at(3).toInt(), row.at(4).toInt() };
    }
    // Each yield takes the first write end per module and station within the period, by time and
    // then by received; the module counts as taken if that line is ok.
    for (const QJsonValue& value : read.value("yields").toArray()) {
        const QJsonArray row = value.toArray();
        figures->yields << Yield { row.at(0).toString(), row.at(1).toInt(), row.at(2).toInt() };
    }
    // Failures are counted from all write ends, refused ones included under the kind refused, so
    // they can exceed the headline's failed count.
    for (const QJsonValue& value : read.value("failures").toArray()) {
        const QJsonArray row = value.toArray();
        figures->failures << Failure { row.at(0).toString(), row.at(1).toString(),
            row.at(2).toString(), row.at(3).toInt(), textsOf(row.at(4)) };
    }
    // Firmware counts successful firmware writes, including later confirmations, which the other
    // sections leave out.
    for (const QJsonValue& value : read.value("firmware").toArray()) {
        const QJsonArray row = value.toArray();
        figures->firmware << Firmware { row.at(0).toString(), row.at(1).toString(),
            row.at(2).toInt(), row.at(3).toInt() };
    }
    // Times use only lines that record when the write ended; the median and the 95th percentile
    // are in seconds.
    for (const QJsonValue& value : read.value("times").toArray()) {
        const QJsonArray row = value.toArray();
        figures->times << Times { row.at(0).toString(), row.at(1).toInt(), row.at(2).toDouble(),
            row.at(3).toDouble() };
    }
}

// The statement's placeholders are, in order, the period's start (inclusive), its end (exclusive)
// and the station twice; an empty or null station counts every station.
std::optional<ShiftReport::Figures> ShiftReport::read(
    RecordDatabase& database, const Period& period, QString* error)
{
    Figures figures;
    figures.period = period;
    // set_config with false sets the zone for the whole session, not just one transaction, so it
    // still holds on this connection after read returns.
    QByteArray answer;
    // Hours and days as this machine counts them, whatever the server's zone.
    const bool ok
        = database.select(
              QStringLiteral("SELECT set_config('TimeZone', ?, false)"),
              { QString::fromUtf8(QTimeZone::systemTimeZoneId()) }, [](const QSqlQuery&) {}, error)
        && database.select(
            QLatin1String(figuresStatement),
            { iso(period.from), iso(period.to), period.station, period.station },
            [&answer](const QSqlQuery& q) { answer = q.value(0).toString().toUtf8(); }, error);
    if (!ok)
        return std::nullopt;
    // An empty or unparsable answer gives an empty object, so the figures come out as zeros and
    // empty lists instead of an error.
    take(QJsonDocument::fromJson(answer).object(), &figures);
    return figures;
}
