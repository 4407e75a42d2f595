#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One backup of a module's settings page: whose page it is, when it was read, and the whole
// 1024-byte page. The car number and the settings are taken from the page itself, so a record
// can never disagree with the page it carries.
struct BackupRecord {
    QString identifier; // "A-120b-0500"
    QString serial;
    QString firmwareVersion; // "1.02.0034"
    QDateTime time;
    QString carName; // as the module's car database names the chosen car; may be empty
    QByteArray page;

    quint16 carNumber() const;
    bool settingOn(int setting) const;
    QList<bool> settings() const;
};
