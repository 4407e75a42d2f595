#pragma once

#include "durablefile.h"
#include "preset.h"

#include <QByteArray>
#include <QString>

// The preset file: one JSON object, UTF-8, of the backup file's family (format, version, car,
// named settings) without the page, described in the README. The settings are matched by name
// and order, so a file of another program's settings list is refused rather than misread.
class PresetFormat {
public:
    static constexpr int Version = 1;
    // A preset is under 2 KB; anything far larger is not one, and is not parsed.
    static constexpr qint64 MaxSize = 64 * 1024;
    static constexpr int MaxNameLength = 64;

    struct Reading {
        Preset preset;
        QString message; // why the file was refused; empty when it was read
        bool opened = true; // false when it could not even be read (the reason in `message`)
        bool ok() const { return message.isEmpty(); }
    };

    static QString formatName(); // "tarsvind-settings-preset"
    static QByteArray encode(const Preset& preset);
    static Reading decode(const QByteArray& bytes);
    static Reading read(const QString& path);
    // Durably, as backups are written; false with the reason in `error`.
    static bool write(const Preset& preset, const QString& path, QString* error);
    // As write(), only under a free name: Taken leaves the file that holds it as it was.
    static DurableFile::Created create(const Preset& preset, const QString& path, QString* error);

    // A name is shown in lists and typed on the command line: not empty, not too long, on one
    // line. Empty when it is fine, else why not.
    static QString nameProblem(const QString& name);
};
