#pragma once

#include <QByteArray>
#include <QString>

// Files that must be on the disk, whole, before anyone is told they are: a backup is the only
// copy of a module's settings once the module is written over. Every write is unbuffered and
// checked, the file is synced before it replaces the target, and the folder that names it is
// synced after, so neither a full disk nor a power cut can leave a name without its content.
// Files are private to the user (0600), folders made here too (0700), whatever the umask.
class DurableFile {
public:
    // Makes the folder and any missing parent, each 0700, and syncs the folder above every one
    // it made, so the new names survive a power cut. False with the system's reason in `error`.
    static bool makeFolder(const QString& folder, QString* error = nullptr);
    // makeFolder(), and a folder that was there already, made by an earlier version with the
    // umask's permissions, is closed to other users too (when it is the user's own).
    static bool makePrivateFolder(const QString& folder, QString* error = nullptr);
    // Writes `bytes` to a new file beside `path`, syncs it, renames it over `path` and syncs the
    // folder. On failure the target is as it was and the new file is gone.
    static bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // Syncs a folder, so a name just made in it survives a power cut.
    static bool syncFolder(const QString& folder, QString* error = nullptr);
};
