#pragma once

#include "operationrow.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A connection to the record's database, of the thread that makes it (as every Qt database
// connection is): opened when first needed, its schema brought up to date once, and closed
// again after a failure so that the next try starts afresh.
class RecordDatabase {
public:
    struct Line {
        QByteArray details; // the journal line as it was written
        QString station;
        QString id;
    };

    explicit RecordDatabase(const QString& url);
    ~RecordDatabase();
    RecordDatabase(const RecordDatabase&) = delete;
    RecordDatabase& operator=(const RecordDatabase&) = delete;

    // Whether Qt's PostgreSQL driver is installed (Debian: libqt6sql6-psql).
    static bool driverAvailable();

    // False with the reason in `error`: a wrong connection string, a server that is down or
    // refuses, a database of a later version.
    bool open(QString* error);
    void close();
    // Stores the rows in one transaction; a row whose id is there already is left as it is.
    bool store(const QList<OperationRow>& rows, QString* error);
    // The lines stored, of every station, in time order; only those of `serial` unless empty.
    std::optional<QList<Line>> lines(const QString& serial, QString* error);
    // How many rows the record holds, of every station (for `record status`).
    std::optional<qint64> rowCount(QString* error);

private:
    QString connectionName;
    QString url;
    bool migrated = false;
};
