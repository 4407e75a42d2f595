#pragma once

#include "feedhttp.h"
#include "feedindex.h"
#include "feedreport.h"
#include "firmwarelibrary.h"
#include "journal.h"
#include "trustconfiguration.h"

#include <QUrl>

#include <optional>

// One file of the catalogue brought into the library: downloaded into a partial file named by
// its SHA-256 (resumed there next time, never under a final name), then its size, its SHA-256 and
// its own signature (by a trusted key, naming the identifier and version the catalogue gives)
// checked over the very bytes that enter the library. The journal notes every file brought.
class FeedFile {
public:
    FeedFile(const FeedIndex::Entry& entry, const QUrl& index, const TrustConfiguration& trust);
    FeedReport::File fetch(FeedHttp& http, const QString& partialFolder,
        const FirmwareLibrary& library, const Journal& journal, const FeedHttp::Progress& progress);

private:
    FeedReport::File refuse(const QString& kind, const QString& message) const;
    // The checked firmware, or nothing with the refusal in `refused`.
    std::optional<CheckedFirmware> check(
        FeedHttp& http, const QByteArray& bytes, FeedReport::File* refused) const;
    FeedReport::File keep(const CheckedFirmware& firmware, const FirmwareLibrary& library,
        const Journal& journal) const;

    FeedIndex::Entry entry;
    QUrl url;
    TrustConfiguration trust;
    FeedReport::File result;
};
