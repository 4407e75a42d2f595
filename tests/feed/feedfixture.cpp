#include "feedfixture.h"

#include "feedsettings.h"
#include "firmwarefacts.h"
#include "firmwaresignature.h"
#include "scenariobuilder.h"
#include "trustconfiguration.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

FeedFixture::FeedFixture()
    : kit(dir.filePath("kit"))
{
    // The library judges its copies by the configuration of the environment: this bench's.
    qputenv("XDG_CONFIG_DIRS", kit.systemFolder().toUtf8());
    qputenv("XDG_CONFIG_HOME", kit.userFolder().toUtf8());
    // Nor does a reading the program starts on its own touch the account's state or cache.
    qputenv("XDG_STATE_HOME", dir.filePath("state-home").toUtf8());
    qputenv("XDG_CACHE_HOME", dir.filePath("cache-home").toUtf8());
    made = dir.isValid() && QDir().mkpath(feedFolder()) && kit.makeKey("vendor")
        && kit.makeKey("stranger") && kit.trust("vendor");
}

QByteArray FeedFixture::firmware(quint8 minor, quint32 revision, int blocks)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(blocks);
    section.revisionMinor = minor;
    section.revision = revision;
    ScenarioBuilder::stampVersion(section);
    return ScenarioBuilder::firmwareFile({ section, ScenarioBuilder::carDatabaseSection(1) });
}

bool FeedFixture::serve(const QString& name, const QByteArray& bytes) const
{
    const QString path = feedFolder() + '/' + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QJsonObject FeedFixture::publish(const QString& name, const QByteArray& bytes, const QString& key)
{
    const FirmwareFacts facts = FirmwareFacts::ofBytes(bytes);
    if (!serve(name, bytes)
        || (!key.isEmpty()
            && !kit.sign(feedFolder() + '/' + name, key,
                FirmwareSignature::bindingText(facts.identifier, facts.version.text()))))
        return {};
    return QJsonObject { { "identifier", facts.identifier }, { "version", facts.version.text() },
        { "file", name }, { "size", bytes.size() },
        { "sha256",
            QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) },
        { "notes", QJsonObject { { "ru", "Новая прошивка" }, { "en", "New firmware" } } } };
}

bool FeedFixture::writeIndex(
    const QJsonArray& firmware, qint64 serial, const QDateTime& expires, const QString& key)
{
    const QJsonObject index { { "serial", serial },
        { "expires", expires.toUTC().toString(Qt::ISODate) }, { "firmware", firmware } };
    QFile::remove(feedFolder() + "/index.json.minisig");
    return serve("index.json", QJsonDocument(index).toJson()) && (key.isEmpty() || signIndex(key));
}

bool FeedFixture::signIndex(const QString& key)
{
    QFile::remove(feedFolder() + "/index.json.minisig");
    return kit.sign(feedFolder() + "/index.json", key, "tarsvind feed");
}

bool FeedFixture::configure(
    const QString& feedUrl, const QStringList& identifiers, const QString& ca) const
{
    const QString folder = kit.userFolder() + "/tarsvind-programmer";
    QDir().mkpath(folder);
    QFile file(folder + "/programmer.conf");
    QByteArray text = "[firmware]\nfeed = " + feedUrl.toUtf8() + '\n';
    if (!identifiers.isEmpty())
        text += "feed-identifiers = " + identifiers.join(", ").toUtf8() + '\n';
    if (!ca.isEmpty())
        text += "feed-ca = " + ca.toUtf8() + '\n';
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

FeedUpdate::Options FeedFixture::options() const
{
    FeedUpdate::Options options;
    options.stateFile = stateFile();
    options.partialFolder = partialFolder();
    return options;
}

FeedReport FeedFixture::run(const FeedUpdate::Options& options) const
{
    const QString user = kit.userFolder() + "/tarsvind-programmer";
    const QStringList system { kit.systemFolder() + "/tarsvind-programmer" };
    return FeedUpdate(FeedSettings::loadFrom(system, user),
        TrustConfiguration::loadFrom(system, user), library(), journal(), options)
        .run();
}

FirmwareLibrary FeedFixture::library() const
{
    return FirmwareLibrary(dir.filePath("data/firmware"), dir.filePath("work/firmware"));
}

Journal FeedFixture::journal() const { return Journal(dir.filePath("data/journal-test.jsonl")); }
