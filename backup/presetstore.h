#pragma once

#include "preset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The presets, one file each in <DataFolder>/presets, found by the name inside the file (names
// differ in more than letter case); the file name is only made from it. Every bench that shares
// the data folder shares its presets.
class PresetStore {
public:
    struct Entry {
        QString path;
        Preset preset;
    };

    explicit PresetStore(const QString& root = defaultRoot());
    static QString defaultRoot(); // <DataFolder>/presets
    QString root() const { return rootPath; }

    // By name. A file that is no preset is left out, and named with its reason in `refused`; one
    // that could not be read at all (another account's, not a regular file, or the folder
    // itself) in `unreadable`, or in `refused` when that is not asked for.
    QList<Entry> list(QStringList* refused = nullptr, QStringList* unreadable = nullptr) const;
    std::optional<Entry> find(const QString& name) const;

    // Each returns the preset's path, or empty with the reason in `error`. A preset of the same
    // name is written over only when `replace` is true.
    QString save(const Preset& preset, bool replace, QString* error) const;
    QString rename(const QString& name, const QString& newName, QString* error) const;
    QString importFile(const QString& file, bool replace, QString* error) const;
    // Writes the preset to a file of the user's choice, to pass to a colleague.
    bool exportTo(const QString& name, const QString& file, QString* error) const;
    bool remove(const QString& name, QString* error) const;

    static QString missingText(const QString& name);
    static QString takenText(const QString& name);

private:
    QString fileName(const QString& name, int sequence) const;
    int sequenceOf(const QString& path, const QString& name) const;
    // Writes the preset under the first free file name; `own` is a file of it that may remain
    // (a rename's old one). Empty with the reason in `error`.
    QString createFile(const Preset& preset, const QString& own, QString* error) const;

    QString rootPath;
};
