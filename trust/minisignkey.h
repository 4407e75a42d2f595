#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A minisign public key: the Ed25519 key and the eight bytes that name it. Signatures carry the
// same eight bytes, so a signature is matched to its key before anything is verified.
struct MinisignKey {
    QByteArray id; // 8 bytes, as they stand in the key and in signatures
    QByteArray publicKey; // 32 bytes

    // A public-key file as `minisign -G` writes it (an untrusted comment, then the key in base64),
    // or the bare base64 line. Nothing when it is not one.
    static std::optional<MinisignKey> parse(const QByteArray& text);
    // The key id as minisign prints it: the id read little-endian, in upper-case hex digits
    // without leading zeros.
    static QString idText(const QByteArray& id);
    // A key id as a person may write it (any case, leading zeros or not, a "0x" before it), in
    // the form idText() gives; empty when it is no key id.
    static QString normalizedId(const QString& written);
    QString idText() const { return idText(id); }
};
