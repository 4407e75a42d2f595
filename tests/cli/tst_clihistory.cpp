#include "backupfile.h"
#include "clifoldertest.h"
#include "clirun.h"
#include "journal.h"
#include "machineid.h"
#include "scenariobuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

// The command line as a script sees it, arguments in, exit status, a JSON document on stdout and
// messages on stderr out, against simulated modules set up per run. Here: history: the journal as
// the command shows it, and what each command leaves in it.
class tst_CliHistory : public CliFolderTest {
    Q_OBJECT
private slots:
    void init();

    void history();
    void historyTellsTheJob();
    void refusedWritesAreJournalled();
};

void tst_CliHistory::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void tst_CliHistory::history()
{
    const Journal journal(folder->path() + "/data/journal-" + MachineId::tag() + ".jsonl");
    JournalEntry save;
    save.time = QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30), Qt::UTC);
    save.operation = JournalEntry::Operation::SettingsSave;
    save.identifier = "T-0102-0300";
    save.serial = "TCT-1";
    save.carAfter = JournalEntry::Car { 101, "Лада" };
    save.firmwareBefore = "1.02.0034";
    save.succeeded = true;
    JournalEntry flash = save;
    flash.operation = JournalEntry::Operation::FirmwareWrite;
    flash.firmwareAfter = "1.03.4501";
    flash.succeeded = false;
    flash.errors = { "Ошибка! Запись прошивки" };
    flash.blocksWritten = 96;
    flash.blocksTotal = 256;
    QVERIFY(journal.append(save));
    // The torn line is another bench's, in its own journal beside this machine's: the note
    // names that file.
    const QString torn = QFileInfo(journal.path()).dir().filePath("journal-bench2.jsonl");
    QFile file(torn);
    QVERIFY(file.open(QIODevice::Append));
    file.write("{\"time\": torn\n");
    file.close();
    QVERIFY(journal.append(flash));

    const CliRun run = cli({ "history", "--json" }, "none");
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errText().contains(torn) && !run.errText().contains(journal.path()),
        qPrintable(run.errText()));
    const QJsonObject document = run.json();
    QCOMPARE(document.value("skipped").toInt(), 1);
    const QJsonArray entries = document.value("entries").toArray();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].toObject().value("operation").toString(), QStringLiteral("settings-save"));
    QCOMPARE(entries[0].toObject().value("carAfter").toObject().value("name").toString(),
        QStringLiteral("Лада"));
    QCOMPARE(entries[1].toObject().value("result").toString(), QStringLiteral("failed"));
    QVERIFY(run.errText().contains("пропущено повреждённых строк: 1"));

    const CliRun text = cli({ "history" }, "none");
    QCOMPARE(text.exitCode, 0);
    const QStringList lines = text.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[1].contains("запись прошивки") && lines[1].contains("ошибка")
        && lines[1].contains("Запись прошивки"));
    // Only the firmware write has a version after.
    QVERIFY2(lines[0].contains("прошивка 1.02.0034  ") && !lines[0].contains("->"),
        qPrintable(lines[0]));
    QVERIFY2(lines[1].contains("прошивка 1.02.0034 -> 1.03.4501")
            && lines[1].contains("записано блоков 96 из 256"),
        qPrintable(lines[1]));

    // A serial number the journal never saw is said, not answered by an empty list; one it
    // knows whose lines are all left out says that none are shown.
    const CliRun unknown = cli({ "history", "--serial", "nosuch", "--json" }, "none");
    QCOMPARE(unknown.exitCode, 2);
    QCOMPARE(unknown.error().value("kind").toString(), QStringLiteral("not-in-journal"));
    QVERIFY2(unknown.errText().contains("В журнале нет модуля с серийным номером nosuch."),
        unknown.err.constData());
    const CliRun none = cli({ "history", "--serial", "TCT-1", "--since", "2030-01-01" }, "none");
    QCOMPARE(none.exitCode, 0);
    QVERIFY(none.out.isEmpty());
    QVERIFY2(none.errText().contains("Таких записей в журнале нет"), none.err.constData());
}

// Six steps, six entries: the reads only with --all, the writes and the backup by default, each
// with its file; names in the chosen language, the document in English.
void tst_CliHistory::historyTellsTheJob()
{
    const QString saved = folder->filePath("saved.json");
    const QString file = firmware("good.bin");
    QCOMPARE(cli({ "info" }).exitCode, 0);
    QCOMPARE(cli({ "settings" }).exitCode, 0);
    QCOMPARE(cli({ "backup", saved }).exitCode, 0);
    QCOMPARE(cli({ "set", "--car", "102" }).exitCode, 0);
    QCOMPARE(cli({ "flash", file, "--yes" }).exitCode, 0);
    QCOMPARE(cli({ "restore", saved }).exitCode, 0);

    const CliRun all = cli({ "history", "--all", "--json" }, "none");
    QStringList operations;
    const QJsonArray entries = all.json().value("entries").toArray();
    for (const QJsonValue& entry : entries)
        operations << entry.toObject().value("operation").toString();
    QCOMPARE(operations,
        (QStringList {
            "info", "settings-read", "backup", "settings-save", "firmware-write", "restore" }));
    QCOMPARE(entries[2].toObject().value("backup").toString(), saved);
    QCOMPARE(entries[4].toObject().value("firmwareFile").toString(), QStringLiteral("good.bin"));
    QCOMPARE(entries[5].toObject().value("restoredFrom").toString(), saved);

    const QStringList lines = cli({ "history" }, "none").outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].contains("  резервная копия настроек  ") && lines[0].contains("в " + saved),
        qPrintable(lines[0]));
    QVERIFY(lines[1].contains("  запись настроек  ") && lines[1].contains("автомобиль 102"));
    QVERIFY(lines[2].contains("  запись прошивки  ") && lines[2].contains("файл good.bin"));
    QVERIFY2(lines[3].contains("  восстановление настроек  ") && lines[3].contains("из " + saved),
        qPrintable(lines[3]));
    const QString english = cli({ "history", "--lang", "en" }, "none").outText();
    QVERIFY(english.contains("  firmware write  ") && english.contains("  settings restore  "));

    QCOMPARE(cli({ "history", "--last", "2", "--json" }, "none")
                 .json()
                 .value("entries")
                 .toArray()
                 .size(),
        2);
    QCOMPARE(cli({ "history", "--serial", "TCT-OTHER", "--json" }, "none")
                 .json()
                 .value("entries")
                 .toArray()
                 .size(),
        0);
    QCOMPARE(cli({ "history", "--all", "--since", "2000-01-01", "--json" }, "none")
                 .json()
                 .value("entries")
                 .toArray()
                 .size(),
        6);
    QCOMPARE(cli({ "history", "--since", "2999-01-01 10:00", "--json" }, "none")
                 .json()
                 .value("entries")
                 .toArray()
                 .size(),
        0);
}

// A flash declined and a restore of another device's backup leave their entries: what was
// refused, with its file.
void tst_CliHistory::refusedWritesAreJournalled()
{
    const QString file = firmware("good.bin");
    QCOMPARE(cli({ "flash", file }).exitCode, 2);
    const std::optional<JournalEntry> flash = lastOf(JournalEntry::Operation::FirmwareWrite);
    QVERIFY(flash && flash->refused && !flash->succeeded);
    QCOMPARE(flash->firmwareFile, QStringLiteral("good.bin"));
    QVERIFY(flash->errors.join(' ').contains("Прошивка не записана."));

    BackupRecord record;
    record.identifier = "X-0908-0700";
    record.serial = "TCT-2026-000000000001";
    record.firmwareVersion = "1.02.0034";
    record.time = QDateTime::currentDateTimeUtc();
    record.page = ScenarioBuilder::settingsPage(104, QList<bool>(14, false));
    const QString other = folder->filePath("other.json");
    QVERIFY(BackupFile::write(record, other).ok());
    QCOMPARE(cli({ "restore", other, "--yes" }).exitCode, 4);
    const std::optional<JournalEntry> restore = lastOf(JournalEntry::Operation::Restore);
    QVERIFY(restore && restore->refused);
    QCOMPARE(restore->restoredFrom, other);

    const QString shown = cli({ "history" }, "none").outText();
    QCOMPARE(shown.count(QStringLiteral("отказано")), 2);
}

QTEST_GUILESS_MAIN(tst_CliHistory)
#include "tst_clihistory.moc"
