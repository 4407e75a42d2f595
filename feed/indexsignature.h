#pragma once

#include "feedreport.h"
#include "trustconfiguration.h"

#include <QByteArray>
#include <QString>

// Whether a feed's catalogue is signed by a key this bench trusts: a minisign signature
// (index.json.minisig) over its exact bytes, by a trusted key not withdrawn. Unlike a firmware
// file's, this signature is required whatever the signature policy says: a feed is exactly where
// someone in the middle would sit.
class IndexSignature {
public:
    // None when good; otherwise Untrusted or BadSignature, with the reason in `message`.
    static FeedReport::Problem check(const QByteArray& index, const QByteArray& signatureFile,
        const TrustConfiguration& trust, QString* message);
};
