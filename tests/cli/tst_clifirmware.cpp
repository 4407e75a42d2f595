#include "clirun.h"
#include "datafolder.h"
#include "firmwarefacts.h"
#include "firmwarelibrary.h"
#include "firmwaretexts.h"
#include "journal.h"
#include "killedwrite.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The command line's firmware library as a script meets it: the offline check, the listing,
// flash --latest and --resume, the question about the car database and the version the module
// reports after a write.
class tst_CliFirmware : public QObject {
    Q_OBJECT
private slots:
    void init();

    void usage_data();
    void usage();
    void check_data();
    void check();
    void checkedFilesMakeTheLibrary();
    void theCarDatabaseIsNeverLostSilently_data();
    void theCarDatabaseIsNeverLostSilently();
    void aModuleReportingAnotherVersionFailsTheFlash();
    void aWriteOfAKilledProgramIsResumed();
    void flashWritesTheBytesItCheckedWhateverReplacesTheFile_data();
    void flashWritesTheBytesItCheckedWhateverReplacesTheFile();
    void resumeWritesOnlyTheCutWritesBytes();
    void flashNeverStepsBackUnasked_data();
    void flashNeverStepsBackUnasked();
    void latestNeverStepsBack();
    void aWriteTheModuleNeverConfirmsIsNoGoodWrite();

private:
    // A file for the simulated module (T-0102-0300) of version 1.minor.revision; the module
    // runs `runs` (the same by default) once it is written.
    QString firmware(const QString& name, quint8 minor, quint32 revision, bool database = false,
        int blocks = 4, std::optional<quint32> runs = std::nullopt,
        const QByteArray& devID = QByteArray("T\x01\x02\x03", 4));
    CliRun cli(const QStringList& arguments, const QString& scenario = "one");
    QList<JournalEntry> journal() const;

    std::unique_ptr<QTemporaryDir> folder;
};

void tst_CliFirmware::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

QString tst_CliFirmware::firmware(const QString& name, quint8 minor, quint32 revision,
    bool database, int blocks, std::optional<quint32> runs, const QByteArray& devID)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(blocks);
    section.devID = devID;
    section.revisionMinor = minor;
    section.revision = revision;
    ScenarioBuilder::stampVersion(section, 1, minor, runs.value_or(revision));
    QList<SimFirmwareSection> sections { section };
    if (database)
        sections << ScenarioBuilder::carDatabaseSection();
    const QString path = folder->filePath(name);
    QFile file(path);
    const QByteArray bytes = ScenarioBuilder::firmwareFile(sections);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

CliRun tst_CliFirmware::cli(const QStringList& arguments, const QString& scenario)
{
    return CliRun::run(arguments, scenario, folder->path());
}

QList<JournalEntry> tst_CliFirmware::journal() const
{
    return Journal(folder->path() + "/data/journal.jsonl").read().entries;
}

void tst_CliFirmware::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("check without a file") << QStringList { "check" } << "Команде check нужен файл";
    QTest::newRow("latest with a file")
        << QStringList { "flash", "x.bin", "--latest" } << "лишний аргумент: x.bin";
    QTest::newRow("latest and resume")
        << QStringList { "flash", "--latest", "--resume" } << "--latest и --resume вместе";
    QTest::newRow("each with latest") << QStringList { "flash", "--latest", "--each" }
                                      << "--each и --all записывают указанный файл";
    QTest::newRow("all with resume") << QStringList { "flash", "--resume", "--all" }
                                     << "--each и --all записывают указанный файл";
    // --latest only ever updates: what would let it step back or rewrite is no option of it.
    QTest::newRow("latest and allow-older") << QStringList { "flash", "--latest", "--allow-older",
        "--yes" } << "--latest записывает только более новую прошивку: без --allow-older.";
    QTest::newRow("latest and force") << QStringList { "flash", "--latest", "--force",
        "--yes" } << "--latest записывает только более новую прошивку: без --force.";
    QTest::newRow("latest elsewhere")
        << QStringList { "info", "--latest" } << "--latest не относится к команде info";
    QTest::newRow("module elsewhere")
        << QStringList { "flash", "x.bin", "--module" } << "--module не относится к команде flash";
    // The library alone needs no module to wait for.
    QTest::newRow("wait without module")
        << QStringList { "firmware", "--wait=5" } << "--wait не относится к команде firmware";
    QTest::newRow("check takes one file")
        << QStringList { "check", "a.bin", "b.bin" } << "Лишний аргумент: b.bin";
}

void tst_CliFirmware::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = cli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.errText().contains(message), run.err.constData());
}

void tst_CliFirmware::check_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("crcValid");
    QTest::addColumn<bool>("parsed");
    QTest::newRow("good, with a car database") << "database" << 0 << true << true;
    QTest::newRow("good, without one") << "plain" << 0 << true << true;
    QTest::newRow("damaged: CRC-32 does not hold") << "damaged" << 4 << false << true;
    QTest::newRow("truncated") << "truncated" << 4 << false << false;
}

// No module is asked anything: the scenario has none.
void tst_CliFirmware::check()
{
    QFETCH(QString, kind);
    QFETCH(int, exitCode);
    QFETCH(bool, crcValid);
    QFETCH(bool, parsed);
    const QString path = firmware("file.bin", 2, 35, kind == "database", 3);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    if (kind == "damaged")
        bytes[100] = char(bytes[100] ^ 0x10);
    else if (kind == "truncated")
        bytes.truncate(bytes.size() / 2);
    file.resize(0);
    file.write(bytes);
    file.close();

    const CliRun run = cli({ "check", path, "--json" }, "none");

    QCOMPARE(run.exitCode, exitCode);
    const QJsonObject result = run.json();
    QCOMPARE(result.value("crcValid").toBool(), crcValid);
    QCOMPARE(result.value("identifier").toString(), parsed ? "T-0102-0300" : QString());
    QCOMPARE(result.value("version").toString(), parsed ? "1.02.0035" : QString());
    const QJsonArray sections = result.value("sections").toArray();
    QCOMPARE(sections.size(), parsed ? (kind == "database" ? 2 : 1) : 0);
    if (parsed) {
        QCOMPARE(sections[0].toObject().value("area").toInt(), 4);
        QCOMPARE(sections[0].toObject().value("records").toInt(), 3);
        QCOMPARE(result.value("carDatabase").toBool(), kind == "database");
    } else {
        QVERIFY(result.value("carDatabase").isNull());
    }
    // Only a file that can be written is kept.
    QCOMPARE(result.value("library").isString(), exitCode == 0);

    const CliRun text = cli({ "check", path }, "none");
    QCOMPARE(text.exitCode, exitCode);
    QVERIFY2(text.outText().contains(crcValid ? "CRC-32: верна" : "CRC-32: не сходится"),
        text.out.constData());
    if (kind == "plain")
        QVERIFY(text.outText().contains("База автомобилей: нет"));
    if (exitCode != 0)
        QVERIFY(!text.errText().isEmpty());
}

// What has been checked or written is there to list, and to flash by --latest.
void tst_CliFirmware::checkedFilesMakeTheLibrary()
{
    QCOMPARE(cli({ "check", "--json", "missing.bin" }, "none").exitCode, 4);
    for (const auto& [name, minor, revision] :
        { std::tuple { "old.bin", 2, 20 }, { "new.bin", 3, 4501 }, { "mid.bin", 2, 35 } })
        QCOMPARE(cli({ "check", firmware(name, quint8(minor), quint32(revision), true) }, "none")
                     .exitCode,
            0);
    QCOMPARE(cli({ "check", firmware("other.bin", 9, 1, true, 4, std::nullopt, "X\x09\x08\x07") },
                 "none")
                 .exitCode,
        0);
    // Checked twice, kept once.
    QCOMPARE(cli({ "check", folder->filePath("mid.bin") }, "none").exitCode, 0);
    QCOMPARE(QDir(folder->filePath("data/firmware")).entryList(QDir::Files).size(), 4);

    const CliRun all = cli({ "firmware", "--json" }, "none");
    QCOMPARE(all.exitCode, 0);
    QStringList listed;
    for (const QJsonValue& entry : all.json().value("files").toArray())
        listed << entry.toObject().value("version").toString();
    QCOMPARE(listed, (QStringList { "1.09.0001", "1.03.4501", "1.02.0035", "1.02.0020" }));

    const CliRun mine = cli({ "firmware", "--module", "--json" });
    QCOMPARE(mine.exitCode, 0);
    const QJsonArray files = mine.json().value("files").toArray();
    QCOMPARE(files.size(), 3);
    QCOMPARE(files[0].toObject().value("version").toString(), QStringLiteral("1.03.4501"));
    QVERIFY(files[0].toObject().value("newerThanModule").toBool());
    QVERIFY(!files[2].toObject().value("newerThanModule").toBool());
    QCOMPARE(mine.json().value("module").toObject().value("version").toString(),
        QStringLiteral("1.02.0034"));

    const CliRun latest = cli({ "flash", "--latest", "--yes", "--json" });
    QCOMPARE(latest.exitCode, 0);
    QCOMPARE(latest.json().value("fileVersion").toString(), QStringLiteral("1.03.4501"));
    QCOMPARE(latest.json().value("versionAfter").toString(), QStringLiteral("1.03.4501"));
    QVERIFY(latest.json().value("versionMatches").toBool());

    // A module of a device the library has nothing for.
    QVERIFY(QFile::remove(folder->filePath("data/firmware/T-0102-0300-1.03.4501.bin")));
    for (const QString& name : QDir(folder->filePath("data/firmware")).entryList(QDir::Files)) {
        if (name.startsWith("T-"))
            QVERIFY(QFile::remove(folder->filePath("data/firmware/" + name)));
    }
    const CliRun none = cli({ "flash", "--latest", "--yes" });
    QCOMPARE(none.exitCode, 2);
    QVERIFY2(none.errText().contains("нет файла для T-0102-0300"), none.err.constData());
}

void tst_CliFirmware::theCarDatabaseIsNeverLostSilently_data()
{
    QTest::addColumn<bool>("database");
    QTest::addColumn<QByteArray>("answer"); // empty: --yes
    QTest::addColumn<int>("exitCode");
    QTest::newRow("file with a car database") << true << QByteArray() << 0;
    QTest::newRow("without one, --yes: said all the same") << false << QByteArray() << 0;
    QTest::newRow("without one, asked, yes") << false << QByteArray("да\n") << 0;
    QTest::newRow("without one, asked, no") << false << QByteArray("нет\n") << 2;
}

void tst_CliFirmware::theCarDatabaseIsNeverLostSilently()
{
    QFETCH(bool, database);
    QFETCH(QByteArray, answer);
    QFETCH(int, exitCode);
    const QString file = firmware("new.bin", 2, 35, database);
    const CliRun run = answer.isEmpty()
        ? cli({ "flash", file, "--yes" })
        : CliRun::onTerminal({ "flash", file }, "one", folder->path(), answer);

    QCOMPARE(run.exitCode, exitCode);
    // On a terminal, everything shown is on stdout.
    const QString shown = run.errText() + run.outText();
    QCOMPARE(shown.contains(FirmwareTexts::noCarDatabaseTitle()), !database);
    QCOMPARE(shown.count(FirmwareTexts::noCarDatabaseTitle()), database ? 0 : 1);
    bool written = false;
    for (const JournalEntry& entry : journal())
        written |= entry.operation == JournalEntry::Operation::FirmwareWrite && entry.succeeded;
    QCOMPARE(written, exitCode == 0);
}

// The module runs another version than the file's after the write: a warning, the document says
// so, the command fails, and the journal keeps what the module said.
void tst_CliFirmware::aModuleReportingAnotherVersionFailsTheFlash()
{
    const QString file = firmware("liar.bin", 2, 35, true, 4, 34);

    const CliRun run = cli({ "flash", file, "--yes", "--json" });

    QCOMPARE(run.exitCode, 6);
    const QJsonObject result = run.json();
    QCOMPARE(result.value("versionMatches").toBool(true), false);
    QCOMPARE(result.value("versionAfter").toString(), QStringLiteral("1.02.0034"));
    QCOMPARE(result.value("fileVersion").toString(), QStringLiteral("1.02.0035"));
    QVERIFY2(run.errText().contains(FirmwareTexts::versionMismatchTitle()), run.err.constData());
    JournalEntry end;
    for (const JournalEntry& entry : journal()) {
        if (entry.operation == JournalEntry::Operation::FirmwareWrite)
            end = entry;
    }
    QCOMPARE(end.firmwareAfter, QStringLiteral("1.02.0034"));
    QCOMPARE(end.firmwareFileVersion, QStringLiteral("1.02.0035"));
    QVERIFY(!end.succeeded);
    // Never told as a success: the module runs another version than the one asked for.
    const QString text = cli({ "flash", file, "--yes" }).outText();
    QVERIFY2(text.contains("Прошивка не подтверждена: 1.02.0034 -> 1.02.0034, у файла версия "
                           "1.02.0035"),
        qPrintable(text));
    QVERIFY2(!text.contains("записана"), qPrintable(text));
}

// A command line killed in the middle of a write, at another run: the next one tells when, which
// file and how far, in its document too, and --resume writes the same file again from the
// library, whatever became of the file the user named.
void tst_CliFirmware::aWriteOfAKilledProgramIsResumed()
{
    const QString file = firmware("big.bin", 2, 35, false, 256);
    QProcess process;
    process.setProcessEnvironment(CliRun::environment("paced", folder->path()));
    process.setWorkingDirectory(folder->path());
    process.start(CLI_PROGRAM, { "flash", file, "--yes" });
    QVERIFY(process.waitForStarted());
    const auto progressLines = [this] {
        int count = 0;
        for (const JournalEntry& entry : journal())
            count += entry.stage == JournalEntry::Stage::Progress;
        return count;
    };
    QVERIFY(QTest::qWaitFor([&] { return progressLines() >= 2; }, 50000));
    process.kill();
    QVERIFY(process.waitForFinished(10000));
    QVERIFY(QFile::remove(file));

    const CliRun info = cli({ "info", "--json" });
    QCOMPARE(info.exitCode, 0);
    const QJsonObject cut = info.json().value("interruptedWrite").toObject();
    QCOMPARE(cut.value("file").toString(), QStringLiteral("big.bin"));
    QCOMPARE(cut.value("version").toString(), QStringLiteral("1.02.0035"));
    QVERIFY(QDateTime::fromString(cut.value("time").toString(), Qt::ISODateWithMs).isValid());
    QVERIFY(cut.value("blocksWritten").toInt() >= 51);
    QCOMPARE(cut.value("blocksTotal").toInt(), 256);
    QVERIFY2(info.errText().contains(FirmwareTexts::recoveryTitle())
            && info.errText().contains("big.bin (версия 1.02.0035)")
            && info.errText().contains("записано не меньше")
            && info.errText().contains("tarsvind-cli flash --resume"),
        info.err.constData());

    const CliRun resumed = cli({ "flash", "--resume", "--yes", "--json" });
    QCOMPARE(resumed.exitCode, 0);
    QVERIFY(resumed.json().value("versionMatches").toBool());
    QVERIFY(resumed.json().value("file").toString().startsWith(folder->filePath("data/firmware/")));

    const CliRun after = cli({ "info", "--json" });
    QVERIFY(after.json().value("interruptedWrite").isNull());
    QVERIFY(!after.errText().contains(FirmwareTexts::recoveryTitle()));
    const CliRun nothing = cli({ "flash", "--resume", "--yes" });
    QCOMPARE(nothing.exitCode, 2);
    QVERIFY2(nothing.errText().contains("записывать снова нечего"), nothing.err.constData());
}

void tst_CliFirmware::flashWritesTheBytesItCheckedWhateverReplacesTheFile_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("replacement"); // a file of this test's, or empty: removed
    const QList<QPair<QStringList, QString>> modes = { { {}, "one" }, { { "--all" }, "two" } };
    for (const auto& [options, scenario] : modes) {
        const QString mode = options.isEmpty() ? "flash FILE" : "flash FILE " + options.join(' ');
        QTest::addRow("%s, another device's", qPrintable(mode)) << options << scenario << "device";
        QTest::addRow("%s, another version", qPrintable(mode)) << options << scenario << "version";
        QTest::addRow("%s, removed", qPrintable(mode)) << options << scenario << QString();
    }
}

// The file named is read and checked before any module is waited for, then replaced on disk at
// every request the modules receive, from the first information read to the last block. Every
// module runs the version of the bytes checked, and every journal line names those bytes.
void tst_CliFirmware::flashWritesTheBytesItCheckedWhateverReplacesTheFile()
{
    QFETCH(QStringList, options);
    QFETCH(QString, scenario);
    QFETCH(QString, replacement);
    const QString approved = firmware("approved.bin", 2, 35, true, 6);
    const QByteArray approvedSha = FirmwareFacts::of(approved).sha256;
    QString source;
    if (replacement == "device")
        source = firmware("device.bin", 9, 99, true, 6, std::nullopt, "S\x12\x34\x56");
    else if (replacement == "version")
        source = firmware("version.bin", 9, 99, true, 6);
    QProcessEnvironment environment = CliRun::environment(scenario, folder->path());
    environment.insert("TARSVIND_CLI_SIM_REPLACE", approved + '=' + source);

    const CliRun run = CliRun::runIn(QStringList { "flash", approved, "--yes", "--json" } + options,
        environment, folder->path());

    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(QFileInfo::exists(approved), !source.isEmpty()); // replaced, or removed, meanwhile
    if (!source.isEmpty())
        QVERIFY(FirmwareFacts::of(approved).sha256 != approvedSha);
    int writes = 0;
    for (const JournalEntry& entry : Journal::history(journal())) {
        if (entry.operation != JournalEntry::Operation::FirmwareWrite)
            continue;
        ++writes;
        QVERIFY(entry.succeeded);
        QCOMPARE(entry.firmwareSha256, approvedSha);
        QCOMPARE(entry.firmwareAfter, QStringLiteral("1.02.0035"));
    }
    QCOMPARE(writes, scenario == "two" ? 2 : 1);
}

// The journal's SHA-256 of a cut write is what --resume looks for. A library copy of the same
// name and version with other blocks is not written, and the message names the file expected;
// the very bytes, back in the library under any name, are.
void tst_CliFirmware::resumeWritesOnlyTheCutWritesBytes()
{
    const QString file = firmware("cut.bin", 2, 35, true, 40);
    const FirmwareFacts facts = FirmwareFacts::of(file);
    DataFolder::setPath(folder->filePath("data"));
    const QString kept = FirmwareLibrary().keep(file).path;
    QVERIFY(!kept.isEmpty());
    leaveKilledFirmwareWrite(facts, "cut.bin", "T-0102-0300", "TCT-2026-000000000001", 12);
    DataFolder::setPath(QString());
    const QByteArray original = [&] {
        QFile copy(file);
        return copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    }();
    QVERIFY(QFile::remove(file));
    // Another build of the same version: its last block differs.
    const QString rebuilt = firmware("rebuilt.bin", 2, 35, true, 40, 36);
    QVERIFY(QFile::remove(kept) && QFile::copy(rebuilt, kept));
    QVERIFY(FirmwareFacts::of(kept).sha256 != facts.sha256);

    const CliRun refused = cli({ "flash", "--resume", "--yes", "--json" });

    QCOMPARE(refused.exitCode, 4);
    QCOMPARE(refused.error().value("kind").toString(), QStringLiteral("not-in-library"));
    const QString message = refused.error().value("message").toString();
    QVERIFY2(message.contains("cut.bin") && message.contains(QString::fromLatin1(facts.sha256)),
        qPrintable(message));
    for (const JournalEntry& entry : journal())
        QVERIFY(entry.operation != JournalEntry::Operation::FirmwareWrite
            || entry.firmwareSha256 == facts.sha256);

    QFile elsewhere(QFileInfo(kept).absolutePath() + "/elsewhere.bin");
    QVERIFY(elsewhere.open(QIODevice::WriteOnly) && elsewhere.write(original) == original.size());
    elsewhere.close();
    const CliRun resumed = cli({ "flash", "--resume", "--yes", "--json" });
    QVERIFY2(resumed.exitCode == 0, resumed.err.constData());
    QVERIFY(resumed.json().value("versionMatches").toBool());
    const QList<JournalEntry> history = Journal::history(journal());
    QVERIFY(!history.isEmpty());
    QVERIFY(history.last().succeeded);
    QCOMPARE(history.last().firmwareSha256, facts.sha256);
}

void tst_CliFirmware::flashNeverStepsBackUnasked_data()
{
    QTest::addColumn<quint32>("revision"); // 1.02.x; the module runs 1.02.0034
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says"); // on stderr, when refused
    const QStringList none;
    QTest::newRow("newer") << 35u << none << 0 << QString();
    QTest::newRow("older") << 30u << none << 4 << "--allow-older";
    QTest::newRow("older, --allow-older")
        << 30u << QStringList { "--allow-older" } << 0 << QString();
    QTest::newRow("older, --force") << 30u << QStringList { "--force" } << 0 << QString();
    QTest::newRow("same") << 34u << none << 4 << "--force";
    QTest::newRow("same, --allow-older: not enough")
        << 34u << QStringList { "--allow-older" } << 4 << "--force";
    QTest::newRow("same, --force") << 34u << QStringList { "--force" } << 0 << QString();
}

// A step back, or a rewrite of the running version, is written only when asked for by name:
// refused before the module is erased, with the option that would allow it.
void tst_CliFirmware::flashNeverStepsBackUnasked()
{
    QFETCH(quint32, revision);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const QString file = firmware("version.bin", 2, revision, true);

    const CliRun run = cli(QStringList { "flash", file, "--yes", "--json" } + options);

    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 0) {
        QCOMPARE(run.json().value("versionAfter").toString(),
            QStringLiteral("1.02.%1").arg(revision, 4, 10, QLatin1Char('0')));
        return;
    }
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("not-newer"));
    QVERIFY2(run.errText().contains(says), run.err.constData());
    // Nothing was begun: the journal holds no firmware write.
    for (const JournalEntry& entry : journal())
        QVERIFY(entry.operation != JournalEntry::Operation::FirmwareWrite);
}

// --latest updates; where the library holds nothing newer than the module, it writes nothing.
void tst_CliFirmware::latestNeverStepsBack()
{
    for (const auto& [name, revision] : { std::pair { "old.bin", 30 }, { "same.bin", 34 } }) {
        QCOMPARE(cli({ "check", firmware(name, 2, quint32(revision), true) }, "none").exitCode, 0);
        const CliRun refused = cli({ "flash", "--latest", "--yes", "--json" });
        QCOMPARE(refused.exitCode, 4);
        QCOMPARE(refused.error().value("kind").toString(), QStringLiteral("not-newer"));
        QVERIFY2(refused.errText().contains("нет файла новее прошивки модуля (1.02.0034)"),
            refused.err.constData());
        for (const char* stepBack : { "--allow-older", "--force" }) {
            const CliRun usage = cli({ "flash", "--latest", stepBack, "--yes", "--json" });
            QCOMPARE(usage.exitCode, 2);
            QCOMPARE(usage.error().value("kind").toString(), QStringLiteral("usage"));
        }
    }
    for (const JournalEntry& entry : journal())
        QVERIFY(entry.operation != JournalEntry::Operation::FirmwareWrite);
    QCOMPARE(cli({ "check", firmware("new.bin", 2, 40, true) }, "none").exitCode, 0);
    const CliRun newer = cli({ "flash", "--latest", "--yes", "--json" });
    QCOMPARE(newer.exitCode, 0);
    QCOMPARE(newer.json().value("versionAfter").toString(), QStringLiteral("1.02.0040"));
}

// The module takes every block and then answers no version query: the journal calls the write
// neither good nor failed but unconfirmed, and history says so; a later info that finds another
// version confirms nothing, one that finds the file's version records the confirmation, once.
void tst_CliFirmware::aWriteTheModuleNeverConfirmsIsNoGoodWrite()
{
    const QString file = firmware("quiet.bin", 2, 40, true);
    const CliRun run = cli({ "flash", file, "--yes", "--json" }, "mute");
    QCOMPARE(run.exitCode, 5);
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("module-failed"));

    const auto lastWrite = [this] {
        JournalEntry last;
        for (const JournalEntry& entry : journal()) {
            if (entry.operation == JournalEntry::Operation::FirmwareWrite
                && entry.stage == JournalEntry::Stage::Ended)
                last = entry;
        }
        return last;
    };
    const JournalEntry written = lastWrite();
    QCOMPARE(written.resultName(), QStringLiteral("unconfirmed"));
    QVERIFY(!written.succeeded);
    QVERIFY(written.firmwareAfter.isEmpty());
    QCOMPARE(written.blocksWritten, written.blocksTotal);
    QVERIFY(written.blocksTotal.value_or(0) > 0);
    QCOMPARE(written.errors,
        QStringList { "Модуль не ответил после записи: его версия прошивки не проверена." });
    const QJsonArray listed
        = cli({ "history", "--json" }, "none").json().value("entries").toArray();
    QCOMPARE(listed.last().toObject().value("result").toString(), QStringLiteral("unconfirmed"));
    QVERIFY2(cli({ "history" }, "none").outText().contains("не подтверждено"),
        qPrintable(cli({ "history" }, "none").outText()));
    // The customer's report neither calls it done nor failed.
    const QString unconfirmedReport = cli({ "report" }).outText();
    QVERIFY2(unconfirmedReport.contains("записано, модуль ещё не подтвердил версию")
            && !unconfirmedReport.contains("не удалось"),
        qPrintable(unconfirmedReport));

    // Still the version before: the write did not take, and nothing is confirmed.
    QCOMPARE(cli({ "info" }).exitCode, 0);
    QCOMPARE(lastWrite().resultName(), QStringLiteral("unconfirmed"));

    for (int time = 0; time < 2; ++time)
        QCOMPARE(cli({ "info" }, "runs=40").exitCode, 0);
    const JournalEntry confirmed = lastWrite();
    QCOMPARE(confirmed.resultName(), QStringLiteral("confirmed"));
    QVERIFY(confirmed.succeeded);
    QCOMPARE(confirmed.id, written.id);
    QCOMPARE(confirmed.firmwareAfter, QStringLiteral("1.02.0040"));
    int confirmations = 0;
    for (const JournalEntry& entry : journal())
        confirmations += entry.confirmed ? 1 : 0;
    QCOMPARE(confirmations, 1);
    const QString history = cli({ "history" }, "none").outText();
    QVERIFY2(history.contains("подтверждено") && history.contains("1.02.0034 -> 1.02.0040"),
        qPrintable(history));
    // Confirmed, the write is one row of the report that took, with the version found.
    const QString report = cli({ "report" }, "runs=40").outText();
    QVERIFY2(report.count("Запись прошивки: 1.02.0034 → 1.02.0040") == 1
            && report.contains("выполнено") && !report.contains("не подтвердил"),
        qPrintable(report));
}

QTEST_GUILESS_MAIN(tst_CliFirmware)
#include "tst_clifirmware.moc"
