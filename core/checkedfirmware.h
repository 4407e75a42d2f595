#pragma once

#include "firmwarefacts.h"
#include "firmwareimage.h"

#include <QByteArray>
#include <QString>

#include <memory>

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

    // The file read once (non-blocking, a regular file only, refused by its size first).
    static CheckedFirmware read(const QString& path);
    // Bytes already read; `path` is only recorded.
    static CheckedFirmware ofBytes(const QByteArray& bytes, const QString& path = QString());

    const FirmwareFacts& facts() const { return checked; }
    const QByteArray& bytes() const { return content; }
    // The records to write; empty unless usable().
    const FirmwareImage& image() const;
    bool usable() const { return checked.usable() && parsedImage != nullptr; }
    QString path() const { return checked.path; }
    QByteArray sha256() const { return checked.sha256; }

private:
    void parse();

    FirmwareFacts checked;
    QByteArray content;
    std::shared_ptr<const FirmwareImage> parsedImage;
};
