/*
 * Picks one id for this machine from a chain of sources: an id given through setId, then
 * TARSVIND_MACHINE_ID, then /etc/machine-id, then one generated and kept in the user's
 * configuration folder. The environment, system and kept sources are resolved once per process and
 * cached. tag() hashes whichever id wins.
 */
#include "machineid.h"

#include "datafile.h"
#include "durablefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QUuid>

namespace {

QString readId(const QString& path)
{
    const QString id
        = QString::fromLatin1(DataFile::read(path, DataFile::MaxMachineId).bytes).trimmed();
    // Fewer than eight characters, an empty file included, counts as no id, so the caller falls
    // through to the next source.
    return id.size() >= 8 ? id : QString();
}

QString keptId()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tarsvind-programmer");
    const QString path = folder + QStringLiteral("/machine-id");
    QString id = readId(path);
    if (!id.isEmpty())
        return id;
    id = QUuid::createUuid().toString(QUuid::Id128);
    // Kept when it can be; an id that cannot be kept still differs from every other machine's.
    if (DurableFile::makeFolder(folder))
        DurableFile::write(path, id.toLatin1() + '\n');
    return id;
}

QString& givenId()
{
    static QString id;
    return id;
}

} // namespace

void MachineId::setId(const QString& id) { givenId() = id.trimmed(); }

QString MachineId::id()
{
    // This is tested on every call rather than cached, so a setId value wins whenever it is set.
    // The cached chain below is fixed on its first use.
    if (!givenId().isEmpty())
        return givenId();
    static const QString cached = [] {
        const QString given = qEnvironmentVariable("TARSVIND_MACHINE_ID").trimmed();
        if (!given.isEmpty())
            return given;
        const QString system = readId(QStringLiteral("/etc/machine-id"));
        return system.isEmpty() ? keptId() : system;
    }();
    return cached;
}

QString MachineId::tag()
{
    return QString::fromLatin1(
        QCryptographicHash::hash(id().toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}
