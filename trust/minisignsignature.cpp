/*
 * Reads the four lines of a FILE.minisig and checks them with libsodium in two steps. The first
 * step checks the Ed25519 signature over the message, or over its 64-byte BLAKE2b hash when the
 * tag is "ED". The second checks the global signature over that signature followed by the trusted
 * comment. verify() is true only when both hold, so a trusted comment edited after signing is
 * refused even when the file's bytes match.
 */
#include "minisignsignature.h"

#include <QList>

#include <sodium.h>

namespace {

constexpr int IdSize = 8;
const QByteArray TrustedPrefix = QByteArrayLiteral("trusted comment: ");

std::optional<QByteArray> base64(const QByteArray& line)
{
    const auto decoded
        = QByteArray::fromBase64Encoding(line.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

bool sodiumReady()
{
    // The static local calls sodium_init() once, on the first call; a failed start makes every
    // later verify() false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::optional<MinisignSignature> MinisignSignature::parse(const QByteArray& text)
{
    // Lines ending in CR lose it and trailing empty lines are dropped, so CRLF files and a final
    // newline still count as four lines.
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() != 4 || !lines[0].startsWith("untrusted comment:")
        || !lines[2].startsWith(TrustedPrefix))
        return std::nullopt;
    const std::optional<QByteArray> first = base64(lines[1]);
    const std::optional<QByteArray> global = base64(lines[3]);
    // The first line decodes to 2 + 8 + 64 = 74 bytes and the global signature to 64,
    // crypto_sign_BYTES being 64.
    if (!first || first->size() != 2 + IdSize + crypto_sign_BYTES || !global
        || global->size() != crypto_sign_BYTES)
        return std::nullopt;
    MinisignSignature parsed;
    // The tag decides the form: "ED" signs the hash, "Ed" the bytes themselves; any other tag is
    // refused.
    if (first->startsWith("ED"))
        parsed.prehashed = true;
    else if (!first->startsWith("Ed"))
        return std::nullopt;
    parsed.keyId = first->mid(2, IdSize);
    parsed.signature = first->mid(2 + IdSize);
    parsed.trustedComment = lines[2].mid(TrustedPrefix.size());
    parsed.globalSignature = *global;
    return parsed;
}

bool MinisignSignature::verify(const QByteArray& message, const MinisignKey& key) const
{
    // The id is compared first, so a signature by another key is false without any cryptography.
    if (!sodiumReady() || key.id != keyId || key.publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    const auto pk = reinterpret_cast<const unsigned char*>(key.publicKey.constData());
    const auto sig = reinterpret_cast<const unsigned char*>(signature.constData());
    QByteArray signedBytes = message;
    if (prehashed) {
        // The copy is resized to 64 bytes and overwritten with the hash of the untouched message,
        // so only the hash is verified below.
        signedBytes.resize(crypto_generichash_BYTES_MAX);
        crypto_generichash(reinterpret_cast<unsigned char*>(signedBytes.data()),
            crypto_generichash_BYTES_MAX,
            reinterpret_cast<const unsigned char*>(message.constData()), quint64(message.size()),
            nullptr, 0);
    }
    if (crypto_sign_verify_detached(sig,
            reinterpret_cast<const unsigned char*>(signedBytes.constData()),
            quint64(signedBytes.size()), pk)
        != 0)
        return false;
    // The signed text of the global signature is the 64 raw signature bytes followed by the
    // comment, without its "trusted comment: " prefix.
    const QByteArray global = signature + trustedComment;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(globalSignature.constData()),
               reinterpret_cast<const unsigned char*>(global.constData()), quint64(global.size()),
               pk)
        == 0;
}
