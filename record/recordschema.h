#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// The record's tables, made and brought up to date by the program itself: `schema_version`
// holds the version the database is at, and each step that follows it is run once, in one
// transaction, under a lock that keeps two stations starting at once from running it twice.
class RecordSchema {
public:
    // The version this program writes.
    static int version();
    // False with the database's reason in `error`; a database of a later version is refused.
    static bool migrate(QSqlDatabase& database, QString* error);

private:
    // The statements of each step, the step to version N at index N - 1.
    static QList<QStringList> steps();
};
