#pragma once

#include "clioutput.h"
#include "firmwaresignature.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// How the command line speaks of a firmware file's signature, alike in `check`, `firmware`,
// `flash` and the line's batch work.
namespace SignatureWords {
// {"state", "signer", "keyId", "policy", "writable"}: state is "signed", "unsigned" or the kind of
// refusal a bad one earns ("bad-signature", "untrusted-key", "revoked-key",
// "signature-mismatch"), whatever the policy makes of it.
QJsonObject json(const FirmwareSignature& signature);
// "Подпись: Подписано: NAME (ключ …)" and the like, for the text result.
QString line(const FirmwareSignature& signature);
// The file refused for its signature: status 4 with its own kind; nothing when it may be written.
std::optional<CliOutput::Failure> refusal(const FirmwareSignature& signature);
// Under `warn`, an unsigned file is written after a line on stderr says so.
void warnIfUnsigned(const FirmwareSignature& signature, const QString& file);
} // namespace SignatureWords
