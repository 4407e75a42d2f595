/*
 * Checks the catalogue's minisign signature against the trust configuration, in order: it must
 * parse, its key must not be revoked, the key must be trusted, and the signature must verify over
 * the exact fetched bytes. Each refusal sets `message`, which must not be null, and returns the
 * problem kind; success returns None and leaves `message` untouched.
 */
#include "indexsignature.h"

#include "minisignsignature.h"

#include <QCoreApplication>

FeedReport::Problem IndexSignature::check(const QByteArray& index, const QByteArray& signatureFile,
    const TrustConfiguration& trust, QString* message)
{
    const std::optional<MinisignSignature> signature = MinisignSignature::parse(signatureFile);
    if (!signature) {
        *message = QCoreApplication::translate(
            "IndexSignature", "index.json.minisig не подпись minisign: лента не принята.");
        return FeedReport::Problem::BadSignature;
    }
    // Revocation is checked before the trust lookup, so a revoked key is refused even if it is
    // still among the trusted keys.
    if (trust.revoked(signature->keyId)) {
        *message = QCoreApplication::translate(
            "IndexSignature", "index.json подписан отозванным ключом %1: лента не принята.")
                       .arg(signature->keyIdText());
        return FeedReport::Problem::Untrusted;
    }
    const TrustConfiguration::TrustedKey* key = trust.key(signature->keyId);
    if (!key) {
        *message = QCoreApplication::translate("IndexSignature",
            "index.json подписан ключом %1, которому этот стенд не доверяет: лента не "
            "принята. Доверенные ключи: папка trusted-keys конфигурации.")
                       .arg(signature->keyIdText());
        return FeedReport::Problem::Untrusted;
    }
    // Verification runs only after a trusted key is found, over the index bytes exactly as
    // fetched.
    if (!signature->verify(index, key->key)) {
        *message = QCoreApplication::translate("IndexSignature",
            "Подпись index.json ключом %1 не сходится: файл изменён после подписи; лента не "
            "принята.")
                       .arg(key->name);
        return FeedReport::Problem::BadSignature;
    }
    return FeedReport::Problem::None;
}
