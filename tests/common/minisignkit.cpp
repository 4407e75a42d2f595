/*
 * Runs the minisign command-line tool and lays out files under one root folder. Key pairs go in
 * keys/, and there is a system and a user configuration folder. Each configuration folder has a
 * tarsvind-programmer subfolder holding trusted-keys/, revoked-keys and programmer.conf.
 * environment() points XDG_CONFIG_DIRS and XDG_CONFIG_HOME at those two folders. A failed minisign
 * run leaves its error output in a mutable field, so const methods can record it too.
 */
#include "minisignkit.h"

#include <QDir>
#include <QFile>
#include <QProcess>

MinisignKit::MinisignKit(const QString& folder)
    : root(folder)
{
    QDir().mkpath(root + "/keys");
    QDir().mkpath(systemFolder());
    QDir().mkpath(userFolder());
}

bool MinisignKit::makeKey(const QString& name)
{
    QProcess minisign;
    // -G generates a pair, -W leaves the secret key without a password, and -f overwrites an
    // existing pair of that name.
    minisign.start("minisign",
        { "-G", "-W", "-f", "-p", publicKeyPath(name), "-s", root + "/keys/" + name + ".key" });
    // waitForFinished(-1) waits with no time limit; a tool that cannot be started also makes it
    // return false.
    if (!minisign.waitForFinished(-1) || minisign.exitCode() != 0) {
        error = QString::fromUtf8(minisign.readAllStandardError());
        return false;
    }
    return true;
}

QString MinisignKit::publicKeyPath(const QString& name) const
{
    return root + "/keys/" + name + ".pub";
}

QString MinisignKit::keyId(const QString& name) const
{
    QFile file(publicKeyPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A minisign public key file starts with a comment line ending in the key id, so the text
    // after its last space is taken; an unreadable file gives an empty string.
    const QByteArray comment = file.readLine().trimmed();
    return QString::fromLatin1(comment.mid(comment.lastIndexOf(' ') + 1));
}

bool MinisignKit::sign(
    const QString& file, const QString& name, const QString& trustedComment, bool legacy) const
{
    QStringList arguments { "-S", "-s", root + "/keys/" + name + ".key", "-m", file, "-x",
        file + ".minisig", "-t", trustedComment };
    if (legacy)
        arguments << "-l";
    QProcess minisign;
    minisign.start("minisign", arguments);
    if (!minisign.waitForFinished(-1) || minisign.exitCode() != 0) {
        error = QString::fromUtf8(minisign.readAllStandardError());
        return false;
    }
    return true;
}

QString MinisignKit::systemFolder() const { return root + "/system"; }

QString MinisignKit::userFolder() const { return root + "/user"; }

QString MinisignKit::configFolder(bool system) const
{
    const QString folder = (system ? systemFolder() : userFolder()) + "/tarsvind-programmer";
    // The folder is created on every call so that trust() always has a trusted-keys/ to copy into.
    QDir().mkpath(folder + "/trusted-keys");
    return folder;
}

bool MinisignKit::trust(const QString& name, bool system) const
{
    // QFile::copy does not overwrite, so trusting the same name twice returns false.
    return QFile::copy(
        publicKeyPath(name), configFolder(system) + "/trusted-keys/" + name + ".pub");
}

bool MinisignKit::revoke(const QString& writtenId, bool system) const
{
    return appendTo(configFolder(system) + "/revoked-keys", writtenId.toUtf8() + '\n');
}

bool MinisignKit::setPolicy(const QString& policy, bool system) const
{
    // Each call appends another [firmware] section rather than replacing the earlier one.
    return appendTo(configFolder(system) + "/programmer.conf",
        "[firmware]\nsignatures = " + policy.toUtf8() + '\n');
}

QStringList MinisignKit::environment() const
{
    return { "XDG_CONFIG_DIRS=" + systemFolder(), "XDG_CONFIG_HOME=" + userFolder() };
}

bool MinisignKit::appendTo(const QString& path, const QByteArray& text) const
{
    QFile file(path);
    // True only when the whole text was written; opening in append mode creates a missing file.
    return file.open(QIODevice::Append) && file.write(text) == text.size();
}
