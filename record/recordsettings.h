#pragma once

#include <QString>

// Where the central record is kept: a libpq connection string or URI, from
// $TARSVIND_RECORD_URL, else from `url` under [record] in the programmer's settings file. Empty
// when neither is set: then there is no record and nothing is sent.
class RecordSettings {
public:
    static QString url();
    // ~/.config/tarsvind-programmer/programmer.conf, beside the machine id the journals are
    // tagged with.
    static QString settingsFile();
};
