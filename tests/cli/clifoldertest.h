#pragma once

#include "clirun.h"
#include "journalentry.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A test of the command line whose runs share one data folder, made anew by each test's init(),
// and what the runs leave in it.
class CliFolderTest : public QObject {
protected:
    CliRun cli(const QStringList& arguments, const QString& scenario = "one",
        const QByteArray& input = {});
    QString firmware(const QString& name, const QByteArray& devID = QByteArray("T\x01\x02\x03", 4));
    QList<JournalEntry> journal() const;
    std::optional<JournalEntry> lastOf(JournalEntry::Operation operation) const;
    QStringList backups() const;

    std::unique_ptr<QTemporaryDir> folder;
};
