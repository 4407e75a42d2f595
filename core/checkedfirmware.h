#pragma once

#include "firmwarefacts.h"
#include "firmwareimage.h"
#include "trustconfiguration.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// A firmware file as it was read and checked, once: its bytes, what they are (FirmwareFacts,
// whose SHA-256 is that of these bytes), and, for a file that may be written, the image parsed
// from them after their CRC-32 held. Everything after the check (the questions, the journal,
// the library's copy, every block written) goes by this value, never by the file's name again:
// a file replaced on disk after it was approved changes nothing of what is written.
//
// Cheap to copy: the bytes and the image are shared, never changed.
class CheckedFirmware {
public:
    CheckedFirmware() = default;

    // The file read once (non-blocking, a regular file only, refused by its size first), and
    // its signature PATH.minisig beside it, judged against `trust` over the bytes read.
    static CheckedFirmware read(
        const QString& path, const TrustConfiguration& trust = TrustConfiguration::load());
    // Bytes already read, with the content of their signature file when there was one; `path` is
    // only recorded.
    static CheckedFirmware ofBytes(const QByteArray& bytes, const QString& path = QString(),
        const std::optional<QByteArray>& signatureFile = std::nullopt,
        const TrustConfiguration& trust = TrustConfiguration::load());
    // The signature file beside `path`, read as a file of the shared data folder is read: nothing
    // when there is none; anything there that cannot be read (a FIFO, a huge file, a stranger's
    // link) comes back empty, which no signature is, so it is refused rather than passed over.
    static std::optional<QByteArray> readSignatureBeside(const QString& path);
    static QString signaturePath(const QString& path);

    const FirmwareFacts& facts() const { return checked; }
    const QByteArray& bytes() const { return content; }
    // The records to write; empty unless usable().
    const FirmwareImage& image() const;
    bool usable() const { return checked.usable() && parsedImage != nullptr; }
    QString path() const { return checked.path; }
    QByteArray sha256() const { return checked.sha256; }
    const FirmwareSignature& signature() const { return checked.signature; }
    // The signature file as it was read with the bytes: what the library keeps beside its copy.
    const std::optional<QByteArray>& signatureFile() const { return signatureContent; }

private:
    void parse();
    void judge(FirmwareSignature::Check& check);

    FirmwareFacts checked;
    QByteArray content;
    std::optional<QByteArray> signatureContent;
    std::shared_ptr<const FirmwareImage> parsedImage;
};
