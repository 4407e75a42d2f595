/*
 * Checks HistoryListing::rows, which turns journal entries into the history panel's rows for one
 * module; each row is a map read here by the keys kind, operation, details, backup and backupGone.
 * The shared helper line builds a successful entry of a given operation, with the test's
 * identifier and serial, at a chosen minute. Each test then adjusts only the fields it is about.
 * The tests cover which entries are shown and in what order, and how details name restore sources,
 * backups, firmware versions, signatures and cars. They also cover how a deleted backup file is
 * flagged. One test fixes the time zone and puts it back afterwards.
 */
#include "backuplisting.h"
#include "backupstore.h"
#include "historylisting.h"
#include "journal.h"
#include "journalentry.h"
#include "sessiontexts.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

#include <time.h>

// The history panel's rows: the connected module's writes and backups, newest first, with how
// each ended and how far a firmware write that failed got.
class tst_HistoryListing : public QObject {
    Q_OBJECT
private slots:
    void theModulesWritesNewestFirst();
    void aRestoreNamesItsSourceApartFromItsOwnCopy();
    void aDeletedBackupIsMarkedGone();
    void aBackupIsNamedByItsLocalTime();
    void aFirmwareWriteNamesTheFilesVersion_data();
    void aFirmwareWriteNamesTheFilesVersion();
    void aChangedCarIsSaid();
};

namespace {

const QString Identifier = QStringLiteral("T-0102-0300");
const QString Serial = QStringLiteral("TCT-1");

// Minutes fall on one fixed day in UTC, so a larger minute is a newer entry; the serial defaults
// to the module's own.
JournalEntry line(JournalEntry::Operation operation, int minute, const QString& serial = Serial)
{
    JournalEntry entry;
    entry.time = QDateTime(QDate(2026, 12, 13), QTime(10, minute), Qt::UTC);
    entry.operation = operation;
    entry.identifier = Identifier;
    entry.serial = serial;
    entry.succeeded = true;
    return entry;
}

} // namespace

void tst_HistoryListing::theModulesWritesNewestFirst()
{
    using Operation = JournalEntry::Operation;
    // A firmware write that stopped after 100 of its 256 blocks, so its row should be failed and
    // should name both counts.
    JournalEntry cut = line(Operation::FirmwareWrite, 5);
    cut.succeeded = false;
    cut.firmwareFile = QStringLiteral("fw.bin");
    cut.blocksWritten = 100;
    cut.blocksTotal = 256;
    JournalEntry started = line(Operation::SettingsSave, 6);
    started.stage = JournalEntry::Stage::Started;
    started.id = QStringLiteral("a");
    started.pid = 0; // no such process: never ended, so interrupted
    // Journal::history folds these lines. The expected rows, newest first, are the started save at
    // minute 6, the cut write at 5, the backup at 4 and the save at 3.
    const QList<JournalEntry> lines { line(Operation::Info, 1), line(Operation::SettingsRead, 2),
        line(Operation::SettingsSave, 3), line(Operation::Backup, 4), cut,
        line(Operation::Restore, 5, QStringLiteral("TCT-2")), started };

    const QVariantList rows = HistoryListing::rows(Journal::history(lines), Identifier, Serial);

    QStringList kinds, operations;
    for (const QVariant& row : rows) {
        kinds << row.toMap().value("kind").toString();
        operations << row.toMap().value("operation").toString();
    }
    QCOMPARE(kinds, QStringList({ "interrupted", "failed", "ok", "ok" }));
    QCOMPARE(operations.size(), 4); // the reads and the other module's restore are not shown
    // rows[1] is the cut firmware write, and its details must say how far it got.
    QVERIFY2(rows[1].toMap().value("details").toString().contains("100")
            && rows[1].toMap().value("details").toString().contains("256"),
        qPrintable(rows[1].toMap().value("details").toString()));
    // Without the connected module's identifier, no row is shown at all.
    QVERIFY(HistoryListing::rows(Journal::history(lines), QString(), Serial).isEmpty());
}

void tst_HistoryListing::aRestoreNamesItsSourceApartFromItsOwnCopy()
{
    JournalEntry restore = line(JournalEntry::Operation::Restore, 7);
    // restoredFrom is the backup the restore read, and backupPath is the copy taken of the
    // settings it replaced; details name both by file name only.
    restore.restoredFrom = QStringLiteral("/data/backups/T-0102-0300_TCT-1_20261201-110000.json");
    restore.backupPath = QStringLiteral("/data/backups/T-0102-0300_TCT-1_20261213-100700.json");

    const QVariantList rows = HistoryListing::rows({ restore }, Identifier, Serial);

    QCOMPARE(rows.size(), 1);
    const QString details = rows[0].toMap().value("details").toString();
    QVERIFY2(
        details.startsWith("из копии T-0102-0300_TCT-1_20261201-110000.json"), qPrintable(details));
    QVERIFY2(details.endsWith("прежние настройки: копия T-0102-0300_TCT-1_20261213-100700.json"),
        qPrintable(details));
}

// History's link leads to the backup an entry took; once that file is deleted the row says so,
// and the link leads nowhere else.
void tst_HistoryListing::aDeletedBackupIsMarkedGone()
{
    // Only kept.json is created, and it is empty; deleted.json is never written, so its entry's
    // backup is gone.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    JournalEntry kept = line(JournalEntry::Operation::SettingsSave, 8);
    kept.backupPath = folder.filePath(QStringLiteral("kept.json"));
    JournalEntry deleted = line(JournalEntry::Operation::SettingsSave, 9);
    deleted.backupPath = folder.filePath(QStringLiteral("deleted.json"));
    QFile file(kept.backupPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const QVariantList rows = HistoryListing::rows({ kept, deleted }, Identifier, Serial);

    QCOMPARE(rows.size(), 2);
    // rows[0] is the later save at minute 9; its row still links to the missing path while
    // flagging it gone.
    QCOMPARE(rows[0].toMap().value("backup").toString(), deleted.backupPath);
    QCOMPARE(rows[0].toMap().value("backupGone").toBool(), true);
    QCOMPARE(rows[1].toMap().value("backupGone").toBool(), false);
}

// A backup's file is named by its UTC time; History, the boxes and the report name it by the
// local time the backups list shows, the file's name only after it, marked as the file's.
void tst_HistoryListing::aBackupIsNamedByItsLocalTime()
{
    const QByteArray zone = qgetenv("TZ");
    // tzset makes the C library read the changed TZ now; the guard puts the former zone back, or
    // unsets it, even when a check fails.
    qputenv("TZ", "Europe/Moscow");
    tzset();
    const auto restoreZone = qScopeGuard([zone] {
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
    });
    // The name's time, 04:31:03 UTC on 14 December 2026, becomes 07:31:03 in Moscow, three hours
    // ahead, which is the text expected below.
    const QString path = QStringLiteral("/data/backups/20261214-043103-1a2b3c4d.json");
    JournalEntry save = line(JournalEntry::Operation::SettingsSave, 9);
    save.backupPath = path;

    const QString details
        = HistoryListing::rows({ save }, Identifier, Serial)[0].toMap().value("details").toString();

    // The backups list, the history details and SessionTexts must all show the same local time.
    QCOMPARE(BackupListing::timeText(BackupStore::entryOf(path)->time),
        QStringLiteral("14.12.2026 07:31:03"));
    QVERIFY2(details.endsWith("копия 14.12.2026 07:31:03"), qPrintable(details));
    QCOMPARE(SessionTexts::backupText(path),
        QStringLiteral("14.12.2026 07:31:03 (файл 20261214-043103-1a2b3c4d.json)"));
}

void tst_HistoryListing::aFirmwareWriteNamesTheFilesVersion_data()
{
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("signer"); // as the journal keeps it
    QTest::addColumn<QString>("said");
    QTest::newRow("taken") << true << "1.03.4501" << QString() << QString()
                           << "прошивка 1.02.0034 → 1.03.4501 · fw.bin";
    // After this write the module still reports its old version, so the row adds what it reports,
    // and the error's two lines are joined with a full stop.
    QTest::newRow("not taken")
        << false << "1.02.0034"
        << "Прошивка не принята\nМодуль работает на 1.02.0034." << QString()
        << "прошивка 1.02.0034 → 1.03.4501 · модуль сообщает 1.02.0034 · Прошивка не принята. "
           "Модуль работает на 1.02.0034. · fw.bin";
    QTest::newRow("signed") << true << "1.03.4501" << QString() << "BAFA94FC88DF31F8"
                            << "прошивка 1.02.0034 → 1.03.4501 · fw.bin · подпись ключом "
                               "BAFA94FC88DF31F8";
    // The journal keeps unsigned and unverified as markers, each said in words; any other signer
    // is shown as the key exactly as it stands.
    QTest::newRow("unsigned") << true << "1.03.4501" << QString() << "unsigned"
                              << "прошивка 1.02.0034 → 1.03.4501 · fw.bin · без подписи";
    QTest::newRow("signature not checked")
        << true << "1.03.4501" << QString() << "unverified"
        << "прошивка 1.02.0034 → 1.03.4501 · fw.bin · подпись не проверена";
}

// A firmware row goes from the module's version to the file's, says what the module reported
// where that is not the file's, keeps a box's title and text apart, and says who signed the file.
void tst_HistoryListing::aFirmwareWriteNamesTheFilesVersion()
{
    QFETCH(bool, succeeded);
    QFETCH(QString, after);
    QFETCH(QString, error);
    QFETCH(QString, signer);
    QFETCH(QString, said);
    JournalEntry write = line(JournalEntry::Operation::FirmwareWrite, 4);
    write.firmwareSigner = signer;
    write.succeeded = succeeded;
    write.firmwareFile = QStringLiteral("fw.bin");
    write.firmwareBefore = QStringLiteral("1.02.0034");
    write.firmwareFileVersion = QStringLiteral("1.03.4501");
    write.firmwareAfter = after;
    // An empty error column means the entry carries no error at all.
    if (!error.isEmpty())
        write.errors << error;

    const QVariantList rows = HistoryListing::rows({ write }, Identifier, Serial);

    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].toMap().value("details").toString(), said);
}

// A save that changed the car names both; one that kept it, the car alone.
void tst_HistoryListing::aChangedCarIsSaid()
{
    JournalEntry changed = line(JournalEntry::Operation::SettingsSave, 10);
    changed.carBefore = JournalEntry::Car { 1234, QStringLiteral("Kia Rio") };
    changed.carAfter = JournalEntry::Car { 2001, QStringLiteral("Лада Веста") };
    JournalEntry kept = line(JournalEntry::Operation::SettingsSave, 11);
    kept.carBefore = kept.carAfter = JournalEntry::Car { 2001, QStringLiteral("Лада Веста") };

    const QVariantList rows = HistoryListing::rows({ changed, kept }, Identifier, Serial);

    // Rows are newest first, so the kept-car save at minute 11 comes first and shows only the
    // car's name.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].toMap().value("details").toString(), QStringLiteral("Лада Веста"));
    QCOMPARE(rows[1].toMap().value("details").toString(),
        QStringLiteral("автомобиль Kia Rio → Лада Веста"));
}

QTEST_GUILESS_MAIN(tst_HistoryListing)
#include "tst_historylisting.moc"
