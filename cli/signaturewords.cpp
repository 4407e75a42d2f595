/*
 * Turns a FirmwareSignature into the command line's words: a JSON object, a translated text line,
 * a failure to return when the file may not be written, and a stderr note for an unsigned file.
 * Each reads only the signature's own state and texts, so commands can call them in any order.
 */
#include "signaturewords.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Mismatch, and any state value the switch does not name, falls out of the switch to
// "signature-mismatch", so every value gets a word.
QString stateWord(const FirmwareSignature& signature)
{
    switch (signature.state) {
    case FirmwareSignature::State::Signed:
        return QStringLiteral("signed");
    case FirmwareSignature::State::Unsigned:
        return QStringLiteral("unsigned");
    case FirmwareSignature::State::BadSignature:
        return QStringLiteral("bad-signature");
    case FirmwareSignature::State::UntrustedKey:
        return QStringLiteral("untrusted-key");
    case FirmwareSignature::State::RevokedKey:
        return QStringLiteral("revoked-key");
    case FirmwareSignature::State::Mismatch:
        break;
    }
    return QStringLiteral("signature-mismatch");
}

// An empty signer or key id becomes JSON null rather than an empty string.
QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : text; }

} // namespace

QJsonObject SignatureWords::json(const FirmwareSignature& signature)
{
    return QJsonObject {
        { "state", stateWord(signature) },
        { "signer", textOrNull(signature.signer) },
        { "keyId", textOrNull(signature.keyId) },
        { "policy", SignaturePolicies::text(signature.policy) },
        { "writable", signature.writable() },
    };
}

QString SignatureWords::line(const FirmwareSignature& signature)
{
    return QCoreApplication::translate("SignatureWords", "Подпись: %1").arg(signature.summary());
}

std::optional<CliOutput::Failure> SignatureWords::refusal(const FirmwareSignature& signature)
{
    // A writable signature gives no failure; otherwise the message is the summary, a newline, then
    // the refusal text.
    if (signature.writable())
        return std::nullopt;
    return CliOutput::Failure { ExitCode::FileRefused, signature.refusalKind(),
        signature.summary() + QLatin1Char('\n') + signature.refusalText() };
}

void SignatureWords::warnIfUnsigned(const FirmwareSignature& signature, const QString& file)
{
    if (!signature.unsignedWarning())
        return;
    CliOutput::note(QCoreApplication::translate("SignatureWords",
        "Файл %1 не подписан: его происхождение не проверено. Записывайте только файлы из "
        "надежного источника.")
                        .arg(QFileInfo(file).fileName()));
}
