/*
 * Tests FirmwareVerdict, which is built from a CheckedFirmware read from disk and an optional
 * module identifier. makeFile writes the smallest file for each fault into a temporary folder.
 * init points XDG_CONFIG_DIRS and XDG_CONFIG_HOME at a MinisignKit's system and user folders
 * before each test, and any row that names a policy sets it through the kit before the file is
 * read. firstProblemFound checks, row by row, the problem, kind, warning flag, the screens' title,
 * the command line's message and the OperationOutcome. fineFileIsNoRefusal checks a good file both
 * with no identifier and with its own.
 */
#include "checkedfirmware.h"
#include "firmwarecheck.h"
#include "firmwareverdict.h"
#include "minisignkit.h"
#include "scenariobuilder.h"
#include "sessiontexts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// One verdict on a firmware file for the screens' check and the command line's: the first thing
// wrong, the command line's kind and words for it, and the box the screens show.
class tst_FirmwareVerdict : public QObject {
    Q_OBJECT
private slots:
    // Runs before each row. A policy set by one row lies in that row's kit folder, which is gone
    // once init replaces the folder.
    void init();
    void firstProblemFound_data();
    void firstProblemFound();
    void fineFileIsNoRefusal();

private:
    QString makeFile(const QString& kind);

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MinisignKit> kit;
};

using Problem = FirmwareVerdict::Problem;

void tst_FirmwareVerdict::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // The kit's folders sit inside the temporary folder, so its files vanish with it.
    kit = std::make_unique<MinisignKit>(folder->filePath("kit"));
    qputenv("XDG_CONFIG_DIRS", kit->systemFolder().toUtf8());
    // Both variables are set only after the kit exists, because their values come from its
    // folders.
    qputenv("XDG_CONFIG_HOME", kit->userFolder().toUtf8());
}

// The smallest file that shows each fault.
QString tst_FirmwareVerdict::makeFile(const QString& kind)
{
    // Every kind starts from a good two-record image. The kinds "good" and "huge" keep it
    // unchanged until the write.
    const QString path = folder->filePath(kind + ".bin");
    QByteArray bytes = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(2) });
    // The path is returned without writing anything, so reading it must fail.
    if (kind == "missing")
        return path;
    // Flips the lowest bit of byte 40, which breaks the CRC-32. "malformed" is junk with a correct
    // CRC-32 trailer, and "malformed-crc" is the same junk without one, so it fails both checks.
    if (kind == "crc")
        bytes[40] = char(bytes[40] ^ 1);
    else if (kind == "malformed")
        bytes = ScenarioBuilder::withCrc32Trailer(QByteArray(16, '\x01'));
    else if (kind == "malformed-crc")
        bytes = QByteArray(16, '\x01');
    QFile file(path);
    // An empty return makes firstProblemFound fail at its QVERIFY on the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    // Sparse: refused by its size before anything is read.
    if (kind == "huge" && !file.resize(FirmwareFacts::MaxFileSize + 1))
        return QString();
    return path;
}

void tst_FirmwareVerdict::firstProblemFound_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("module"); // "own", "other" or none
    QTest::addColumn<QString>("policy");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title"); // the screens' box; empty: the signature's own
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("message"); // how the command line's words begin; %1 the path

    // The bad-CRC title is also the box shown for a file that is too large or unreadable, since
    // none of these files is ever parsed.
    const QString badCrc = SessionTexts::badCrcTitle();
    QTest::newRow("too large") << "huge"
                               << ""
                               << "" << int(Problem::TooLarge) << "file-refused" << badCrc << false
                               << "Файл %1 слишком велик";
    // The message is only compared up to the colon. The reason given by the system after it is not
    // checked.
    QTest::newRow("missing") << "missing"
                             << ""
                             << "" << int(Problem::Unreadable) << "file-unreadable" << badCrc
                             << false << "Файл %1 не читается: ";
    QTest::newRow("CRC-32 does not match")
        << "crc"
        << "own"
        << "" << int(Problem::BadCrc) << "bad-crc" << badCrc << false
        << badCrc + "\n" + SessionTexts::chooseAnotherFile();
    // With a correct CRC-32 the screens show the general error title. The next row, with a wrong
    // CRC-32, shows the bad-CRC title for the same kind of junk.
    QTest::newRow("malformed, CRC-32 right")
        << "malformed"
        << ""
        << "" << int(Problem::Malformed) << "file-refused" << SessionTexts::errorTitle() << false
        << "Файл поврежден: это не файл прошивки";
    // The screens tell a bad CRC-32 first; the command line what the file is.
    QTest::newRow("malformed, CRC-32 wrong")
        << "malformed-crc"
        << ""
        << "" << int(Problem::Malformed) << "file-refused" << badCrc << false
        << "Файл поврежден: это не файл прошивки";
    // A file for another device is the only refusal here besides the signature row that raises the
    // warning flag.
    QTest::newRow("another device's")
        << "good"
        << "other"
        << "" << int(Problem::OtherDevice) << "other-device" << SessionTexts::otherDeviceTitle()
        << true << SessionTexts::otherDeviceTitle() + "\n" + SessionTexts::chooseAnotherFile();
    // An empty title and message send the check to the signature's own summary and refusal text.
    QTest::newRow("unsigned where signatures are required")
        << "good"
        << "own"
        << "require" << int(Problem::Signature) << "unsigned"
        << "" << true << "";
    // The module's identifier is judged before the signature.
    QTest::newRow("another device's, unsigned")
        << "good"
        << "other"
        << "require" << int(Problem::OtherDevice) << "other-device"
        << SessionTexts::otherDeviceTitle() << true << SessionTexts::otherDeviceTitle();
}

void tst_FirmwareVerdict::firstProblemFound()
{
    QFETCH(QString, file);
    QFETCH(QString, module);
    QFETCH(QString, policy);
    QFETCH(int, problem);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(bool, warning);
    QFETCH(QString, message);
    // A policy is set only when the row names one. Otherwise the kit's default policy applies.
    if (!policy.isEmpty())
        QVERIFY(kit->setPolicy(policy));
    const QString path = makeFile(file);
    QVERIFY(!path.isEmpty());
    const CheckedFirmware firmware = CheckedFirmware::read(path);
    // With no module column the identifier stays empty, meaning no module to compare with. "own"
    // copies the file's identifier, so the device check passes.
    std::optional<QString> identifier;
    if (module == "own")
        identifier = firmware.facts().identifier;
    else if (module == "other")
        identifier = QStringLiteral("S-1234-5600");

    const FirmwareVerdict verdict(firmware, identifier);

    QCOMPARE(int(verdict.problem()), problem);
    QVERIFY(!verdict.ok());
    QCOMPARE(verdict.kind(), kind);
    QCOMPARE(verdict.warning(), warning);
    // An empty title marks the signature row, whose words come from the signature itself.
    if (title.isEmpty()) {
        // A signature refused speaks in its own words, on the screens and the command line.
        QCOMPARE(verdict.title(), firmware.signature().summary());
        QCOMPARE(verdict.text(), firmware.signature().refusalText());
        QCOMPARE(verdict.message(path), verdict.title() + "\n" + verdict.text());
    } else {
        QCOMPARE(verdict.title(), title);
        // Only the prefix is compared. On failure, QVERIFY2 prints the whole message.
        QVERIFY2(
            verdict.message(path).startsWith(message.arg(path)), qPrintable(verdict.message(path)));
    }
    const OperationOutcome outcome = verdict.outcome();
    // Every refusal in the table shares the FileRefused failure. Only the title and the kind tell
    // them apart.
    QCOMPARE(outcome.failure, OperationOutcome::Failure::FileRefused);
    QCOMPARE(outcome.title, verdict.title());
    // The outcome carries a kind only for a signature refusal. For every other problem it is
    // empty.
    QCOMPARE(outcome.kind, problem == int(Problem::Signature) ? kind : QString());
    // The screens show the file they refuse once it parsed; a bad CRC-32 stops it before.
    QCOMPARE(outcome.reports.isEmpty(), !firmware.facts().crcValid);
    // A load report exists exactly when the CRC-32 held, matching the reports checked above.
    QCOMPARE(verdict.loadReport().has_value(), firmware.facts().crcValid);
}

void tst_FirmwareVerdict::fineFileIsNoRefusal()
{
    const CheckedFirmware firmware = CheckedFirmware::read(makeFile("good"));
    // Checks with no identifier and with the file's own, so neither way of omitting the device
    // check causes a refusal.
    for (const std::optional<QString>& identifier :
        { std::optional<QString>(), std::optional<QString>(firmware.facts().identifier) }) {
        const FirmwareVerdict verdict(firmware, identifier);
        QVERIFY(verdict.ok());
        QVERIFY(verdict.kind().isEmpty());
        QVERIFY(verdict.message(firmware.facts().path).isEmpty());
        const OperationOutcome outcome = verdict.outcome();
        QVERIFY(outcome.ok());
        // An accepted file yields exactly one report, and its result names the file's identifier.
        QCOMPARE(outcome.reports.size(), 1);
        QCOMPARE(FirmwareCheck::identifier(outcome.result()), firmware.facts().identifier);
    }
}

QTEST_GUILESS_MAIN(tst_FirmwareVerdict)
#include "tst_firmwareverdict.moc"
