/*
 * Converts a SignaturePolicy to and from its configuration word and picks the stricter of two.
 * stricter() relies on the enum order Off < Warn < Require, so std::max returns the stricter.
 */
#include "signaturepolicy.h"

#include <algorithm>

std::optional<SignaturePolicy> SignaturePolicies::fromText(const QString& text)
{
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("off"))
        return SignaturePolicy::Off;
    if (word == QLatin1String("warn"))
        return SignaturePolicy::Warn;
    if (word == QLatin1String("require"))
        return SignaturePolicy::Require;
    return std::nullopt;
}

QString SignaturePolicies::text(SignaturePolicy policy)
{
    switch (policy) {
    case SignaturePolicy::Off:
        return QStringLiteral("off");
    case SignaturePolicy::Warn:
        return QStringLiteral("warn");
    case SignaturePolicy::Require:
        // Require falls through to the return below, which also answers for a value outside the
        // three named ones.
        break;
    }
    return QStringLiteral("require");
}

SignaturePolicy SignaturePolicies::stricter(SignaturePolicy a, SignaturePolicy b)
{
    return std::max(a, b);
}
