/*
 * Reads and writes a one-line note beside a library copy naming the address it was fetched from.
 * record writes the fully encoded URL and a newline, and `of` reads it back, giving an empty URL
 * for any note that is not a valid http or https address.
 */
#include "feedorigin.h"

#include "datafile.h"
#include "durablefile.h"

namespace {

constexpr qint64 MaxOriginFile = 4096;

} // namespace

// For example, a copy at lib/x.bin gets its note at lib/x.bin.origin.
QString FeedOrigin::pathFor(const QString& copy) { return copy + QStringLiteral(".origin"); }

bool FeedOrigin::record(const QString& copy, const QUrl& source)
{
    QString error;
    const DurableFile::Created created = DurableFile::create(
        pathFor(copy), source.toString(QUrl::FullyEncoded).toUtf8() + '\n', &error);
    // The error text is dropped; any outcome but Failed counts as success.
    return created != DurableFile::Created::Failed;
}

QUrl FeedOrigin::of(const QString& copy)
{
    const DataFile::Reading read = DataFile::read(pathFor(copy), MaxOriginFile);
    if (!read.ok())
        return QUrl();
    // trimmed() strips the newline that record appends.
    const QUrl url(QString::fromUtf8(read.bytes.trimmed()), QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        ? url
        : QUrl();
}
