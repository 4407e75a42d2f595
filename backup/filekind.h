#pragma once

#include <QByteArray>
#include <QString>

// What lies under a name, as the name itself is (a symbolic link is a link, not what it leads to).
// Only a regular file is ever replaced by a file the program writes: a device, a FIFO, a socket,
// a folder or a link under the name is something else's, and writing a file over it would break
// whatever used it (a JSON file where /dev/full was).
class FileKind {
public:
    enum class Kind {
        Missing,
        Regular,
        Folder,
        Link,
        Fifo,
        Socket,
        CharDevice,
        BlockDevice,
        Other
    };

    // The kind of `native` (the name's bytes), the name not followed; Missing when nothing is
    // there or it cannot be looked at.
    static Kind of(const QByteArray& native);
    // The same for `name` inside the open folder `folder`.
    static Kind at(int folder, const QByteArray& name);
    // What the kind is, for a person ("a FIFO (named pipe)").
    static QString text(Kind kind);
    // Why `shown` (the name as shown) is not replaced: empty for a regular file or none at all.
    static QString refusal(const QString& shown, Kind kind);
};
