#pragma once

#include <QString>
#include <QStringList>

// The ordinary minisign tool, as a vendor or a workshop uses it, run by the tests: keys without
// a password in a folder of the test's, detached signatures with a trusted comment, and the
// configuration folders (system and user) that say which keys a bench trusts.
class MinisignKit {
public:
    // Keys and configuration go under `folder`: keys/, system/ and user/.
    explicit MinisignKit(const QString& folder);

    // A new key pair NAME.pub / NAME.key; false when minisign failed.
    bool makeKey(const QString& name);
    QString publicKeyPath(const QString& name) const;
    // The key id as minisign prints it in the public key's comment.
    QString keyId(const QString& name) const;
    // FILE.minisig by key NAME with this trusted comment; `legacy` signs the bytes themselves
    // rather than their hash. False when minisign failed.
    bool sign(const QString& file, const QString& name, const QString& trustedComment,
        bool legacy = false) const;

    // The folders XDG_CONFIG_DIRS and XDG_CONFIG_HOME point to.
    QString systemFolder() const;
    QString userFolder() const;
    // NAME.pub copied into trusted-keys/ of the system's (or the user's) configuration.
    bool trust(const QString& name, bool system = true) const;
    // A line of revoked-keys, as written.
    bool revoke(const QString& writtenId, bool system = true) const;
    // `signatures = POLICY` under [firmware] in programmer.conf.
    bool setPolicy(const QString& policy, bool system = true) const;
    // The environment lines that make a program take this configuration.
    QStringList environment() const;

    // The error output of the last minisign that failed, for QVERIFY2.
    QString lastError() const { return error; }

private:
    QString configFolder(bool system) const;
    bool appendTo(const QString& path, const QByteArray& text) const;

    QString root;
    mutable QString error;
};
