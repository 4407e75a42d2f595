#include "recorddatabase.h"

#include "connectionstring.h"
#include "recordschema.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString driverName = QStringLiteral("QPSQL");

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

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

} // namespace

RecordDatabase::RecordDatabase(const QString& url)
    : connectionName(newConnectionName())
    , url(url)
{
}

RecordDatabase::~RecordDatabase()
{
    close();
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
}

bool RecordDatabase::driverAvailable() { return QSqlDatabase::isDriverAvailable(driverName); }

bool RecordDatabase::open(QString* error)
{
    if (QSqlDatabase::contains(connectionName)
        && QSqlDatabase::database(connectionName, false).isOpen() && migrated)
        return true;
    const QString options = ConnectionString::options(url, error);
    if (options.isEmpty())
        return false;
    QSqlDatabase database = QSqlDatabase::contains(connectionName)
        ? QSqlDatabase::database(connectionName, false)
        : QSqlDatabase::addDatabase(driverName, connectionName);
    if (!database.isValid()) {
        *error = failure(database.lastError());
        return false;
    }
    database.setConnectOptions(options);
    if (!database.open()) {
        *error = failure(database.lastError());
        return false;
    }
    migrated = RecordSchema::migrate(database, error);
    if (!migrated)
        database.close();
    return migrated;
}

void RecordDatabase::close()
{
    migrated = false;
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::database(connectionName, false).close();
}

bool RecordDatabase::store(const QList<OperationRow>& rows, QString* error)
{
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    if (!database.transaction()) {
        *error = failure(database.lastError());
        return false;
    }
    QSqlQuery query(database);
    query.prepare(QStringLiteral(
        "INSERT INTO operations (id, write_id, station, time, operation, result, identifier,"
        " serial, file_name, file_sha256, firmware_before, firmware_after, car, backup_sha256,"
        " details) VALUES (?, ?, ?, CAST(? AS timestamptz), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " CAST(? AS jsonb)) ON CONFLICT (id) DO NOTHING"));
    for (const OperationRow& row : rows) {
        const QVariantList values { row.id, textOrNull(row.writeId), row.station,
            row.time.toOffsetFromUtc(row.time.offsetFromUtc()).toString(Qt::ISODateWithMs),
            row.operation, row.result, textOrNull(row.identifier), textOrNull(row.serial),
            textOrNull(row.fileName), textOrNull(row.fileSha256), textOrNull(row.firmwareBefore),
            textOrNull(row.firmwareAfter),
            row.car ? QVariant(*row.car) : QVariant(QMetaType::fromType<int>()),
            textOrNull(row.backupSha256), QString::fromUtf8(row.details) };
        for (int k = 0; k < values.size(); ++k)
            query.bindValue(k, values[k]);
        if (!query.exec()) {
            *error = failure(query.lastError());
            database.rollback();
            return false;
        }
    }
    if (!database.commit()) {
        *error = failure(database.lastError());
        return false;
    }
    return true;
}

std::optional<QList<RecordDatabase::Line>> RecordDatabase::lines(
    const QString& serial, QString* error)
{
    if (!open(error))
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT details::text, station, id FROM operations"
                                 " WHERE (CAST(? AS text) IS NULL OR serial = ?)"
                                 " ORDER BY time, received, id"));
    query.bindValue(0, textOrNull(serial));
    query.bindValue(1, textOrNull(serial));
    if (!query.exec()) {
        *error = failure(query.lastError());
        return std::nullopt;
    }
    QList<Line> lines;
    while (query.next())
        lines << Line { query.value(0).toString().toUtf8(), query.value(1).toString(),
            query.value(2).toString() };
    return lines;
}

std::optional<qint64> RecordDatabase::rowCount(QString* error)
{
    if (!open(error))
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    if (!query.exec(QStringLiteral("SELECT count(*) FROM operations")) || !query.next()) {
        *error = failure(query.lastError());
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}
