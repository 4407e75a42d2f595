#pragma once

#include "backuprecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// What putting a backup back would change on the module: its car and each of the fourteen
// settings, as they are now and as they would be after. The user is shown this before anything is
// written, so a restore is never a surprise.
class RestoreDifference {
public:
    // The name the screens give a car number; empty when they know none.
    using CarNamer = std::function<QString(quint16 number)>;

    RestoreDifference(const BackupRecord& backup, const QByteArray& pageNow, CarNamer carName);

    bool carChanges() const;
    // The settings (0..13) whose state differs.
    QList<int> changedSettings() const;
    bool empty() const;

    // One line per change, "name: now → after", the car first; a single line when nothing
    // would change.
    QStringList lines() const;
    // The lines under their heading, ready for a question box.
    QString text() const;

    // How a backup's time is shown in the questions.
    static QString timeText(const BackupRecord& backup);
    // The question a restore asks, above its difference.
    static QString question(const BackupRecord& backup);
    // Whether a box's text is such a question.
    static bool isQuestion(const QString& text);

private:
    QString carText(quint16 number, const QString& fallbackName) const;

    BackupRecord backup;
    QByteArray pageNow;
    CarNamer carName;
};
