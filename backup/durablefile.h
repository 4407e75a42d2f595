#pragma once

#include <QByteArray>
#include <QString>

// Files that must be on the disk, whole, before anyone is told they are: a backup is the only
// copy of a module's settings once the module is written over. Every write is unbuffered and
// checked, the file is synced before it gets its name, and the folder that names it is synced
// after, so neither a full disk nor a power cut can leave a name without its content.
//
// The data folder may be shared by several benches and accounts. Files and folders made here are
// private to the user (0600, 0700) whatever the umask, unless the folder they are made in is set
// up for a group (setgid or group-writable): then they are readable by the group too, and a new
// folder takes the parent's group and its group mode, setgid and sticky bits. A folder that is
// there already is never changed, and a symbolic link of another account is not followed.
class DurableFile {
public:
    enum class Created { Yes, Taken, Failed };

    // Makes the folder and any missing parent and syncs the folder above every one it made, so
    // the new names survive a power cut; a folder that was there is synced into its parent once
    // per process, as this process cannot know that whoever made it did. False with the
    // system's reason in `error`.
    static bool makeFolder(const QString& folder, QString* error = nullptr);
    // Writes `bytes` to a new file beside `path`, syncs it, renames it over `path` and syncs the
    // folder. On failure the target is as it was and the new file is gone. Only for a file that is
    // meant to be replaced.
    static bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // As write(), but the name is taken only when it is free, in one step (no look first): Taken
    // when a file (of another program or bench) holds it already, which is then left as it was.
    static Created create(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // Removes a file and syncs its folder.
    static bool remove(const QString& path, QString* error = nullptr);
    // Syncs a folder, so a name just made in it survives a power cut.
    static bool syncFolder(const QString& folder, QString* error = nullptr);
    // Syncs the folder that names `path` unless this process did so already: a writer that did
    // not make a name durable itself (another thread or program made it) cannot count on it.
    static bool makeNameDurable(const QString& path, QString* error = nullptr);

    // Whether this thread's last write() or create() failed because the file system refused the
    // operation (read-only, not permitted, not offered) rather than for room or rights.
    static bool fileSystemRefused();

    // Writes all of `bytes` to `fd`, as many calls as it takes; false with errno set (ENOSPC
    // where the system wrote nothing and said no more).
    static bool writeAll(int fd, const QByteArray& bytes);

    // The mode for a new file in `folder`: 0600, with the group's read (and, for a file that
    // several accounts append to, write) when the folder is shared with a group.
    static int fileMode(const QString& folder, bool appended = false);
    // The mode for a new folder in `parent`: 0700, or the group's part of a shared parent's mode
    // with its setgid and sticky bits.
    static int folderMode(const QString& parent);
};
