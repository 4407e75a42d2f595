#include "backupfile.h"
#include "clifoldertest.h"
#include "clirun.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

// The command line as a script sees it, arguments in, exit status, a JSON document on stdout and
// messages on stderr out, against simulated modules set up per run. Here: backup and restore: the
// page kept in the data folder or a file, and put back from one.
class tst_CliBackup : public CliFolderTest {
    Q_OBJECT
private slots:
    void init();

    void backupToFile();
    void backupWithoutRoomForIt();
    void restore();
    void restoreRefused_data();
    void restoreRefused();
};

void tst_CliBackup::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void tst_CliBackup::backupToFile()
{
    const CliRun stored = cli({ "backup", "--json" });
    QCOMPARE(stored.exitCode, 0);
    QCOMPARE(backups(), QStringList { stored.json().value("backup").toString() });

    // A folder that is not there is not made: a mistyped path is told, not followed.
    const QString file = folder->filePath("copy/page.json");
    const CliRun nowhere = cli({ "backup", file, "--json" });
    QCOMPARE(nowhere.exitCode, 4);
    QCOMPARE(nowhere.error().value("kind").toString(), QStringLiteral("file-unwritable"));
    QVERIFY(!QFileInfo::exists(folder->filePath("copy")));
    QVERIFY(QDir().mkpath(folder->filePath("copy")));
    const CliRun copied = cli({ "backup", file, "--json" });
    QCOMPARE(copied.exitCode, 0);
    QCOMPARE(copied.json().value("backup").toString(), file);
    const BackupReading reading = BackupFile::read(file);
    QVERIFY(reading.ok());
    QCOMPARE(reading.record.serial, QStringLiteral("TCT-2026-000000000001"));
    QCOMPARE(reading.record.carNumber(), quint16(101));
    QCOMPARE(reading.record.carName, QStringLiteral("Лада Веста 2008"));

    // A file that is there is replaced only when the user says so.
    QCOMPARE(cli({ "set", "--car", "102" }).exitCode, 0);
    const CliRun again = cli({ "backup", file, "--json" });
    QCOMPARE(again.exitCode, 2);
    QCOMPARE(again.error().value("kind").toString(), QStringLiteral("no-terminal"));
    QCOMPARE(BackupFile::read(file).record.carNumber(), quint16(101));
    QCOMPARE(cli({ "backup", file, "--yes" }).exitCode, 0);
    QCOMPARE(BackupFile::read(file).record.carNumber(), quint16(102));

    // Into a folder: a file named after the module and the time.
    const CliRun into = cli({ "backup", folder->filePath("copy"), "--json" });
    QCOMPARE(into.exitCode, 0);
    const QString named = into.json().value("backup").toString();
    QVERIFY2(QFileInfo(named).fileName().startsWith("T-0102-0300-TCT-2026-000000000001-"),
        qPrintable(named));
    QCOMPARE(QFileInfo(named).path(), folder->filePath("copy"));
    QVERIFY(BackupFile::read(named).ok());
    // The journal says backup, with the file made.
    const std::optional<JournalEntry> entry = lastOf(JournalEntry::Operation::Backup);
    QVERIFY(entry && entry->succeeded);
    QCOMPARE(entry->backupPath, named);
}

// The page is whole, but its copy cannot be written: the reason given is the folder's, not a
// damaged page the technician would then go and restore.
void tst_CliBackup::backupWithoutRoomForIt()
{
    QVERIFY(QDir().mkpath(folder->filePath("data")));
    QFile standIn(folder->filePath("data/backups"));
    QVERIFY(standIn.open(QIODevice::WriteOnly));
    standIn.close();

    const CliRun run = cli({ "backup", "--json" });
    QCOMPARE(run.exitCode, 5);
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("backup-not-kept"));
    QVERIFY2(run.errText().contains("Невозможно сохранить резервную копию"), run.err.constData());
    QVERIFY2(!run.errText().contains("повреждена"), run.err.constData());
}

void tst_CliBackup::restore()
{
    const QString file = folder->filePath("before.json");
    QCOMPARE(cli({ "backup", file }).exitCode, 0);
    QCOMPARE(cli({ "set", "--car", "102", "--off", "1" }).exitCode, 0);

    const CliRun restored = cli({ "restore", file, "--json" });
    QCOMPARE(restored.exitCode, 0);
    QCOMPARE(restored.json().value("car").toObject().value("number").toInt(), 101);
    QCOMPARE(restored.json().value("settings").toArray()[0].toObject().value("on").toBool(), true);
    QCOMPARE(
        cli({ "settings", "--json" }).json().value("car").toObject().value("number").toInt(), 101);
    const std::optional<JournalEntry> entry = lastOf(JournalEntry::Operation::Restore);
    QVERIFY(entry);
    QVERIFY(entry->succeeded);
    QCOMPARE(entry->carBefore->number, quint16(102));
    QCOMPARE(entry->carAfter->number, quint16(101));
}

void tst_CliBackup::restoreRefused_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged file") << "T-0102-0300"
                                  << "TCT-2026-000000000001" << true << QStringList {} << 4
                                  << "поврежден или неполон";
    // No identifier: no file at all, which is named.
    QTest::newRow("missing file") << ""
                                  << "" << true << QStringList {} << 4 << "missing.json: ";
    QTest::newRow("another device")
        << "X-0908-0700"
        << "TCT-2026-000000000001" << false << QStringList { "--yes" } << 4 << "";
    QTest::newRow("another serial, nobody to ask")
        << "T-0102-0300"
        << "TCT-OTHER" << false << QStringList {} << 2 << "--yes";
    QTest::newRow("another serial, confirmed")
        << "T-0102-0300"
        << "TCT-OTHER" << false << QStringList { "--yes" } << 0 << "";
}

void tst_CliBackup::restoreRefused()
{
    QFETCH(QString, identifier);
    QFETCH(QString, serial);
    QFETCH(bool, damaged);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QList<bool> flags(14, false);
    BackupRecord record;
    record.identifier = identifier;
    record.serial = serial;
    record.firmwareVersion = "1.02.0034";
    record.time = QDateTime::currentDateTimeUtc();
    record.page = ScenarioBuilder::settingsPage(104, flags);
    const QString file = folder->filePath(identifier.isEmpty() ? "missing.json" : "other.json");
    if (!identifier.isEmpty())
        QVERIFY(BackupFile::write(record, file).ok());
    if (damaged && !identifier.isEmpty()) {
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadWrite));
        written.resize(written.size() / 2);
    }

    const CliRun run = cli(QStringList { "restore", file, "--progress" } + options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.errText().contains(message), run.err.constData());
    // A file that is no backup is refused before the module's database is read.
    QCOMPARE(run.errText().contains("Чтение базы автомобилей"), !damaged);
    const int car
        = cli({ "settings", "--json" }).json().value("car").toObject().value("number").toInt();
    QCOMPARE(car, exitCode == 0 ? 104 : 101);
}

QTEST_GUILESS_MAIN(tst_CliBackup)
#include "tst_clibackup.moc"
