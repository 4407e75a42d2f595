#pragma once

#include "minisignkey.h"

#include <QByteArray>

#include <optional>

// A detached minisign signature (FILE.minisig): the signature of the file's bytes (of the bytes
// themselves in the legacy form "Ed", of their BLAKE2b-512 hash in the prehashed form "ED"), the
// trusted comment, and the global signature that binds the comment to the first one. Only
// libsodium verifies; nothing here is cryptography of our own.
struct MinisignSignature {
    bool prehashed = false;
    QByteArray keyId; // 8 bytes
    QByteArray signature; // 64 bytes
    QByteArray trustedComment; // the text after "trusted comment: "
    QByteArray globalSignature; // 64 bytes

    // The four lines as `minisign -S` writes them; nothing for anything else.
    static std::optional<MinisignSignature> parse(const QByteArray& text);
    // Whether `key` signed `message` and this trusted comment. False for another key's id.
    bool verify(const QByteArray& message, const MinisignKey& key) const;
    QString keyIdText() const { return MinisignKey::idText(keyId); }
};
