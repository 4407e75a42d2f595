#include "bridgestandin.h"
#include "checkedfirmware.h"
#include "datafolder.h"
#include "firmwarefacts.h"
#include "firmwarelibrary.h"
#include "firmwaresent.h"
#include "firmwaretexts.h"
#include "hidwrapper.h"
#include "interruptiontexts.h"
#include "journal.h"
#include "killedwrite.h"
#include "minisignkit.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "sessiontexts.h"
#include "simbus.h"
#include "simmodule.h"
#include "versionstep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

// Firmware through the controller: choosing a file, its CRC-32 and identifier checks, the write
// with its progress, and the information read again afterwards.
class tst_HidWrapperFirmware : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cancelledDialog();
    void badCrcAskedAgain_data();
    void badCrcAskedAgain();
    void fileForAnotherDevice();
    void sameOrOlderVersionIsAskedFirst_data();
    void sameOrOlderVersionIsAskedFirst();
    void fullWrite();
    void onlyWriteProgressIsShown();
    void newerFirmwareIsNoticed_data();
    void newerFirmwareIsNoticed();
    void theNoticeChoosesTheFileWithoutWriting();
    void theModuleReportingAnotherVersionIsTold();
    void aWriteCutByAnUnplugIsWrittenAgainInOneClick();
    void aWriteOfAKilledProgramIsOfferedOnArrival_data();
    void aWriteOfAKilledProgramIsOfferedOnArrival();
    void theApprovedBytesAreWrittenWhateverReplacesTheFile_data();
    void theApprovedBytesAreWrittenWhateverReplacesTheFile();
    void thePanelSaysWhoSignedAndRefusesWhatThePolicyRefuses_data();
    void thePanelSaysWhoSignedAndRefusesWhatThePolicyRefuses();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);
    bool chooseFile();
    // The module taken away and plugged in again, identified anew.
    void replug();
    static QByteArray versionFile(
        quint8 minor, quint32 revision, int blocks = 3, std::optional<quint32> runs = std::nullopt);

    QTemporaryDir dir;
    std::unique_ptr<QTemporaryDir> data;
    QString goodFile;
    QString badCrcFile;
    QString otherDeviceFile;
    QByteArray goodImage;
    std::unique_ptr<BridgeStandIn> bridge;
    std::shared_ptr<SimModule> module;
};

static const QString badCrcBox
    = QStringLiteral("message 3 CRC32 файла некорректна! | Попробуйте выбрать другой файл");

QString tst_HidWrapperFirmware::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

void tst_HidWrapperFirmware::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("firmware"));
    // Three blocks for the simulated module's own identifier, T-0102-0300.
    goodImage = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(3) });
    goodFile = writeFile("firmware/good.bin", goodImage);
    QByteArray damaged = goodImage;
    damaged[100] = char(damaged[100] ^ 0x40);
    badCrcFile = writeFile("firmware/damaged.bin", damaged);
    SimFirmwareSection other = ScenarioBuilder::firmwareSection(1);
    other.devID = QByteArray("S\x12\x34\x56", 4);
    otherDeviceFile = writeFile("firmware/other.bin", ScenarioBuilder::firmwareFile({ other }));
    QVERIFY(!goodFile.isEmpty() && !badCrcFile.isEmpty() && !otherDeviceFile.isEmpty());
}

void tst_HidWrapperFirmware::init()
{
    // A library and a journal of this test's own: what an earlier one kept is no newer firmware.
    data = std::make_unique<QTemporaryDir>();
    QVERIFY(data->isValid());
    DataFolder::setPath(data->path());
    SimBus::instance().unplugAll();
    bridge = std::make_unique<BridgeStandIn>();
    module = SimBus::instance().plugNew();
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    module->clearLog();
    bridge->events.clear();
}

void tst_HidWrapperFirmware::cleanup()
{
    if (bridge)
        QCOMPARE(bridge->requestsFromGuiThread.load(), 0);
    bridge.reset();
    SimBus::instance().unplugAll();
    module.reset();
    DataFolder::setPath(QString());
}

void tst_HidWrapperFirmware::replug()
{
    bridge->events.clear();
    bridge->notes.clear();
    SimBus::instance().unplug(module);
    QVERIFY(bridge->waitFor("disconnect"));
    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
}

QByteArray tst_HidWrapperFirmware::versionFile(
    quint8 minor, quint32 revision, int blocks, std::optional<quint32> runs)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(blocks);
    section.revisionMinor = minor;
    section.revision = revision;
    ScenarioBuilder::stampVersion(section, 1, minor, runs.value_or(revision));
    return ScenarioBuilder::firmwareFile({ section });
}

bool tst_HidWrapperFirmware::chooseFile()
{
    bridge->click(1);
    return QTest::qWaitFor(
               [&] { return bridge->count("ldFirmware") + bridge->count("firmware") > 0; }, 50000)
        && bridge->waitIdle();
}

void tst_HidWrapperFirmware::cancelledDialog()
{
    QVERIFY(chooseFile());
    QCOMPARE(bridge->events, (QStringList { "fileDialog", "firmware" }));
    QVERIFY(module->requests().isEmpty());
}

void tst_HidWrapperFirmware::badCrcAskedAgain_data()
{
    QTest::addColumn<QList<qint32>>("answers");
    QTest::addColumn<bool>("secondFileGood");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("OK, then cancel")
        << QList<qint32> { BridgeStandIn::AnswerOk, BridgeStandIn::AnswerCancel } << false
        << QStringList { "fileDialog", badCrcBox, "fileDialog", badCrcBox, "firmware" };
    QTest::newRow("OK, then a good file")
        << QList<qint32> { BridgeStandIn::AnswerOk } << true
        << QStringList { "fileDialog", badCrcBox, "fileDialog", "<name>",
               "writeQml fileVersionText text 1.02.0035", "ldFirmware" };
    QTest::newRow("cancel at once") << QList<qint32> { BridgeStandIn::AnswerCancel } << false
                                    << QStringList { "fileDialog", badCrcBox, "firmware" };
}

void tst_HidWrapperFirmware::badCrcAskedAgain()
{
    QFETCH(QList<qint32>, answers);
    QFETCH(bool, secondFileGood);
    QFETCH(QStringList, events);
    bridge->messageAnswers = answers;
    bridge->fileChoices = { badCrcFile, secondFileGood ? goodFile : badCrcFile };
    const int shown = int(events.indexOf("<name>"));
    if (shown >= 0)
        events[shown] = "writeQml fileNameText text " + QString(goodFile).replace("/", " / ");

    QVERIFY(chooseFile());

    QCOMPARE(bridge->events, events);
    QVERIFY(module->requests().isEmpty()); // the file is checked before anything is sent
}

void tst_HidWrapperFirmware::fileForAnotherDevice()
{
    bridge->fileChoices = { otherDeviceFile };

    QVERIFY(chooseFile());

    QVERIFY2(bridge->events.size() > 3, qPrintable(bridge->events.join('\n')));
    QVERIFY2(bridge->events[3].contains("модуль — T-0102-0300"), qPrintable(bridge->events[3]));
    QCOMPARE(bridge->events,
        (QStringList { "fileDialog",
            "writeQml fileNameText text " + QString(otherDeviceFile).replace("/", " / "),
            "writeQml fileVersionText text 1.02.0035",
            QStringLiteral("message 1 Данный файл прошивки предназначен для другого устройства | "
                           "Файл — для устройства S-1234-5600, модуль — T-0102-0300.\n"
                           "Попробуйте выбрать другой файл"),
            "connect", "firmware", "writeQml fileNameText text  ",
            "writeQml fileVersionText text 0.00.0000" }));

    // Never offered for writing; a write request anyway reaches nothing.
    bridge->events.clear();
    bridge->click(3);
    QVERIFY(bridge->waitFor("firmware"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(bridge->events, QStringList { "firmware" });
    QVERIFY(module->requests().isEmpty());
    QCOMPARE(module->eraseCount(), 0);
}

void tst_HidWrapperFirmware::sameOrOlderVersionIsAskedFirst_data()
{
    QTest::addColumn<quint32>("revision"); // of the file; the module runs 1.02.0034
    QTest::addColumn<qint32>("answer");
    QTest::addColumn<QString>("question"); // empty: none asked
    const QString same = VersionStep::question(VersionStep::Kind::Same, "1.02.0034", "1.02.0034");
    const QString older = VersionStep::question(VersionStep::Kind::Older, "1.02.0034", "1.02.0030");
    QTest::newRow("newer: no question") << 35u << BridgeStandIn::AnswerOk << QString();
    QTest::newRow("same, agreed") << 34u << BridgeStandIn::AnswerOk << same;
    QTest::newRow("same, declined") << 34u << BridgeStandIn::AnswerCancel << same;
    QTest::newRow("older, agreed") << 30u << BridgeStandIn::AnswerOk << older;
    QTest::newRow("older, declined") << 30u << BridgeStandIn::AnswerCancel << older;
}

// A rewrite of the running version, or a step back, is never what a click on a file means by
// itself: the user is asked, and a "no" leaves nothing chosen to write.
void tst_HidWrapperFirmware::sameOrOlderVersionIsAskedFirst()
{
    QFETCH(quint32, revision);
    QFETCH(qint32, answer);
    QFETCH(QString, question);
    bridge->fileChoices = { writeFile("firmware/version.bin", versionFile(2, revision)) };
    bridge->messageAnswers = { answer };

    QVERIFY(chooseFile());

    // The file is unsigned and the policy the default, warn: the question says so too.
    const QStringList asked = bridge->startingWith("message 3 ");
    QCOMPARE(asked.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty())
        QCOMPARE(asked.first(),
            "message 3 "
                + VersionStep::headline(
                    revision == 34 ? VersionStep::Kind::Same : VersionStep::Kind::Older)
                + " | " + question + "\n\n" + FirmwareTexts::unsignedNote());
    const bool chosen = question.isEmpty() || answer == BridgeStandIn::AnswerOk;
    QCOMPARE(bridge->count("ldFirmware"), chosen ? 1 : 0);
    // Declined: the write button reaches nothing.
    bridge->events.clear();
    bridge->click(3);
    QVERIFY(bridge->waitFor(chosen ? "svFirmware" : "firmware"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(module->eraseCount(), chosen ? 1 : 0);
}

void tst_HidWrapperFirmware::fullWrite()
{
    bridge->fileChoices = { goodFile };
    QVERIFY(chooseFile());
    QCOMPARE(bridge->events.last(), QStringLiteral("ldFirmware"));
    QVERIFY(goodFile.contains('/'));
    QVERIFY(
        bridge->events.contains("writeQml fileNameText text " + goodFile.split('/').join(" / ")));
    bridge->events.clear();

    bridge->click(3);

    // The file brings no car database: the erase would take the module's, and the box says so
    // first. The module's page is erased: there is nothing to back up, and the next box says so.
    QVERIFY(bridge->waitFor("svFirmware"));
    QCOMPARE(bridge->events.first(),
        "message 3 " + FirmwareTexts::noCarDatabaseTitle() + " | "
            + FirmwareTexts::noCarDatabaseText("good.bin"));
    bridge->events.removeFirst();
    QVERIFY(bridge->events.first().startsWith(
        "message 3 " + SessionTexts::noBackupTitle() + " | " + SessionTexts::noBackupDamaged()));
    bridge->events.removeFirst();
    // The module's information is read again by the next poll after the session.
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(bridge->events,
        (QStringList { "writeQml btnSaveFirmware percents 0",
            "writeQml btnSaveFirmware percents 33", "writeQml btnSaveFirmware percents 66",
            "writeQml btnSaveFirmware percents 100", "writeQml btnSaveFirmware percents 100",
            "svFirmware", "functionality 7", "writeQml deviceText text 1.02.0035",
            "writeQml serialText text TCT-2026-000000012345" }));
    // The module asked right after the write reports the file's version: the panel says so.
    QCOMPARE(bridge->notes.filter("firmwareChecked ").size(), 1);
    QVERIFY(bridge->notes.contains("firmwareChecked 1.02.0035"));
    QCOMPARE(module->eraseCount(), 1);
    const SimFirmwareSection section = ScenarioBuilder::firmwareSection(3);
    const QByteArray written = module->area(section.area);
    QCOMPARE(written.size(), 3 * 1024);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(written.mid(i * 1024, 1024), section.records[i].data); // blocks in write order
}

void tst_HidWrapperFirmware::onlyWriteProgressIsShown()
{
    for (quint8 kind : { 0, 1, 2, 4, 3 })
        QVERIFY(QMetaObject::invokeMethod(
            bridge->controller, "setPercents", Q_ARG(quint8, kind), Q_ARG(qint32, 40 + kind)));
    QVERIFY(bridge->waitFor("writeQml btnSaveFirmware percents 43"));
    QTest::qWait(50);
    QCOMPARE(bridge->events, QStringList { "writeQml btnSaveFirmware percents 43" });
}

void tst_HidWrapperFirmware::newerFirmwareIsNoticed_data()
{
    QTest::addColumn<quint32>("revision"); // of the library's file; the module runs 1.02.0034
    QTest::addColumn<QString>("notice");
    QTest::newRow("newer") << 35u << "firmwareAvailable 1.02.0035";
    QTest::newRow("equal") << 34u << "firmwareAvailable";
    QTest::newRow("older") << 33u << "firmwareAvailable";
}

void tst_HidWrapperFirmware::newerFirmwareIsNoticed()
{
    QFETCH(quint32, revision);
    QFETCH(QString, notice);
    QVERIFY(FirmwareLibrary().keep(writeFile("library.bin", versionFile(2, revision))).ok());

    replug();

    QCOMPARE(bridge->startingWith("message").size(), 0);
    QVERIFY2(bridge->notes.contains(notice), qPrintable(bridge->notes.join(", ")));
    QVERIFY(module->requests().size() > 0 && module->eraseCount() == 0);
}

// One click on the notice chooses the library's file as the dialog would, checked as any
// choice; the module is not written until the write button.
void tst_HidWrapperFirmware::theNoticeChoosesTheFileWithoutWriting()
{
    const QString kept
        = FirmwareLibrary().keep(writeFile("library.bin", versionFile(3, 4501))).path;
    replug();
    QVERIFY(bridge->notes.contains("firmwareAvailable 1.03.4501"));
    bridge->events.clear();
    bridge->notes.clear();
    module->clearLog();

    bridge->chooseFirmware(kept);
    QVERIFY(bridge->waitFor("ldFirmware"));
    QVERIFY(bridge->waitIdle());

    QCOMPARE(bridge->events,
        (QStringList { "writeQml fileNameText text " + QString(kept).replace("/", " / "),
            "writeQml fileVersionText text 1.03.4501", "ldFirmware" }));
    QVERIFY(bridge->notes.contains("firmwareTarget T-0102-0300"));
    QVERIFY(!bridge->notes.contains("writingChosenFirmware"));
    QVERIFY(module->requests().isEmpty());
    QCOMPARE(module->eraseCount(), 0);
}

void tst_HidWrapperFirmware::theModuleReportingAnotherVersionIsTold()
{
    bridge->fileChoices = { writeFile("firmware/liar.bin", versionFile(2, 35, 3, 34)) };
    QVERIFY(chooseFile());
    bridge->events.clear();
    // What the panel was told by the time the box shows: it already reads as failed.
    QStringList toldWhileBoxOpen;
    bridge->whileBoxOpen = [&] { toldWhileBoxOpen = bridge->notes; };

    bridge->click(3);
    QVERIFY(bridge->waitFor("svFirmware"));
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    bridge->whileBoxOpen = nullptr;
    QVERIFY(bridge->waitIdle());

    const QString warning = "message 1 " + FirmwareTexts::versionMismatchTitle() + " | "
        + FirmwareTexts::versionMismatchText("1.02.0035", "1.02.0034");
    QCOMPARE(bridge->count(warning), 1);
    QVERIFY(bridge->events.indexOf(warning) > bridge->events.indexOf("svFirmware"));
    QVERIFY(bridge->events.contains("writeQml deviceText text 1.02.0034"));
    JournalEntry written;
    for (const JournalEntry& entry : Journal().read().entries) {
        if (entry.operation == JournalEntry::Operation::FirmwareWrite)
            written = entry;
    }
    QCOMPARE(written.firmwareAfter, QStringLiteral("1.02.0034"));
    QVERIFY(!written.succeeded);
    // The panel ends failed, as the journal says, and was so before the box showed.
    const QString notTaken
        = "firmwareNotTaken " + FirmwareTexts::versionMismatchText("1.02.0035", "1.02.0034");
    QCOMPARE(bridge->notes.filter("firmwareNotTaken ").size(), 1);
    QVERIFY(bridge->notes.contains(notTaken));
    QVERIFY(toldWhileBoxOpen.contains(notTaken));
    // The module's version beside the file's was the one the box names before the box showed.
    QVERIFY(bridge->events.indexOf("writeQml deviceText text 1.02.0034")
        < bridge->events.indexOf(warning));
    QVERIFY(bridge->notes.filter("firmwareChecked").isEmpty());
}

// The module leaves the bus at block 100 of 256. Plugged in again it runs no firmware; the
// programmer says what happened and how far it got, and one OK writes the same file again from
// the library, through the checks as any choice, and the controller writes it.
void tst_HidWrapperFirmware::aWriteCutByAnUnplugIsWrittenAgainInOneClick()
{
    const QString file = writeFile("firmware/big.bin", versionFile(2, 35, 256));
    bridge->fileChoices = { file };
    QVERIFY(chooseFile());
    module->clearLog();
    // The page read (20 exchanges), the erase (3), the area opened (1); then block k is
    // exchange k - 1 after them, with an area closed and opened again after every eighth.
    module->injectFault(20 + 4 + 99 + 2 * 12, SimFault::Unplug);
    bridge->click(3);
    QVERIFY(bridge->waitFor("disconnect"));
    QVERIFY(bridge->waitIdle());
    QVERIFY(QFile::remove(file)); // only the library's copy is left
    bridge->events.clear();
    bridge->notes.clear();

    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor("svFirmware", 1, 100000));
    QVERIFY(bridge->waitFor("writeQml deviceText text 1.02.0035", 1, 10000));
    QVERIFY(bridge->waitIdle());

    QVERIFY(bridge->events.contains("writeQml deviceText text 0.00.0000"));
    const QStringList offers
        = bridge->startingWith("message 3 " + FirmwareTexts::recoveryTitle() + " | ");
    QCOMPARE(offers.size(), 1);
    QVERIFY2(offers[0].contains("big.bin") && offers[0].contains("1.02.0035")
            && offers[0].contains("записано 99 из 256 блоков (38 %)")
            && offers[0].endsWith(FirmwareTexts::recoveryQuestion()),
        qPrintable(offers[0]));
    // Told once: the unplug's own reminder gives way to the offer, and its one OK answers what
    // the cut write already asked (the car database erased, no page to back up).
    QCOMPARE(bridge->countStartingWith("message 1 " + InterruptionTexts::reminderTitle()), 0);
    QCOMPARE(bridge->startingWith("message 3 "), offers);
    QVERIFY(bridge->notes.contains("writingChosenFirmware"));
    QCOMPARE(module->lastAreaWrite().blocks, 256 + 96);
    const JournalEntry last = lastFirmwareWrite();
    QVERIFY(last.succeeded);
    QCOMPARE(last.firmwareAfter, QStringLiteral("1.02.0035"));
    QVERIFY(last.firmwareFile.startsWith("T-0102-0300-1.02.0035"));

    // Written whole: nothing is offered any more.
    replug();
    QCOMPARE(bridge->countStartingWith("message"), 0);
}

void tst_HidWrapperFirmware::aWriteOfAKilledProgramIsOfferedOnArrival_data()
{
    QTest::addColumn<bool>("inLibrary");
    QTest::addColumn<bool>("replaced"); // the library's copy replaced by another build
    QTest::addColumn<qint32>("answer");
    QTest::newRow("in the library, taken") << true << false << qint32(BridgeStandIn::AnswerOk);
    QTest::newRow("in the library, declined")
        << true << false << qint32(BridgeStandIn::AnswerCancel);
    QTest::newRow("gone from the library") << false << false << qint32(BridgeStandIn::AnswerOk);
    QTest::newRow("replaced in the library") << true << true << qint32(BridgeStandIn::AnswerOk);
}

// A programmer killed during a write left its start line and progress lines. At the next
// connection it is offered: taken, one OK writes it; declined, nothing is written, and it is
// offered again next time.
void tst_HidWrapperFirmware::aWriteOfAKilledProgramIsOfferedOnArrival()
{
    QFETCH(bool, inLibrary);
    QFETCH(bool, replaced);
    QFETCH(qint32, answer);
    // A copy of the same name and version with other blocks is no copy of the cut write.
    const bool found = inLibrary && !replaced;
    const bool taken = found && answer == BridgeStandIn::AnswerOk;
    const QString file = writeFile("killed.bin", versionFile(2, 35, 40));
    const FirmwareFacts facts = FirmwareFacts::of(file);
    if (inLibrary) {
        const QString kept = FirmwareLibrary().keep(file).path;
        QVERIFY(!kept.isEmpty());
        SimFirmwareSection section = ScenarioBuilder::firmwareSection(40);
        ScenarioBuilder::stampVersion(section, 1, 2, 35);
        section.records[0].data[7] = char(section.records[0].data[7] ^ 0x5A);
        if (replaced) {
            QFile copy(kept);
            const QByteArray rebuilt = ScenarioBuilder::firmwareFile({ section });
            QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(copy.write(rebuilt), rebuilt.size());
        }
    }
    leaveKilledFirmwareWrite(facts, "killed.bin", "T-0102-0300", "TCT-2026-000000012345", 12);
    bridge->messageAnswers = { answer };

    replug();
    const QString kind = found ? "message 3 " : "message 1 ";
    QVERIFY(QTest::qWaitFor(
        [&] { return bridge->countStartingWith(kind + FirmwareTexts::recoveryTitle()) > 0; },
        50000));
    if (taken) {
        QVERIFY(bridge->waitFor("svFirmware"));
        QVERIFY(bridge->waitFor("writeQml deviceText text 1.02.0035"));
    }
    QVERIFY(bridge->waitPolls()); // a declined offer starts nothing

    const QStringList offers = bridge->startingWith(kind + FirmwareTexts::recoveryTitle());
    QCOMPARE(offers.size(), 1);
    QVERIFY2(
        offers[0].contains("записано не меньше 12 из 40 блоков (30 %)"), qPrintable(offers[0]));
    if (!found)
        QVERIFY(offers[0].contains(
            FirmwareTexts::recoveryFileMissing("killed.bin", QString::fromLatin1(facts.sha256))));
    QCOMPARE(bridge->countStartingWith("message 1 " + SessionTexts::interruptedTitle()), 0);
    QCOMPARE(module->eraseCount(), taken ? 1 : 0);
    QCOMPARE(bridge->events.contains("ldFirmware"), taken);

    // Written whole, it is over; otherwise it is offered again.
    replug();
    QCOMPARE(bridge->startingWith(kind + FirmwareTexts::recoveryTitle()).size(), taken ? 0 : 1);
}

void tst_HidWrapperFirmware::theApprovedBytesAreWrittenWhateverReplacesTheFile_data()
{
    QTest::addColumn<QByteArray>("replacement"); // empty: removed
    SimFirmwareSection other = ScenarioBuilder::firmwareSection(6);
    other.devID = QByteArray("S\x12\x34\x56", 4);
    QTest::newRow("another device's firmware") << ScenarioBuilder::firmwareFile({ other });
    QTest::newRow("another version") << versionFile(9, 99, 6);
    QTest::newRow("damaged") << QByteArray(5000, char(0x21));
    QTest::newRow("removed") << QByteArray();
}

// The file approved when it was chosen is replaced on disk before the write button, and again at
// every request the module receives up to the last block: the module is written the approved
// blocks, and the journal names the approved bytes.
void tst_HidWrapperFirmware::theApprovedBytesAreWrittenWhateverReplacesTheFile()
{
    QFETCH(QByteArray, replacement);
    const SimFirmwareSection approvedSection = ScenarioBuilder::firmwareSection(6);
    const QByteArray approvedBytes = ScenarioBuilder::firmwareFile({ approvedSection });
    const QString file = writeFile("firmware/approved.bin", approvedBytes);
    bridge->fileChoices = { file };
    QVERIFY(chooseFile());
    QCOMPARE(bridge->events.last(), QStringLiteral("ldFirmware"));
    std::atomic<int> replaced { 0 };
    const auto replace = [&] {
        const bool done = replacement.isEmpty()
            ? !QFileInfo::exists(file) || QFile::remove(file)
            : writeFile("firmware/approved.bin", replacement) == file;
        replaced += done ? 1 : 0;
    };
    replace();
    module->setRequestObserver([&](const SimRequest&) { replace(); });
    module->clearLog();
    bridge->events.clear();

    bridge->click(3);
    QVERIFY(bridge->waitFor("svFirmware"));
    QVERIFY(bridge->waitFor("writeQml deviceText text 1.02.0035"));
    QVERIFY(bridge->waitIdle());
    module->setRequestObserver({});

    QVERIFY(replaced > 1);
    QCOMPARE(firmwareBlocksSent(*module), firmwareBlocksOf(approvedSection));
    const JournalEntry last = lastFirmwareWrite();
    QVERIFY(last.succeeded);
    QCOMPARE(last.firmwareSha256, CheckedFirmware::ofBytes(approvedBytes).sha256());
}

void tst_HidWrapperFirmware::thePanelSaysWhoSignedAndRefusesWhatThePolicyRefuses_data()
{
    QTest::addColumn<QString>("signer"); // empty: unsigned
    QTest::addColumn<QString>("policy");
    QTest::addColumn<QString>("shown"); // beside the version; "vendor" stands for the key's text
    QTest::addColumn<bool>("good");
    QTest::addColumn<QString>("refusal"); // the box's title; empty: approved
    QTest::newRow("signed by a trusted key") << "vendor"
                                             << "require"
                                             << "vendor" << true << "";
    QTest::newRow("unsigned under warn") << ""
                                         << "warn"
                                         << "Без подписи" << false << "";
    QTest::newRow("unsigned under require") << ""
                                            << "require"
                                            << "Без подписи" << false << "Без подписи";
    QTest::newRow("a key not trusted") << "stranger"
                                       << "warn"
                                       << "Подпись ключом" << false << "Подпись ключом";
}

// The firmware panel says who vouches for the file beside its version; a file the bench's
// policy refuses is shown, then refused with a box that says why, and nothing reaches the module.
void tst_HidWrapperFirmware::thePanelSaysWhoSignedAndRefusesWhatThePolicyRefuses()
{
    QFETCH(QString, signer);
    QFETCH(QString, policy);
    QFETCH(QString, shown);
    QFETCH(bool, good);
    QFETCH(QString, refusal);
    QTemporaryDir config;
    MinisignKit kit(config.filePath("kit"));
    QVERIFY2(kit.makeKey("vendor") && kit.makeKey("stranger"), qPrintable(kit.lastError()));
    QVERIFY(kit.trust("vendor") && kit.setPolicy(policy));
    const QByteArray systemDirs = qgetenv("XDG_CONFIG_DIRS");
    const QByteArray userDir = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_DIRS", kit.systemFolder().toUtf8());
    qputenv("XDG_CONFIG_HOME", kit.userFolder().toUtf8());
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_CONFIG_DIRS", systemDirs);
        qputenv("XDG_CONFIG_HOME", userDir);
    });
    const QString file = writeFile("firmware/signed.bin", versionFile(3, 4501));
    QFile::remove(file + ".minisig");
    if (!signer.isEmpty())
        QVERIFY(kit.sign(file, signer, "identifier=T-0102-0300 version=1.03.4501"));
    bridge->fileChoices = { file };

    QVERIFY(chooseFile());

    const QStringList told = [&] {
        QStringList signatures;
        for (const QString& note : std::as_const(bridge->notes))
            if (note.startsWith("firmwareSignature "))
                signatures << note;
        return signatures;
    }();
    QVERIFY2(!told.isEmpty(), qPrintable(bridge->notes.join('\n')));
    QVERIFY2(told.first().startsWith(
                 QStringLiteral("firmwareSignature %1 %2").arg(int(good)).arg(shown)),
        qPrintable(told.first()));
    if (refusal.isEmpty()) {
        QCOMPARE(bridge->events.last(), QStringLiteral("ldFirmware"));
        return;
    }
    const QStringList boxes = bridge->startingWith("message 1 " + refusal);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains("не записывается") || boxes.first().contains("не доверяет")
            || boxes.first().contains("записываются только подписанные"),
        qPrintable(boxes.first()));
    QVERIFY(!bridge->events.contains("ldFirmware"));
    // After the box the panel holds no file; a write request reaches nothing.
    QCOMPARE(told.last(), QStringLiteral("firmwareSignature 1 "));
    bridge->events.clear();
    bridge->click(3);
    QVERIFY(bridge->waitFor("firmware"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(module->eraseCount(), 0);
}

QTEST_GUILESS_MAIN(tst_HidWrapperFirmware)
#include "tst_hidwrapper_firmware.moc"
