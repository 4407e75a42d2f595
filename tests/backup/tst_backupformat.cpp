/*
 * Checks that BackupFormat::encode and decode are exact inverses for a record full of awkward
 * text. It also checks that decode sorts each kind of bad input into one BackupProblem with its
 * matching message. sampleRecord is the single source of good data: refused_data encodes it, edits
 * one JSON field or the page hex, and expects a specific problem. The cases range from input that
 * is no backup at all, through damaged JSON and a page that fails its seal, to a sealed page that
 * disagrees with the readable car and settings fields. files covers BackupFile: it must refuse to
 * write what decode would refuse, and report paths it cannot open or write.
 */
#include "backupfile.h"
#include "backupformat.h"
#include "scenariobuilder.h"
#include "settingsblock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

// Needed so BackupProblem can be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(BackupProblem)

// The backup file: what is written comes back whole, and anything else is refused with a reason.
class tst_BackupFormat : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void refused_data();
    void refused();
    void files();
};

namespace {

BackupRecord sampleRecord()
{
    BackupRecord record;
    record.identifier = QStringLiteral("A-120b-0500");
    // The quotes here, the newline in the car name and the Cyrillic text check that JSON escaping
    // and UTF-8 survive the round trip.
    record.serial = QStringLiteral("ТК-0042 \"7\"");
    record.firmwareVersion = QStringLiteral("1.02.0034");
    // Milliseconds and a +03:00 offset: roundTrip checks that both come back, and that the time
    // text keeps the offset instead of turning into UTC.
    record.time = QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56, 789), QTimeZone(3 * 3600));
    record.carName = QStringLiteral("Лада Веста\nновая");
    // Car 1234 with only the first three settings given; roundTrip expects the other eleven of the
    // fourteen to read as off.
    record.page = ScenarioBuilder::settingsPage(1234, { true, false, true });
    record.page[500] = char(0x5A); // bytes the programmer does not interpret travel too
    // Sealed after the extra byte is set; sealing first would leave a page that fails its check,
    // which is the PageDamaged case below.
    SettingsBlock::seal(reinterpret_cast<quint8*>(record.page.data()));
    return record;
}

QJsonObject sampleObject()
{
    return QJsonDocument::fromJson(BackupFormat::encode(sampleRecord())).object();
}

QByteArray bytesOf(const QJsonObject& object) { return QJsonDocument(object).toJson(); }

// Copies the sample page, sets one byte, and re-seals only when asked. This lets a row build
// either a page whose seal fails, or one whose seal passes although its content changed.
QString pageHexWith(int offset, quint8 value, bool seal)
{
    QByteArray page = sampleRecord().page;
    page[offset] = char(value);
    if (seal)
        SettingsBlock::seal(reinterpret_cast<quint8*>(page.data()));
    // Hex doubles the length: the page's 1024 bytes give 2048 digits, so left(2046) in
    // refused_data is exactly one byte short.
    return QString::fromLatin1(page.toHex());
}

} // namespace

void tst_BackupFormat::roundTrip()
{
    const BackupRecord record = sampleRecord();
    const QByteArray bytes = BackupFormat::encode(record);
    const BackupReading reading = BackupFormat::decode(bytes);

    QVERIFY2(reading.ok(), qPrintable(reading.message));
    QCOMPARE(reading.record.identifier, record.identifier);
    QCOMPARE(reading.record.serial, record.serial);
    QCOMPARE(reading.record.firmwareVersion, record.firmwareVersion);
    QCOMPARE(reading.record.time, record.time);
    QCOMPARE(reading.record.time.offsetFromUtc(), 3 * 3600);
    QCOMPARE(reading.record.carName, record.carName);
    QCOMPARE(reading.record.page, record.page);

    // What people read in the file: the car and the settings by name, in the panel's order.
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    QCOMPARE(object.value("format").toString(), QStringLiteral("tarsvind-settings-backup"));
    QCOMPARE(object.value("version").toInt(), 1);
    // The time is stored as ISO text with its milliseconds and offset, not converted to UTC.
    QCOMPARE(object.value("time").toString(), QStringLiteral("2024-05-01T12:34:56.789+03:00"));
    QCOMPARE(object.value("car").toObject().value("number").toInt(), 1234);
    const QJsonArray settings = object.value("settings").toArray();
    QCOMPARE(settings.size(), 14);
    QCOMPARE(settings[0].toObject().value("name").toString(), QStringLiteral("Педаль тормоза"));
    const QList<bool> expected = { true, false, true };
    // expected.value(k, false) stretches the three given settings to fourteen: true, false, true,
    // then eleven false.
    for (int k = 0; k < 14; ++k)
        QCOMPARE(settings[k].toObject().value("on").toBool(), expected.value(k, false));
}

void tst_BackupFormat::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<BackupProblem>("problem");

    const QByteArray good = BackupFormat::encode(sampleRecord());
    // Each call starts from a fresh sample, so rows never see each other's edits. An Undefined
    // value removes the key instead of setting it.
    auto edited = [](const QString& key, const QJsonValue& value) {
        QJsonObject object = sampleObject();
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        return bytesOf(object);
    };
    // The second setting is off in the sample, so switching it on is a real change that the page
    // does not agree with.
    QJsonObject flipped = sampleObject();
    QJsonArray settings = flipped.value("settings").toArray();
    QJsonObject second = settings[1].toObject();
    second.insert("on", true);
    settings[1] = second;
    flipped.insert("settings", settings);
    QJsonObject renamed = sampleObject();
    settings = renamed.value("settings").toArray();
    QJsonObject first = settings[0].toObject();
    first.insert("name", "Brake");
    settings[0] = first;
    renamed.insert("settings", settings);
    QJsonObject shortList = sampleObject();
    settings = shortList.value("settings").toArray();
    // Leaves thirteen of the fourteen entries; the list must name every setting in the page to be
    // accepted.
    settings.removeLast();
    shortList.insert("settings", settings);

    QTest::newRow("empty file") << QByteArray() << BackupProblem::NotABackup;
    QTest::newRow("plain text") << QByteArray("settings\n") << BackupProblem::NotABackup;
    QTest::newRow("a JSON array") << QByteArray("[1, 2]") << BackupProblem::NotABackup;
    QTest::newRow("another program's JSON")
        << edited("format", "something-else") << BackupProblem::NotABackup;
    // Trailing spaces keep the JSON valid, so the only possible reason for refusal is the size,
    // now past MaxSize.
    QTest::newRow("too large to be a backup")
        << good + QByteArray(BackupFormat::MaxSize, ' ') << BackupProblem::NotABackup;
    // JSON that starts like a backup but is cut off counts as Damaged, unlike text that is no
    // backup at all.
    QTest::newRow("cut short") << good.left(good.size() / 2) << BackupProblem::Damaged;
    QTest::newRow("cut before its end") << good.left(good.size() - 3) << BackupProblem::Damaged;
    // A higher number counts as a newer format, while the text "1" is the wrong type and counts as
    // Damaged.
    QTest::newRow("from a newer program") << edited("version", 2) << BackupProblem::NewerFormat;
    QTest::newRow("version as text") << edited("version", "1") << BackupProblem::Damaged;
    QTest::newRow("no identifier")
        << edited("identifier", QJsonValue::Undefined) << BackupProblem::Damaged;
    QTest::newRow("serial a number") << edited("serial", 42) << BackupProblem::Damaged;
    QTest::newRow("time not a time") << edited("time", "yesterday") << BackupProblem::Damaged;
    QTest::newRow("page one byte short")
        << edited("page", pageHexWith(0, 0x34, false).left(2046)) << BackupProblem::Damaged;
    QTest::newRow("page with a non-hex digit")
        << edited("page", pageHexWith(0, 0x34, false).replace(100, 2, "zz"))
        << BackupProblem::Damaged;
    // One byte changed and left unsealed fails the page's own check. Once re-sealed, the page
    // checks out but no longer agrees with the car and settings written beside it.
    QTest::newRow("page edited by hand")
        << edited("page", pageHexWith(0, 0x35, false)) << BackupProblem::PageDamaged;
    QTest::newRow("page edited and sealed, car left")
        << edited("page", pageHexWith(0, 0x35, true)) << BackupProblem::Contradicts;
    QTest::newRow("car number edited")
        << edited("car", QJsonObject { { "number", 1235 }, { "name", "x" } })
        << BackupProblem::Contradicts;
    QTest::newRow("car without a name")
        << edited("car", QJsonObject { { "number", 1234 } }) << BackupProblem::Contradicts;
    QTest::newRow("a setting switched by hand") << bytesOf(flipped) << BackupProblem::Contradicts;
    QTest::newRow("a setting renamed") << bytesOf(renamed) << BackupProblem::Contradicts;
    QTest::newRow("thirteen settings") << bytesOf(shortList) << BackupProblem::Contradicts;
}

void tst_BackupFormat::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(BackupProblem, problem);

    const BackupReading reading = BackupFormat::decode(bytes);
    QVERIFY(!reading.ok());
    QCOMPARE(reading.problem, problem);
    // Each problem has one fixed, non-empty message, so the text shown depends only on the
    // problem.
    QCOMPARE(reading.message, BackupFormat::problemText(problem));
    QVERIFY(!reading.message.isEmpty());
}

void tst_BackupFormat::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("deep/folder/backup.json");
    // The deep/folder path does not exist yet, so write has to create the folders on its way.
    QVERIFY(BackupFile::write(sampleRecord(), path).ok());
    const BackupReading back = BackupFile::read(path);
    QVERIFY2(back.ok(), qPrintable(back.message));
    QCOMPARE(back.record.page, sampleRecord().page);

    // A record the reader would refuse is never written, and the old file stays.
    BackupRecord broken = sampleRecord();
    // Flips the lowest bit of one byte without re-sealing, so the page fails its check on writing
    // just as it would on reading.
    broken.page[3] = char(broken.page[3] ^ 1);
    QCOMPARE(BackupFile::write(broken, path).problem, BackupProblem::PageDamaged);
    BackupRecord anonymous = sampleRecord();
    anonymous.identifier.clear();
    QCOMPARE(BackupFile::write(anonymous, path).problem, BackupProblem::Damaged);
    QVERIFY(BackupFile::read(path).ok());

    QCOMPARE(BackupFile::read(dir.filePath("missing.json")).problem, BackupProblem::CannotOpen);
    QVERIFY(QDir(dir.path()).mkdir("blocked"));
    QFile blocker(dir.filePath("blocked/file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file stands where a folder is needed, so no folder can be made there and the write
    // fails.
    const BackupReading failed = BackupFile::write(sampleRecord(), dir.filePath("blocked/file/x"));
    QCOMPARE(failed.problem, BackupProblem::CannotWrite);
    // The message begins with the fixed text for CannotWrite and may carry more detail after it.
    QVERIFY(failed.message.startsWith(BackupFormat::problemText(BackupProblem::CannotWrite)));
}

QTEST_GUILESS_MAIN(tst_BackupFormat)
#include "tst_backupformat.moc"
