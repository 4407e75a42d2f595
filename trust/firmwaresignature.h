#pragma once

#include "signaturepolicy.h"
#include "trustconfiguration.h"

#include <QByteArray>
#include <QString>

#include <future>
#include <optional>

// Who vouches for a firmware file's bytes, and whether this bench's policy lets them be written.
// Judged once, over the very bytes read, with the signature file read beside them at the same
// moment; everything later (the questions, the journal, the write) goes by this value.
struct FirmwareSignature {
    enum class State {
        Unsigned, // no FILE.minisig beside the file
        Signed, // a good signature by a trusted key, bound to this identifier and version
        BadSignature, // a signature file that is no signature, or does not verify
        UntrustedKey, // a good form, but by a key this bench does not trust
        RevokedKey, // by a key withdrawn in the configuration
        Mismatch, // a good signature whose trusted comment names another file (or none)
    };

    State state = State::Unsigned;
    SignaturePolicy policy = SignaturePolicy::Warn;
    QString signer; // the trusted key's name, when signed
    QString keyId; // as minisign prints it, when the signature names one
    QString trustedComment;

    // `signatureFile` is the content of FILE.minisig, nothing when there is none.
    static FirmwareSignature judge(const QByteArray& bytes,
        const std::optional<QByteArray>& signatureFile, const QString& identifier,
        const QString& version, const TrustConfiguration& trust);
    // The same in two steps: the signature is verified (the whole file hashed) on a thread of its
    // own from start() on, beside whatever else the caller reads from the bytes; finish() binds
    // it to the identifier and version the file turned out to have.
    class Check;
    // The words a trusted comment must hold for this identifier and version.
    static QString bindingText(const QString& identifier, const QString& version);

    bool isSigned() const { return state == State::Signed; }
    // Whether the policy lets these bytes be written.
    bool writable() const;
    // An unsigned file the policy lets through only after the user was told.
    bool unsignedWarning() const
    {
        return state == State::Unsigned && policy == SignaturePolicy::Warn;
    }
    // The command line's kind of refusal ("unsigned", "bad-signature", "untrusted-key",
    // "revoked-key", "signature-mismatch"); empty when writable.
    QString refusalKind() const;
    // What the journal and the record keep: the signer's key id, "unsigned", or "unverified" for
    // a signature that did not hold (written only with signatures off).
    QString journalText() const;
    // "Подписано: NAME (ключ …)" or "Без подписи", and for a refused signature what is wrong.
    QString summary() const;
    // The same beside a "Подпись:" label, where a key id would not fit: NAME for a good one.
    QString shortText() const;
    // Why the file is refused and what to do, for a box or stderr; empty when writable.
    QString refusalText() const;
};

class FirmwareSignature::Check {
public:
    Check(const QByteArray& bytes, const std::optional<QByteArray>& signatureFile,
        const TrustConfiguration& trust);
    FirmwareSignature finish(const QString& identifier, const QString& version);

private:
    FirmwareSignature verdict;
    std::future<bool> verified; // valid only while a signature by a trusted key is verified
};
