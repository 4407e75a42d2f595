/*
 * Keeps the set-aside lines as one compact JSON array of objects in a file per machine and per
 * account; lines reads the file whole and keep rewrites it whole.
 */
#include "setaside.h"

#include "datafile.h"
#include "datafolder.h"
#include "durablefile.h"
#include "machineid.h"
#include "outbox.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// 4 << 20 is 4 MiB, the largest file either method reads.
constexpr qint64 largestFile = 4 << 20;

} // namespace

SetAside::SetAside(const QString& path)
    : file(path)
{
}

QString SetAside::defaultPath()
{
    return DataFolder::path()
        + QStringLiteral("/record-setaside-%1-%2.json").arg(MachineId::tag(), Outbox::accountTag());
}

QString SetAside::thisVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    // An unset application version becomes 0, so every line kept carries a version to compare
    // against.
    return version.isEmpty() ? QStringLiteral("0") : version;
}

QList<SetAside::Line> SetAside::lines(QString* problem) const
{
    const DataFile::Reading reading = DataFile::read(file, largestFile);
    if (!reading.ok()) {
        if (problem && reading.problem != DataFile::Problem::Missing)
            *problem = file + QStringLiteral(": ") + reading.reason;
        return {};
    }
    QList<Line> lines;
    // Text that is not a JSON array gives no lines and no problem. Offsets pass through JSON
    // doubles, which are exact up to 2^53.
    for (const QJsonValue& value : QJsonDocument::fromJson(reading.bytes).array()) {
        const QJsonObject object = value.toObject();
        lines << Line { qint64(object.value("start").toDouble()),
            qint64(object.value("end").toDouble()), object.value("id").toString(),
            object.value("reason").toString(), object.value("version").toString() };
    }
    return lines;
}

bool SetAside::keep(const QList<Line>& lines, QString* error) const
{
    // With nothing to keep and no readable file, no file is created; an existing file is rewritten
    // as an empty array.
    if (lines.isEmpty() && !DataFile::read(file, largestFile).ok())
        return true;
    QJsonArray array;
    for (const Line& line : lines)
        array.append(QJsonObject { { "start", double(line.start) }, { "end", double(line.end) },
            { "id", line.id }, { "reason", line.reason }, { "version", line.version } });
    return DurableFile::write(file, QJsonDocument(array).toJson(QJsonDocument::Compact), error);
}
