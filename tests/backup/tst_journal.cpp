#include "journal.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <csignal>
#include <sys/stat.h>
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
    void linesOfAnEarlierVersionRead();
    void progressLinesTellHowFarAWriteGot();
    void lastWriteOfAModule_data();
    void lastWriteOfAModule();
    void cutWriteJudgedByBootAndStart_data();
    void cutWriteJudgedByBootAndStart();
    void cutWriteNotHiddenByAnotherBench();
    void overlongLinesSkippedUnheld();
    void fifoUnderTheJournalsNameSaid();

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
    entry.firmwareFileVersion = QStringLiteral("1.03.4501");
    entry.firmwareSha256 = QByteArray(64, 'c');
    entry.blocksWritten = 96;
    entry.blocksTotal = 256;
    return entry;
}

// A write's line as ModuleOperations writes it: one id for all of its lines.
JournalEntry writeLine(JournalEntry::Operation operation, const QString& serial,
    JournalEntry::Stage stage, const QString& id = QString())
{
    JournalEntry entry;
    entry.time = QDateTime::currentDateTime();
    entry.operation = operation;
    entry.identifier = QStringLiteral("T-0102-0300");
    entry.serial = serial;
    entry.stage = stage;
    entry.id = id;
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
    QCOMPARE(a.source, b.source);
    QCOMPARE(a.refused, b.refused);
    QCOMPARE(a.firmwareFileVersion, b.firmwareFileVersion);
    QCOMPARE(a.firmwareSha256, b.firmwareSha256);
    QCOMPARE(a.blocksWritten, b.blocksWritten);
    QCOMPARE(a.blocksTotal, b.blocksTotal);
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
    // A file the firmware feed brought: no module, and where it came from.
    JournalEntry fromFeed = sparse;
    fromFeed.operation = JournalEntry::Operation::FeedDownload;
    fromFeed.identifier = QStringLiteral("T-0102-0300");
    fromFeed.firmwareFile = QStringLiteral("T-0102-0300-1.03.4501.bin");
    fromFeed.firmwareFileVersion = QStringLiteral("1.03.4501");
    fromFeed.source = QStringLiteral("https://firmware.example/tarsvind/t-1.03.4501.bin");
    QVERIFY(journal.append(fullEntry()));
    QVERIFY(journal.append(sparse));
    QVERIFY(journal.append(refused));
    QVERIFY(journal.append(backup));
    QVERIFY(journal.append(fromFeed));

    const Journal::Reading reading = journal.read();
    QCOMPARE(reading.skipped, 0);
    QCOMPARE(reading.entries.size(), 5);
    compareEntries(reading.entries[0], fullEntry());
    compareEntries(reading.entries[1], sparse);
    compareEntries(reading.entries[2], refused);
    compareEntries(reading.entries[3], backup);
    compareEntries(reading.entries[4], fromFeed);
    // The keys only these lines need are left off the others, as older versions wrote them.
    QVERIFY(!fullEntry().toJson().contains("refused"));
    QVERIFY(!fullEntry().toJson().contains("restoredFrom"));
    QVERIFY(!fullEntry().toJson().contains("source"));
    QVERIFY(backup.toJson().contains("\"operation\":\"backup\""));
    QVERIFY(fromFeed.toJson().contains("\"operation\":\"feed-download\""));

    // One entry per line: a line break inside a text does not split the entry.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count('\n'), 5);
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
    QCOMPARE(reading.damagedFiles, QStringList { QFileInfo(path).absoluteFilePath() });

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
    // Let it write a few lines, however slowly it runs, then kill it wherever it is.
    const qint64 first = QFileInfo(path).size();
    const bool wrote = QTest::qWaitFor([&] { return QFileInfo(path).size() > 4 * first; }, 50000);
    QCOMPARE(kill(child, SIGKILL), 0);
    QVERIFY(wrote);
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
    QTest::newRow("blocks below zero") << replaced("\"blocksWritten\":96", "\"blocksWritten\":-1");
    QTest::newRow("blocks not whole") << replaced("\"blocksTotal\":256", "\"blocksTotal\":25.6");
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

// Lines written before writes had ids, progress and content hashes read as they always did.
void tst_Journal::linesOfAnEarlierVersionRead()
{
    const QByteArray line
        = R"({"time":"2024-05-01T09:15:00.005+02:00","operation":"firmware-write",)"
          R"("identifier":"A-120b-0500","serial":"000123","firmwareBefore":"1.02.0034",)"
          R"("firmwareAfter":"1.03.4501","firmwareFile":"tarsvind-1.03.4501.bin",)"
          R"("firmwareCrc":"0badf00d","carBefore":null,"carAfter":null,)"
          R"("settingsBefore":null,"settingsAfter":null,"result":"ok","errors":[],)"
          R"("backup":null,"noBackup":false})";
    const std::optional<JournalEntry> entry = JournalEntry::fromJson(line);
    QVERIFY(entry);
    QCOMPARE(entry->stage, JournalEntry::Stage::Ended);
    QVERIFY(entry->succeeded);
    QCOMPARE(entry->firmwareCrc, std::optional<quint32>(0x0badf00du));
    QVERIFY(entry->firmwareSha256.isEmpty() && entry->firmwareFileVersion.isEmpty());
    QVERIFY(!entry->blocksWritten && !entry->blocksTotal);
    // And a line without them is written without them, as before.
    JournalEntry sparse = *entry;
    QVERIFY(!sparse.toJson().contains("blocks") && !sparse.toJson().contains("Sha256"));
}

// A killed program leaves its start line and the progress lines it got to; whoever reads the
// journal sees one write, cut off after the last progress line's blocks. Once the write has an
// end line, only the end counts.
void tst_Journal::progressLinesTellHowFarAWriteGot()
{
    using Stage = JournalEntry::Stage;
    using Operation = JournalEntry::Operation;
    Journal journal(path);
    const QString id = Journal::newId();
    JournalEntry started = writeLine(Operation::FirmwareWrite, "S1", Stage::Started, id);
    started.blocksTotal = 256;
    QVERIFY(journal.append(started));
    for (quint32 blocks : { 26u, 52u }) {
        JournalEntry progress = started;
        progress.stage = Stage::Progress;
        progress.blocksWritten = blocks;
        QVERIFY(journal.append(progress));
    }

    QList<JournalEntry> history = Journal::history(journal.read().entries);
    QCOMPARE(history.size(), 1);
    QCOMPARE(history[0].stage, Stage::Interrupted);
    QCOMPARE(history[0].blocksWritten, std::optional<quint32>(52));
    const QList<JournalEntry> open = journal.unfinished("T-0102-0300", "S1");
    QCOMPARE(open.size(), 1);
    QCOMPARE(open[0].blocksWritten, std::optional<quint32>(52));
    // A module that does not tell its identifier is known by its serial number.
    QCOMPARE(journal.unfinished(QString(), "S1").size(), 1);
    QVERIFY(journal.unfinished("X-0000-0000", "S1").isEmpty());

    const QList<JournalEntry> closed = journal.closeUnfinished(QString(), "S1");
    QCOMPARE(closed.size(), 1);
    history = Journal::history(journal.read().entries);
    QCOMPARE(history.size(), 1);
    QCOMPARE(history[0].stage, Stage::Interrupted);
    QCOMPARE(history[0].blocksWritten, std::optional<quint32>(52));
    QVERIFY(journal.unfinished(QString(), "S1").isEmpty());
}

void tst_Journal::lastWriteOfAModule_data()
{
    using Stage = JournalEntry::Stage;
    using Operation = JournalEntry::Operation;
    QTest::addColumn<QList<JournalEntry>>("lines");
    QTest::addColumn<int>("expected"); // index into lines, -1 for none
    const QString id = Journal::newId();
    const JournalEntry firmware = writeLine(Operation::FirmwareWrite, "S1", Stage::Ended, id);
    JournalEntry read = writeLine(Operation::Info, "S1", Stage::Ended);
    read.succeeded = true;
    // Refused before it began: no id, and the module as it was.
    const JournalEntry refused = writeLine(Operation::SettingsSave, "S1", Stage::Ended);
    JournalEntry oldWrite = writeLine(Operation::Restore, "S1", Stage::Ended);
    oldWrite.succeeded = true;
    const JournalEntry otherModule
        = writeLine(Operation::SettingsSave, "S2", Stage::Ended, Journal::newId());
    QTest::newRow("none") << QList<JournalEntry> { read } << -1;
    QTest::newRow("reads after it do not count")
        << QList<JournalEntry> { firmware, read, read } << 0;
    QTest::newRow("a write refused before it began does not count")
        << QList<JournalEntry> { firmware, refused } << 0;
    QTest::newRow("an older journal's write that went through counts")
        << QList<JournalEntry> { firmware, oldWrite } << 1;
    QTest::newRow("another module's write does not count")
        << QList<JournalEntry> { firmware, otherModule } << 0;
}

void tst_Journal::lastWriteOfAModule()
{
    QFETCH(QList<JournalEntry>, lines);
    QFETCH(int, expected);
    Journal journal(path);
    for (const JournalEntry& line : lines)
        QVERIFY(journal.append(line));
    const std::optional<JournalEntry> last = journal.lastWrite("T-0102-0300", "S1");
    QCOMPARE(last.has_value(), expected >= 0);
    if (last) {
        QCOMPARE(last->operation, lines[expected].operation);
        QCOMPARE(last->id, lines[expected].id);
    }
}

// A start line of this process's id is still running only when its boot and start time agree:
// after a reboot, or once the id went to another process, the write was cut off.
void tst_Journal::cutWriteJudgedByBootAndStart_data()
{
    QTest::addColumn<bool>("sameBoot");
    QTest::addColumn<bool>("sameStart");
    QTest::addColumn<bool>("offered");
    QTest::newRow("this very process") << true << true << false;
    QTest::newRow("id reused after a reboot") << false << true << true;
    QTest::newRow("id reused within the boot") << true << false << true;
}

void tst_Journal::cutWriteJudgedByBootAndStart()
{
    QFETCH(bool, sameBoot);
    QFETCH(bool, sameStart);
    QFETCH(bool, offered);
    Journal journal(dir->filePath("data/journal-own.jsonl"));
    JournalEntry started = writeLine(JournalEntry::Operation::FirmwareWrite, "S1",
        JournalEntry::Stage::Started, Journal::newId());
    Journal::markRunning(started);
    QVERIFY(!started.boot.isEmpty() && started.processStart > 0);
    if (!sameBoot)
        started.boot = QStringLiteral("00000000-0000-0000-0000-000000000000");
    if (!sameStart)
        started.processStart += 1;
    QVERIFY(journal.append(started));
    QCOMPARE(journal.unfinished("T-0102-0300", "S1").size(), offered ? 1 : 0);
    const std::optional<JournalEntry> last = journal.lastWrite("T-0102-0300", "S1");
    QVERIFY(last);
    QCOMPARE(
        last->stage, offered ? JournalEntry::Stage::Interrupted : JournalEntry::Stage::Started);
}

// Another bench's later line for the same module (its clock ahead, or a line made up) hides
// neither this bench's cut write nor the offer to finish it.
void tst_Journal::cutWriteNotHiddenByAnotherBench()
{
    Journal journal(dir->filePath("data/journal-own.jsonl"));
    JournalEntry started = writeLine(JournalEntry::Operation::FirmwareWrite, "S1",
        JournalEntry::Stage::Started, Journal::newId());
    Journal::markRunning(started);
    started.processStart += 1; // its process is gone
    QVERIFY(journal.append(started));
    Journal other(dir->filePath("data/journal-0badbe7c.jsonl"));
    JournalEntry later = writeLine(
        JournalEntry::Operation::FirmwareWrite, "S1", JournalEntry::Stage::Ended, Journal::newId());
    later.time = started.time.addDays(3);
    later.succeeded = true;
    later.machine = started.machine; // even one that claims to be this machine
    QVERIFY(other.append(later));

    const std::optional<JournalEntry> last = journal.lastWrite("T-0102-0300", "S1");
    QVERIFY(last);
    QCOMPARE(last->id, started.id);
    QCOMPARE(last->stage, JournalEntry::Stage::Interrupted);
    QCOMPARE(journal.unfinished("T-0102-0300", "S1").size(), 1);
    // Both are in the history, the other bench's as its own.
    const Journal::Reading reading = journal.read();
    QCOMPARE(reading.entries.size(), 2);
    QVERIFY(!Journal::thisMachine(reading.entries.last()));
}

// A line far longer than any entry, with no line break, is skipped and counted, and the whole
// lines around it are read.
void tst_Journal::overlongLinesSkippedUnheld()
{
    Journal journal(path);
    const JournalEntry entry
        = writeLine(JournalEntry::Operation::Info, "S1", JournalEntry::Stage::Ended);
    QVERIFY(journal.append(entry));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(QByteArray(1024 * 1024, 'x') + '\n');
    }
    QVERIFY(journal.append(entry));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(QByteArray(300 * 1024, '{'));
    }
    const Journal::Reading reading = journal.read();
    QCOMPARE(reading.entries.size(), 2);
    QCOMPARE(reading.skipped, 2);
    QCOMPARE(reading.damagedFiles, QStringList { path });
}

// A FIFO where the journal should be neither hangs the reader nor the writer, and is said.
void tst_Journal::fifoUnderTheJournalsNameSaid()
{
    QVERIFY(QDir().mkpath(dir->filePath("data")));
    const QString other = dir->filePath("data/journal-0badbe7c.jsonl");
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(other).constData(), 0600), 0);
    Journal journal(path);
    const Journal::Reading reading = journal.read();
    QVERIFY(reading.entries.isEmpty());
    QCOMPARE(reading.unreadableFiles.size(), 2);
    QVERIFY(reading.unreadableFiles.first().startsWith(other));
    QString error;
    QVERIFY(!journal.append(
        writeLine(JournalEntry::Operation::Info, "S1", JournalEntry::Stage::Ended), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Journal)
#include "tst_journal.moc"
