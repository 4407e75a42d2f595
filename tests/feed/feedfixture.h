#pragma once

#include "feedreport.h"
#include "feedupdate.h"
#include "firmwarelibrary.h"
#include "journal.h"
#include "minisignkit.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

// A feed as a publisher lays it out in a folder a web server serves (index.json, the files and
// their .minisig, signed by the real minisign), and a bench that reads it: its configuration
// (trusted keys, policy, feed), its firmware library, journal, state and partial downloads, all
// in a folder of the test's.
class FeedFixture {
public:
    FeedFixture();
    bool ready() const { return made; }
    QString lastError() const { return kit.lastError(); }

    // The folder the server serves; the feed is its feed/.
    QString served() const { return dir.filePath("www"); }
    QString feedFolder() const { return dir.filePath("www/feed"); }

    // A firmware file of the default identifier with version 1.MINOR.REVISION, of `blocks`
    // blocks of 1 KiB.
    static QByteArray firmware(quint8 minor, quint32 revision, int blocks = 4);
    // `bytes` under feed/NAME, signed by `key` (none: unsigned) for its identifier and version;
    // the catalogue entry that describes it.
    QJsonObject publish(const QString& name, const QByteArray& bytes,
        const QString& key = QStringLiteral("vendor"));
    // Bytes served under a name, as they are (what the server holds, whatever the catalogue says).
    bool serve(const QString& name, const QByteArray& bytes) const;
    // index.json (and its signature by `key`, none when empty) with these entries.
    bool writeIndex(const QJsonArray& firmware, qint64 serial = 1,
        const QDateTime& expires = QDateTime::currentDateTimeUtc().addDays(30),
        const QString& key = QStringLiteral("vendor"));
    bool signIndex(const QString& key = QStringLiteral("vendor"));

    // The bench's programmer.conf: the feed, the identifiers it fetches, its private CA.
    bool configure(const QString& feedUrl, const QStringList& identifiers = {},
        const QString& ca = QString()) const;
    bool setPolicy(const QString& policy) const { return kit.setPolicy(policy); }

    FeedUpdate::Options options() const;
    FeedReport run(const FeedUpdate::Options& options) const;
    FeedReport run() const { return run(options()); }
    FirmwareLibrary library() const;
    Journal journal() const;
    QString partialFolder() const { return dir.filePath("cache/feed"); }
    QString stateFile() const { return dir.filePath("state/feed-state.json"); }
    QString folder() const { return dir.path(); }

private:
    QTemporaryDir dir;
    MinisignKit kit;
    bool made = false;
};
