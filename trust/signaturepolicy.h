#pragma once

#include <QString>

#include <optional>

// What a bench does with firmware that is not signed by a key it trusts, from the loosest to the
// strictest, so that the stricter of two settings is simply the larger.
enum class SignaturePolicy {
    Off, // signatures are not looked at
    Warn, // an unsigned file is written after the user was told; a bad signature is refused
    Require, // only a file signed by a trusted key is written
};

namespace SignaturePolicies {
// "off", "warn", "require" (any case); nothing for any other word.
std::optional<SignaturePolicy> fromText(const QString& text);
QString text(SignaturePolicy policy);
SignaturePolicy stricter(SignaturePolicy a, SignaturePolicy b);
} // namespace SignaturePolicies
