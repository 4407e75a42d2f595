#pragma once

#include <QList>
#include <QString>

// Journal lines the record's server refused for what they hold (not for being down): kept
// aside, with the server's reason and the version of the program that tried, so that they never
// hold back the lines after them, `record status` can count them and say why, and a later
// version of the program tries them again. Like the outbox's position, the file is this
// account's on this machine, replaced whole by its owner only.
class SetAside {
public:
    struct Line {
        qint64 start = 0; // where the line is in the journal
        qint64 end = 0;
        QString id;
        QString reason;
        QString version;
    };

    explicit SetAside(const QString& path = defaultPath());
    static QString defaultPath();
    // The program's version, as set-aside lines are marked with it.
    static QString thisVersion();

    // The lines set aside; a file that could not be read gives none, with why in `problem`.
    QList<Line> lines(QString* problem = nullptr) const;
    // Keeps exactly `lines`, replacing what was kept.
    bool keep(const QList<Line>& lines, QString* error) const;

private:
    QString file;
};
