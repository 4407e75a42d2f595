#include "outbox.h"

#include "datafile.h"
#include "datafolder.h"
#include "durablefile.h"
#include "journal.h"
#include "machineid.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr qint64 largestPositionFile = 4096;

} // namespace

Outbox::Outbox(const QString& journalPath, const QString& positionPath)
    : journalFile(journalPath)
    , positionFile(positionPath)
{
}

QString Outbox::defaultJournalPath() { return Journal::defaultPath(); }

QString Outbox::accountTag()
{
#ifdef Q_OS_UNIX
    return QString::number(::geteuid());
#else
    return QString::fromLocal8Bit(qgetenv("USERNAME"));
#endif
}

QString Outbox::defaultPath()
{
    return DataFolder::path()
        + QStringLiteral("/record-outbox-%1-%2.json").arg(MachineId::tag(), accountTag());
}

Outbox::Position Outbox::position() const
{
    Position position;
    const DataFile::Reading reading = DataFile::read(positionFile, largestPositionFile);
    if (!reading.ok()) {
        if (reading.problem != DataFile::Problem::Missing)
            position.problem = positionFile + QStringLiteral(": ") + reading.reason;
        return position;
    }
    const QJsonObject object = QJsonDocument::fromJson(reading.bytes).object();
    // The position of another journal (the machine's id changed) says nothing of this one.
    if (object.value("journal").toString() != QFileInfo(journalFile).fileName())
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

bool Outbox::pending(QList<Line>* lines, QString* error) const
{
    lines->clear();
    DataFile file;
    if (!file.open(journalFile)) {
        if (file.problem() == DataFile::Problem::Missing)
            return true;
        *error = journalFile + QStringLiteral(": ") + file.reason();
        return false;
    }
    const qint64 size = QFileInfo(journalFile).size();
    const qint64 offset = startOffset(size);
    if (offset >= size)
        return true;
    // The writer syncs each line before it goes on; a line caught between its write and that
    // sync is synced here first, so nothing reaches the record that a power cut could take
    // from the journal.
    if (!file.sync() || !file.seek(offset)) {
        *error = file.reason();
        return false;
    }
    qint64 bytes = 0;
    QByteArray line;
    while (lines->size() < BatchLines && bytes < BatchBytes) {
        // An over-long line is damage, not an entry: read past in pieces, never held whole.
        if (!file.readLine(line)) {
            if (file.problem() != DataFile::Problem::None) {
                *error = file.reason();
                return false;
            }
            break;
        }
        // A line without its break is still being written: it goes next time.
        if (!file.lineEnded())
            break;
        bytes += line.size();
        lines->append({ line.trimmed(), file.offset() - line.size() - 1, file.offset() });
    }
    return true;
}

qint64 Outbox::waiting(qint64 offset) const
{
    DataFile file;
    if (!file.open(journalFile))
        return 0;
    const qint64 size = QFileInfo(journalFile).size();
    if (!file.seek(offset >= 0 && offset <= size ? offset : startOffset(size)))
        return 0;
    qint64 count = 0;
    QByteArray line;
    while (file.readLine(line)) {
        if (file.lineEnded() && !line.trimmed().isEmpty())
            ++count;
    }
    return count;
}

QByteArray Outbox::lineAt(qint64 start, qint64 end) const
{
    DataFile file;
    QByteArray line;
    if (end <= start || end - start > DataFile::MaxJournalLine + 1 || !file.open(journalFile)
        || !file.seek(start) || !file.readLine(line) || file.offset() != end)
        return QByteArray();
    return line.trimmed();
}

bool Outbox::advance(qint64 offset, qint64 stored, QString* error)
{
    const Position before = position();
    const QDateTime now = QDateTime::currentDateTime();
    const QJsonObject object { { "journal", QFileInfo(journalFile).fileName() },
        { "offset", double(offset) }, { "sent", double(before.sent + stored) },
        { "lastSent",
            stored > 0 ? now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs)
                       : before.lastSent.toString(Qt::ISODateWithMs) } };
    return DurableFile::write(
        positionFile, QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n', error);
}
