/*
 * Builds a TrustConfiguration by reading each configuration folder in turn, system folders first
 * and the user's last. Each folder adds its .pub keys to the trusted list and its withdrawn ids to
 * one set, and can only tighten the policy. Files that cannot be used become translated lines in
 * troubles instead of stopping the load. key() and revoked() then look up by the raw 8-byte id,
 * and fingerprint() digests policy, keys and withdrawals together.
 */
#include "trustconfiguration.h"

#include "configurationfolders.h"
#include "datafile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QSettings>

namespace {

// Configuration files are small; anything larger is not one and is not read.
constexpr qint64 MaxKeyFile = 4096;
// Limits passed to DataFile::read for the withdrawal list and programmer.conf.
constexpr qint64 MaxRevokedFile = 1024 * 1024;
constexpr qint64 MaxSettingsFile = 1024 * 1024;

} // namespace

TrustConfiguration TrustConfiguration::load()
{
    const ConfigurationFolders folders = ConfigurationFolders::find();
    return loadFrom(folders.system, folders.user);
}

TrustConfiguration TrustConfiguration::loadFrom(
    const QStringList& systemFolders, const QString& userFolder)
{
    TrustConfiguration configuration;
    for (const QString& folder : systemFolders)
        configuration.readFolder(folder);
    configuration.readFolder(userFolder);
    return configuration;
}

void TrustConfiguration::readFolder(const QString& folder)
{
    // An empty folder name, such as an unset user folder, adds nothing.
    if (folder.isEmpty())
        return;
    readKeys(folder + QStringLiteral("/trusted-keys"));
    readRevoked(folder + QStringLiteral("/revoked-keys"));
    readPolicy(folder + QStringLiteral("/programmer.conf"));
}

void TrustConfiguration::readKeys(const QString& folder)
{
    // Sorted by name, so keys of one folder are listed, matched in key() and hashed in
    // fingerprint() in file-name order.
    const QFileInfoList files = QDir(folder).entryInfoList(
        { QStringLiteral("*.pub") }, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        const DataFile::Reading read = DataFile::read(file.absoluteFilePath(), MaxKeyFile);
        const std::optional<MinisignKey> key
            = read.ok() ? MinisignKey::parse(read.bytes) : std::nullopt;
        if (!key) {
            troubles << QCoreApplication::translate(
                "TrustConfiguration", "Файл %1 не является открытым ключом minisign: не учтен.")
                            .arg(file.absoluteFilePath());
            continue;
        }
        // The name shown is the file name without its last suffix: "lab.pub" gives "lab",
        // "lab.v2.pub" gives "lab.v2".
        trusted << TrustedKey { file.completeBaseName(), *key };
    }
}

void TrustConfiguration::readRevoked(const QString& file)
{
    // A missing list is normal and says nothing; only one that exists but cannot be read is
    // reported.
    if (!QFileInfo::exists(file))
        return;
    const DataFile::Reading read = DataFile::read(file, MaxRevokedFile);
    if (!read.ok()) {
        // A list of withdrawn keys that cannot be read withdraws nothing we could name: say so.
        troubles << QCoreApplication::translate(
            "TrustConfiguration", "Список отозванных ключей %1 не читается: %2")
                        .arg(file, read.reason);
        return;
    }
    for (const QByteArray& raw : read.bytes.split('\n')) {
        QString line = QString::fromUtf8(raw);
        // Everything from '#' on is a comment: "0x1A2B # old bench" leaves "0x1A2B ", which
        // normalizes to "1A2B".
        const qsizetype comment = line.indexOf(QLatin1Char('#'));
        if (comment >= 0)
            line.truncate(comment);
        if (line.trimmed().isEmpty())
            continue;
        const QString id = MinisignKey::normalizedId(line);
        if (id.isEmpty())
            troubles << QCoreApplication::translate(
                "TrustConfiguration", "В списке отозванных ключей %1 строка «%2» не номер ключа.")
                            .arg(file, line.trimmed());
        else
            revokedIds.insert(id);
    }
}

void TrustConfiguration::readPolicy(const QString& file)
{
    // An unreadable or oversized settings file is passed over silently, leaving the policy as the
    // other folders set it.
    if (!QFileInfo::exists(file) || !DataFile::read(file, MaxSettingsFile).ok())
        return;
    const QSettings settings(file, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("firmware/signatures"));
    if (!value.isValid())
        return;
    std::optional<SignaturePolicy> policy = SignaturePolicies::fromText(value.toString());
    if (!policy) {
        // A word the program does not know is taken at its strictest: a typo must not open
        // the door a workshop meant to close.
        troubles << QCoreApplication::translate("TrustConfiguration",
            "В %1 signatures = «%2»: ожидается off, warn или require; действует require.")
                        .arg(file, value.toString());
        policy = SignaturePolicy::Require;
    }
    // Each folder can only tighten: a system "require" followed by a user "off" stays require.
    chosenPolicy = chosenPolicy ? SignaturePolicies::stricter(*chosenPolicy, *policy) : *policy;
}

const TrustConfiguration::TrustedKey* TrustConfiguration::key(const QByteArray& id) const
{
    for (const TrustedKey& candidate : trusted) {
        // Withdrawal is not checked here; the first matching key is returned, system folders
        // before the user's.
        if (candidate.key.id == id)
            return &candidate;
    }
    return nullptr;
}

bool TrustConfiguration::revoked(const QByteArray& id) const
{
    // The set holds ids as text, so the raw id is turned into the same form normalizedId() gives.
    return revokedIds.contains(MinisignKey::idText(id));
}

QByteArray TrustConfiguration::fingerprint() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The effective policy is hashed, so the default Warn counts as well.
    hash.addData(SignaturePolicies::text(policy()).toUtf8());
    for (const TrustedKey& key : trusted) {
        // The '\0' ends each name, so the name and the key bytes after it cannot run together into
        // another name with other bytes.
        hash.addData(key.name.toUtf8() + '\0');
        hash.addData(key.key.id + key.key.publicKey);
    }
    QStringList ids(revokedIds.begin(), revokedIds.end());
    // Sorted because a QSet has no set order; the same withdrawals then always give the same hash.
    ids.sort();
    hash.addData(ids.join(QLatin1Char(',')).toLatin1());
    return hash.result();
}
