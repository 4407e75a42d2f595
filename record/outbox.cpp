#include "outbox.h"

#include "datafolder.h"
#include "durablefile.h"
#include "journal.h"
#include "machineid.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// A line far longer than any entry is damage, not a line: read past it in pieces.
constexpr qint64 longestLine = 1 << 20;
constexpr qint64 largestPositionFile = 4096;

} // namespace

Outbox::Outbox(const QString& journalPath, const QString& positionPath)
    : journalPath(journalPath)
    , positionPath(positionPath)
{
}

QString Outbox::defaultJournalPath() { return Journal::defaultPath(); }

QString Outbox::defaultPath()
{
    return DataFolder::path() + QStringLiteral("/record-outbox-%1.json").arg(MachineId::tag());
}

Outbox::Position Outbox::position() const
{
    Position position;
    QFile file(positionPath);
    const QFileInfo info(positionPath);
    if (!info.isFile() || info.isSymLink() || !file.open(QIODevice::ReadOnly))
        return position;
    const QJsonObject object = QJsonDocument::fromJson(file.read(largestPositionFile)).object();
    // The position of another journal (the machine's id changed) says nothing of this one.
    if (object.value("journal").toString() != QFileInfo(journalPath).fileName())
        return position;
    position.offset = qint64(object.value("offset").toDouble());
    position.sent = qint64(object.value("sent").toDouble());
    position.lastSent
        = QDateTime::fromString(object.value("lastSent").toString(), Qt::ISODateWithMs);
    return position;
}

qint64 Outbox::startOffset(qint64 journalSize) const
{
    const qint64 offset = position().offset;
    // A journal shorter than the position is another file under the same name: all of it is
    // sent again, and what the record holds already stays as it is.
    return offset >= 0 && offset <= journalSize ? offset : 0;
}

bool Outbox::pending(int limit, QList<Line>* lines, QString* error) const
{
    lines->clear();
    const QFileInfo info(journalPath);
    if (!info.exists())
        return true;
    QFile file(journalPath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const qint64 offset = startOffset(file.size());
    if (offset == file.size())
        return true;
#ifdef Q_OS_UNIX
    // The writer syncs each line before it goes on; a line caught between its write and that
    // sync is synced here first, so nothing reaches the record that a power cut could take
    // from the journal.
    if (::fsync(file.handle()) != 0) {
        *error = file.errorString();
        return false;
    }
#endif
    if (!file.seek(offset)) {
        *error = file.errorString();
        return false;
    }
    qint64 at = offset;
    while (lines->size() < limit) {
        const QByteArray bytes = file.readLine(longestLine);
        // A line without its break is still being written: it goes next time.
        if (bytes.isEmpty() || (!bytes.endsWith('\n') && bytes.size() < longestLine - 1))
            break;
        at += bytes.size();
        lines->append({ bytes.trimmed(), at });
    }
    return true;
}

qint64 Outbox::waiting() const
{
    QFile file(journalPath);
    const QFileInfo info(journalPath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly) || !file.seek(startOffset(file.size())))
        return 0;
    qint64 count = 0;
    while (!file.atEnd()) {
        const QByteArray bytes = file.readLine(longestLine);
        if (bytes.endsWith('\n') && !bytes.trimmed().isEmpty())
            ++count;
    }
    return count;
}

bool Outbox::advance(qint64 offset, qint64 count, QString* error)
{
    const Position before = position();
    const QJsonObject object { { "journal", QFileInfo(journalPath).fileName() },
        { "offset", double(offset) }, { "sent", double(before.sent + count) },
        { "lastSent",
            count > 0 ? QDateTime::currentDateTime()
                            .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                            .toString(Qt::ISODateWithMs)
                      : before.lastSent.toString(Qt::ISODateWithMs) } };
    return DurableFile::write(
        positionPath, QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n', error);
}
