#include "journal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// The journal: whole lines in, whole entries out, and nothing earlier lost to a crash.
class tst_Journal : public QObject {
    Q_OBJECT
private slots:
    void init();

    void roundTrip();
    void tornLastLine();
    void killedWhileAppending();
    void malformedLines_data();
    void malformedLines();
    void symlinkRefused();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
};

namespace {

JournalEntry fullEntry()
{
    JournalEntry entry;
    entry.time = QDateTime(QDate(2024, 5, 1), QTime(9, 15, 0, 5), QTimeZone(2 * 3600));
    entry.operation = JournalEntry::Operation::FirmwareWrite;
    entry.identifier = QStringLiteral("A-120b-0500");
    entry.serial = QStringLiteral("ТК-0042");
    entry.firmwareBefore = QStringLiteral("1.02.0034");
    entry.firmwareAfter = QStringLiteral("1.03.4501");
    entry.firmwareFile = QStringLiteral("tarsvind-1.03.4501.bin");
    entry.firmwareCrc = 0x0BADF00Du;
    entry.carBefore = JournalEntry::Car { 1234, QStringLiteral("Лада Веста") };
    entry.carAfter = JournalEntry::Car { 0, QString() };
    entry.settingsBefore = QList<bool>(14, true);
    entry.settingsAfter = QList<bool>(14, false);
    entry.succeeded = false;
    entry.errors = { QStringLiteral("Конец записи :\nустройство не выполнило команду") };
    entry.backupPath = QStringLiteral("/home/u/backups/A-120b-0500-x/20240501-071500.json");
    return entry;
}

void compareEntries(const JournalEntry& a, const JournalEntry& b)
{
    QCOMPARE(a.time, b.time);
    QCOMPARE(a.operation, b.operation);
    QCOMPARE(a.identifier, b.identifier);
    QCOMPARE(a.serial, b.serial);
    QCOMPARE(a.firmwareBefore, b.firmwareBefore);
    QCOMPARE(a.firmwareAfter, b.firmwareAfter);
    QCOMPARE(a.firmwareFile, b.firmwareFile);
    QCOMPARE(a.firmwareCrc, b.firmwareCrc);
    QCOMPARE(a.carBefore.has_value(), b.carBefore.has_value());
    if (a.carBefore)
        QVERIFY(*a.carBefore == *b.carBefore);
    QCOMPARE(a.carAfter.has_value(), b.carAfter.has_value());
    if (a.carAfter)
        QVERIFY(*a.carAfter == *b.carAfter);
    QCOMPARE(a.settingsBefore, b.settingsBefore);
    QCOMPARE(a.settingsAfter, b.settingsAfter);
    QCOMPARE(a.succeeded, b.succeeded);
    QCOMPARE(a.errors, b.errors);
    QCOMPARE(a.backupPath, b.backupPath);
    QCOMPARE(a.noBackup, b.noBackup);
    QCOMPARE(a.restoredFrom, b.restoredFrom);
    QCOMPARE(a.refused, b.refused);
}

} // namespace

void tst_Journal::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    path = dir->filePath("data/journal.jsonl");
}

void tst_Journal::roundTrip()
{
    Journal journal(path);
    JournalEntry sparse;
    sparse.time = QDateTime::currentDateTime();
    sparse.operation = JournalEntry::Operation::SettingsSave;
    sparse.succeeded = true;
    sparse.noBackup = true;
    // A restore refused, and a backup the user asked for.
    JournalEntry refused = sparse;
    refused.operation = JournalEntry::Operation::Restore;
    refused.succeeded = false;
    refused.refused = true;
    refused.restoredFrom = QStringLiteral("/media/usb/копия.json");
    JournalEntry backup = sparse;
    backup.operation = JournalEntry::Operation::Backup;
    backup.backupPath = QStringLiteral("/media/usb/копия.json");
    QVERIFY(journal.append(fullEntry()));
    QVERIFY(journal.append(sparse));
    QVERIFY(journal.append(refused));
    QVERIFY(journal.append(backup));

    const Journal::Reading reading = journal.read();
    QCOMPARE(reading.skipped, 0);
    QCOMPARE(reading.entries.size(), 4);
    compareEntries(reading.entries[0], fullEntry());
    compareEntries(reading.entries[1], sparse);
    compareEntries(reading.entries[2], refused);
    compareEntries(reading.entries[3], backup);
    // The keys only these lines need are left off the others, as older versions wrote them.
    QVERIFY(!fullEntry().toJson().contains("refused"));
    QVERIFY(!fullEntry().toJson().contains("restoredFrom"));
    QVERIFY(backup.toJson().contains("\"operation\":\"backup\""));

    // One entry per line: a line break inside a text does not split the entry.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count('\n'), 4);
    QCOMPARE(file.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

void tst_Journal::tornLastLine()
{
    Journal journal(path);
    QVERIFY(journal.append(fullEntry()));
    // What a program that died in the middle of a write leaves behind.
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(fullEntry().toJson().left(40));
    file.close();

    Journal::Reading reading = journal.read();
    QCOMPARE(reading.entries.size(), 1);
    QCOMPARE(reading.skipped, 1);

    // The next entry starts a line of its own and is not lost with the torn one.
    QVERIFY(journal.append(fullEntry()));
    reading = journal.read();
    QCOMPARE(reading.entries.size(), 2);
    QCOMPARE(reading.skipped, 1);
}

void tst_Journal::killedWhileAppending()
{
    Journal journal(path);
    QVERIFY(journal.append(fullEntry()));
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        for (;;)
            journal.append(fullEntry());
    }
    // Let it write for a while, then kill it wherever it is.
    QTest::qWait(150);
    QCOMPARE(kill(child, SIGKILL), 0);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));

    const Journal::Reading reading = journal.read();
    QVERIFY(reading.entries.size() > 1);
    QVERIFY(reading.skipped <= 1); // at most the line it was writing
    for (const JournalEntry& entry : reading.entries)
        compareEntries(entry, fullEntry());
}

void tst_Journal::malformedLines_data()
{
    QTest::addColumn<QByteArray>("line");
    const QByteArray good = fullEntry().toJson();
    auto replaced = [&good](const char* from, const char* to) {
        QByteArray line = good;
        return line.replace(from, to);
    };
    QTest::newRow("not JSON") << QByteArray("hello");
    QTest::newRow("torn") << good.left(good.size() - 1);
    QTest::newRow("unknown operation") << replaced("\"firmware-write\"", "\"format-disk\"");
    QTest::newRow("result neither ok nor failed") << replaced("\"failed\"", "\"maybe\"");
    QTest::newRow("CRC not hexadecimal") << replaced("0badf00d", "0badf00x");
    QTest::newRow("car number out of range") << replaced("1234", "12345");
    QTest::newRow("no time") << replaced("\"time\"", "\"when\"");
    QTest::newRow("no marker") << replaced("\"noBackup\"", "\"backupTaken\"");
    QTest::newRow("refusal not a truth value")
        << replaced("\"noBackup\":false", "\"noBackup\":false,\"refused\":\"yes\"");
}

void tst_Journal::malformedLines()
{
    QFETCH(QByteArray, line);
    QVERIFY(JournalEntry::fromJson(fullEntry().toJson()).has_value());
    QVERIFY(!JournalEntry::fromJson(line).has_value());
}

void tst_Journal::symlinkRefused()
{
    // The journal is never written through a link someone else put in its place.
    QVERIFY(QDir().mkpath(dir->filePath("data")));
    const QString target = dir->filePath("elsewhere");
    QVERIFY(QFile::link(target, path));
    QString error;
    QVERIFY(!Journal(path).append(fullEntry(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(target));
}

QTEST_GUILESS_MAIN(tst_Journal)
#include "tst_journal.moc"
