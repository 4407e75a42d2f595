/*
 * Judges a firmware file's minisign signature against the bench's trust configuration, and turns
 * the verdict into a write decision and into texts to show or journal. Check makes the key
 * decisions in its constructor and starts cryptographic verification on another thread. finish
 * waits for that result, then checks that the signed comment names this file's identifier and
 * version. judge runs the two back to back. The remaining methods read only the verdict's state,
 * policy and key fields.
 */
#include "firmwaresignature.h"

#include "minisignsignature.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Every value the comment gives `key`, as whitespace-separated words "key=value".
QStringList valuesOf(const QString& comment, const QString& key)
{
    QStringList values;
    const QString prefix = key + QLatin1Char('=');
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Empty pieces are skipped, so leading or repeated whitespace yields no empty words; a bare
    // "identifier=" still gives an empty value.
    for (const QString& word : comment.split(space, Qt::SkipEmptyParts)) {
        if (word.startsWith(prefix))
            values << word.mid(prefix.size());
    }
    return values;
}

// Bound when the comment names this identifier and version and no other.
bool bound(const QString& comment, const QString& identifier, const QString& version)
{
    const QStringList identifiers = valuesOf(comment, QStringLiteral("identifier"));
    const QStringList versions = valuesOf(comment, QStringLiteral("version"));
    // At least one value of each key must be present and all must match: "identifier=A version=1
    // identifier=A" binds A and 1, but adding "identifier=B" leaves count(A) at 2 of 3 and binding
    // fails.
    return !identifier.isEmpty() && !version.isEmpty() && !identifiers.isEmpty()
        && !versions.isEmpty() && identifiers.count(identifier) == identifiers.size()
        && versions.count(version) == versions.size();
}

} // namespace

FirmwareSignature FirmwareSignature::judge(const QByteArray& bytes,
    const std::optional<QByteArray>& signatureFile, const QString& identifier,
    const QString& version, const TrustConfiguration& trust)
{
    return Check(bytes, signatureFile, trust).finish(identifier, version);
}

FirmwareSignature::Check::Check(const QByteArray& bytes,
    const std::optional<QByteArray>& signatureFile, const TrustConfiguration& trust)
{
    verdict.policy = trust.policy();
    // With no signature file, no verification is started, so finish returns the verdict with its
    // state untouched.
    if (!signatureFile)
        return;
    const std::optional<MinisignSignature> signature = MinisignSignature::parse(*signatureFile);
    // An unparsable file is reported as BadSignature with no key id or comment.
    if (!signature) {
        verdict.state = State::BadSignature;
        return;
    }
    verdict.keyId = signature->keyIdText();
    verdict.trustedComment = QString::fromUtf8(signature->trustedComment);
    // A withdrawn key is said as withdrawn, whatever its signature is worth.
    if (trust.revoked(signature->keyId)) {
        verdict.state = State::RevokedKey;
        return;
    }
    // Checked after revocation, so a key that is both revoked and listed as trusted still reads
    // RevokedKey.
    const TrustConfiguration::TrustedKey* key = trust.key(signature->keyId);
    if (!key) {
        verdict.state = State::UntrustedKey;
        return;
    }
    verdict.signer = key->name;
    // The signature, key and bytes are captured by value, so the task does not rely on the
    // caller's arguments; the signer set above is cleared in finish if verification fails.
    verified = std::async(std::launch::async,
        [signature = *signature, key = key->key, bytes] { return signature.verify(bytes, key); });
}

FirmwareSignature FirmwareSignature::Check::finish(
    const QString& identifier, const QString& version)
{
    // No future means the constructor already reached a decision.
    if (!verified.valid())
        return verdict;
    // get blocks until the verification thread finishes and may be called only once.
    if (!verified.get()) {
        verdict.signer.clear();
        verdict.state = State::BadSignature;
        return verdict;
    }
    // A signature that verifies but whose comment does not name this identifier and version is
    // Mismatch, not Signed.
    verdict.state
        = bound(verdict.trustedComment, identifier, version) ? State::Signed : State::Mismatch;
    return verdict;
}

QString FirmwareSignature::bindingText(const QString& identifier, const QString& version)
{
    // Produces a comment that bound accepts: valuesOf splits it back into one identifier and one
    // version.
    return QStringLiteral("identifier=%1 version=%2").arg(identifier, version);
}

bool FirmwareSignature::writable() const
{
    // Off writes anything; Warn refuses only bad, untrusted, revoked or mismatched signatures;
    // Require writes only Signed.
    switch (policy) {
    case SignaturePolicy::Off:
        return true;
    case SignaturePolicy::Warn:
        return state == State::Signed || state == State::Unsigned;
    case SignaturePolicy::Require:
        break;
    }
    return state == State::Signed;
}

QString FirmwareSignature::refusalKind() const
{
    if (writable())
        return QString();
    // Signed is writable under every policy, so only Mismatch reaches the final return.
    switch (state) {
    case State::Unsigned:
        return QStringLiteral("unsigned");
    case State::BadSignature:
        return QStringLiteral("bad-signature");
    case State::UntrustedKey:
        return QStringLiteral("untrusted-key");
    case State::RevokedKey:
        return QStringLiteral("revoked-key");
    case State::Mismatch:
    case State::Signed:
        break;
    }
    return QStringLiteral("signature-mismatch");
}

QString FirmwareSignature::journalText() const
{
    // A signature that did not hold names no signer, only that one was there (signatures off).
    return state == State::Signed  ? keyId
        : state == State::Unsigned ? QStringLiteral("unsigned")
                                   : QStringLiteral("unverified");
}

QString FirmwareSignature::summary() const
{
    switch (state) {
    case State::Signed:
        return QCoreApplication::translate("FirmwareSignature", "Подписано: %1 (ключ %2)")
            .arg(signer, keyId);
    case State::Unsigned:
        return QCoreApplication::translate("FirmwareSignature", "Без подписи");
    case State::BadSignature:
        return QCoreApplication::translate("FirmwareSignature", "Подпись неверна");
    case State::UntrustedKey:
        return QCoreApplication::translate(
            "FirmwareSignature", "Подпись ключом %1, которому нет доверия")
            .arg(keyId);
    case State::RevokedKey:
        return QCoreApplication::translate("FirmwareSignature", "Подпись отозванным ключом %1")
            .arg(keyId);
    case State::Mismatch:
        break;
    }
    // Reached only for Mismatch, the one state the switch leaves to fall through.
    return QCoreApplication::translate("FirmwareSignature", "Подпись относится к другому файлу");
}

QString FirmwareSignature::shortText() const
{
    // Only the signer's name for Signed; every other state gets the full summary.
    return state == State::Signed ? signer : summary();
}

QString FirmwareSignature::refusalText() const
{
    // Empty in exactly the cases where refusalKind is empty.
    if (writable())
        return QString();
    switch (state) {
    case State::Unsigned:
        return QCoreApplication::translate("FirmwareSignature",
            "Файл прошивки не подписан, а на этом рабочем месте записываются только подписанные "
            "файлы. Возьмите файл вместе с его подписью (.minisig) у поставщика или в отделе "
            "качества.");
    case State::BadSignature:
        return QCoreApplication::translate("FirmwareSignature",
            "Подпись файла прошивки неверна: файл изменен после подписи или подпись повреждена. "
            "Такой файл не записывается; возьмите файл и подпись заново из надежного источника.");
    case State::UntrustedKey:
        return QCoreApplication::translate("FirmwareSignature",
            "Файл подписан ключом %1, которому это рабочее место не доверяет. Доверенные ключи "
            "задает администратор (trusted-keys в настройках системы).")
            .arg(keyId);
    case State::RevokedKey:
        return QCoreApplication::translate("FirmwareSignature",
            "Файл подписан ключом %1, который отозван. Такой файл не записывается; возьмите файл, "
            "подписанный действующим ключом.")
            .arg(keyId);
    case State::Mismatch:
    case State::Signed:
        break;
    }
    // The Mismatch text quotes the trusted comment as signed, so the reader can see which
    // identifier and version it does name.
    return QCoreApplication::translate("FirmwareSignature",
        "Подпись (ключ %1) сделана для другого файла: ее комментарий «%2» не называет "
        "идентификатор и версию этого файла. Такой файл не записывается.")
        .arg(keyId, trustedComment);
}
