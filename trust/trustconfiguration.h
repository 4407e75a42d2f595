#pragma once

#include "minisignkey.h"
#include "signaturepolicy.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What this bench trusts, read from configuration only: the system's folders
// (XDG_CONFIG_DIRS, /etc/xdg by default) and the user's (XDG_CONFIG_HOME, ~/.config), each with
// tarsvind-programmer/trusted-keys/NAME.pub, tarsvind-programmer/revoked-keys and the policy
// `signatures` under [firmware] in tarsvind-programmer/programmer.conf. Keys of both places are
// trusted; a key withdrawn in either place is withdrawn; the stricter policy holds, so a user
// cannot loosen what the system requires. The data folder and the firmware files have no say.
class TrustConfiguration {
public:
    struct TrustedKey {
        QString name; // the file's name without ".pub": what the user is shown
        MinisignKey key;
    };

    // The configuration as the folders hold it now.
    static TrustConfiguration load();
    // The same from the folders given, the user's last (for tests and for load()).
    static TrustConfiguration loadFrom(const QStringList& systemFolders, const QString& userFolder);

    // Warn when neither place sets one.
    SignaturePolicy policy() const { return chosenPolicy.value_or(SignaturePolicy::Warn); }
    const QList<TrustedKey>& keys() const { return trusted; }
    // The trusted key with this id; nothing when none is (withdrawn ones included).
    const TrustedKey* key(const QByteArray& id) const;
    bool revoked(const QByteArray& id) const;
    // Lines about the configuration itself that a person should hear: a key file that is no
    // key, a policy word that is not one (taken as "require").
    const QStringList& problems() const { return troubles; }
    // Changes whenever keys, withdrawals or policy change: for caches of verdicts.
    QByteArray fingerprint() const;

private:
    void readFolder(const QString& folder);
    void readKeys(const QString& folder);
    void readRevoked(const QString& file);
    void readPolicy(const QString& file);

    std::optional<SignaturePolicy> chosenPolicy;
    QList<TrustedKey> trusted;
    QSet<QString> revokedIds; // as MinisignKey::idText gives them
    QStringList troubles;
};
