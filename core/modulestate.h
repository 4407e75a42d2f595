#pragma once

#include "backuprecord.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// The status and control functions of one car of the database, by code: what decides which
// settings the car offers.
struct CarOffer {
    QList<quint8> status;
    QList<quint8> control;
};

// What one connection of a module has learnt of it: who it is (from its information record),
// the settings page as last read or written, and the names of its car database. Operations
// read and update it; whoever drives them keeps it from the module's arrival to its leaving
// and calls forget() in between, since the next module may be another one.
struct ModuleState {
    QString identifier; // empty until the information record was read
    QString serial;
    QString firmwareVersion;
    bool settingsReadable = true; // as the information query found
    quint32 outerFlashSize = 0; // as the information query found; 0 until then
    // The settings page as last read or read back after a write, its block check valid or not;
    // empty when it was not read in this connection or a write left it unknown.
    QByteArray page;
    QHash<quint16, QString> carNames; // of the last car-database read
    QHash<quint16, CarOffer> carOffers; // of the same read
    bool databaseRead = false;
    // The backup taken right before the last firmware write, kept to offer it back afterwards.
    std::optional<BackupRecord> beforeFirmware;
    QString beforeFirmwarePath; // where that backup was kept, named as a restore's source

    bool identified() const { return !identifier.isEmpty(); }
    bool pageKnown() const;
    // The name of a car number in the database read, or empty.
    QString carName(quint16 number) const;
    void forget();
};

// Handed across threads: the controller tells the bridge what it knows at the end of a session.
Q_DECLARE_METATYPE(ModuleState)
