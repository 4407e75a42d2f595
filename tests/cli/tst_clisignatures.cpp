/*
 * Runs the command-line program as a separate process for each call, against a temporary folder
 * that holds a key kit with keys "vendor" and "stranger", of which init trusts only vendor. Each
 * test builds firmware files with ScenarioBuilder, signs them or not, and sets the system or user
 * signature policy in the kit. cli() points the XDG configuration variables at the kit, so each
 * run reads its policy and trusted keys from there. The tests then compare exit codes, the JSON
 * signature object, the journal's firmware-write entries and the history text. The resume test
 * also works inside this process, setting the data folder path so the library copy and the cut
 * write land where the command line will look.
 */
#include "checkedfirmware.h"
#include "clirun.h"
#include "datafolder.h"
#include "firmwarelibrary.h"
#include "journal.h"
#include "killedwrite.h"
#include "minisignkit.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Signed firmware as a script and a line meet it: check says who signed, flash refuses what the
// bench's policy refuses before the module is touched, --latest offers only what may be written,
// --resume holds a cut write to the key that signed it.
class tst_CliSignatures : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before each test function and each data row, so every row starts from a
    // fresh folder, fresh keys and no policy set.
    void init();

    void checkAndFlash_data();
    void checkAndFlash();
    void latestOffersOnlyWhatThePolicyWrites();
    void resumeHoldsTheCutWriteToItsSigner();

private:
    // A file for the simulated module (T-0102-0300, running 1.02.0034) of version 1.02.revision;
    // `tampered` changes a byte of its code and keeps its CRC-32 whole.
    QString firmware(const QString& name, quint32 revision, bool tampered = false);
    // Gives the text a signature is bound to, so a signature made for one version does not fit
    // another.
    QString binding(quint32 revision) const;
    CliRun cli(const QStringList& arguments, const QString& scenario = "one");
    QList<JournalEntry> journal() const;

    // Holds the data folder the command line writes to, the kit's files and the firmware files; it
    // is replaced by init for each row.
    std::unique_ptr<QTemporaryDir> folder;
    // Creates keys, signs files, trusts and revokes keys, and writes policy files, all under
    // folder/kit.
    std::unique_ptr<MinisignKit> kit;
};

void tst_CliSignatures::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    kit = std::make_unique<MinisignKit>(folder->filePath("kit"));
    QVERIFY2(kit->makeKey("vendor"), qPrintable(kit->lastError()));
    QVERIFY2(kit->makeKey("stranger"), qPrintable(kit->lastError()));
    QVERIFY(kit->trust("vendor"));
}

QString tst_CliSignatures::firmware(const QString& name, quint32 revision, bool tampered)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(4);
    // Flips the lowest bit of one code byte, for example 0x10 becomes 0x11, before the file is
    // assembled.
    if (tampered)
        section.records[0].data[7] = char(section.records[0].data[7] ^ 0x01);
    section.revision = revision;
    ScenarioBuilder::stampVersion(section, 1, 2, revision);
    const QString path = folder->filePath(name);
    QFile file(path);
    const QByteArray bytes
        = ScenarioBuilder::firmwareFile({ section, ScenarioBuilder::carDatabaseSection() });
    // An empty path on failure makes the caller's QCOMPARE or sign fail instead of going on with
    // no file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QString tst_CliSignatures::binding(quint32 revision) const
{
    // The revision is padded to four digits, so 40 gives "identifier=T-0102-0300
    // version=1.02.0040", the same form as versionAfter.
    return QStringLiteral("identifier=T-0102-0300 version=1.02.%1")
        .arg(revision, 4, 10, QLatin1Char('0'));
}

CliRun tst_CliSignatures::cli(const QStringList& arguments, const QString& scenario)
{
    // The scenario chooses the simulated modules; XDG_CONFIG_DIRS carries the system policy and
    // XDG_CONFIG_HOME the user's, both from the kit.
    QProcessEnvironment environment = CliRun::environment(scenario, folder->path());
    environment.insert("XDG_CONFIG_DIRS", kit->systemFolder());
    environment.insert("XDG_CONFIG_HOME", kit->userFolder());
    return CliRun::runIn(arguments, environment, folder->path());
}

QList<JournalEntry> tst_CliSignatures::journal() const
{
    // Reads back the journal the command line wrote under the data folder.
    return Journal(folder->path() + "/data/journal.jsonl").read().entries;
}

void tst_CliSignatures::checkAndFlash_data()
{
    // How the file and its signature are prepared; each setup is handled in checkAndFlash.
    QTest::addColumn<QString>("setup");
    // An empty policy is not written, so the program's default applies.
    QTest::addColumn<QString>("systemPolicy");
    QTest::addColumn<QString>("userPolicy");
    QTest::addColumn<QString>("kind"); // empty: written
    // The signature state that check and a successful flash report.
    QTest::addColumn<QString>("state");
    QTest::newRow("signed by a trusted key") << "signed"
                                             << "require"
                                             << ""
                                             << ""
                                             << "signed";
    QTest::newRow("unsigned under warn") << "unsigned"
                                         << ""
                                         << ""
                                         << ""
                                         << "unsigned";
    QTest::newRow("unsigned under require") << "unsigned"
                                            << "require"
                                            << ""
                                            << "unsigned"
                                            << "unsigned";
    // A user's looser policy does not lift the system's require.
    QTest::newRow("the user's warn under the system's require") << "unsigned"
                                                                << "require"
                                                                << "warn"
                                                                << "unsigned"
                                                                << "unsigned";
    QTest::newRow("one byte of the file changed") << "tampered"
                                                  << ""
                                                  << ""
                                                  << "bad-signature"
                                                  << "bad-signature";
    QTest::newRow("signature garbage") << "garbage"
                                       << ""
                                       << ""
                                       << "bad-signature"
                                       << "bad-signature";
    QTest::newRow("signed for another version") << "other version"
                                                << ""
                                                << ""
                                                << "signature-mismatch"
                                                << "signature-mismatch";
    QTest::newRow("a key not trusted") << "stranger"
                                       << ""
                                       << ""
                                       << "untrusted-key"
                                       << "untrusted-key";
    QTest::newRow("its key planted in the data folder and beside the file") << "planted"
                                                                            << ""
                                                                            << ""
                                                                            << "untrusted-key"
                                                                            << "untrusted-key";
    QTest::newRow("a withdrawn key") << "revoked"
                                     << ""
                                     << ""
                                     << "revoked-key"
                                     << "revoked-key";
    // The user's "off" lets the damaged file be written, yet its state is still reported as
    // bad-signature.
    QTest::newRow("bad signatures pass only when signatures are off") << "tampered"
                                                                      << ""
                                                                      << "off"
                                                                      << ""
                                                                      << "bad-signature";
}

void tst_CliSignatures::checkAndFlash()
{
    QFETCH(QString, setup);
    QFETCH(QString, systemPolicy);
    QFETCH(QString, userPolicy);
    QFETCH(QString, kind);
    QFETCH(QString, state);
    // The second argument chooses the system policy (true) or the user's (false).
    if (!systemPolicy.isEmpty())
        QVERIFY(kit->setPolicy(systemPolicy, true));
    if (!userPolicy.isEmpty())
        QVERIFY(kit->setPolicy(userPolicy, false));
    QString path = firmware("new.bin", 40);
    // Only the stranger and planted setups are signed with the untrusted key.
    const QString signer = setup == "stranger" || setup == "planted" ? "stranger" : "vendor";
    // Unsigned files get no .minisig. The other-version setup signs a revision 40 file with the
    // binding for revision 41.
    if (setup != "unsigned")
        QVERIFY2(kit->sign(path, signer, binding(setup == "other version" ? 41 : 40)),
            qPrintable(kit->lastError()));
    // Keeps the good file's signature aside, rebuilds the file at the same path with one byte
    // flipped, then puts the signature back, so it no longer matches the contents.
    if (setup == "tampered") {
        QVERIFY(QFile::rename(path + ".minisig", folder->filePath("sig")));
        QVERIFY(QFile::remove(path));
        QCOMPARE(firmware("new.bin", 40, true), path);
        QVERIFY(QFile::rename(folder->filePath("sig"), path + ".minisig"));
    } else if (setup == "garbage") {
        // Overwrites the signature with text in the format's layout that holds no valid signature.
        QFile signature(path + ".minisig");
        QVERIFY(signature.open(QIODevice::WriteOnly | QIODevice::Truncate));
        signature.write("untrusted comment: signature\nRWQ=\ntrusted comment: x\nAAAA\n");
    } else if (setup == "planted") {
        // The stranger's public key is placed in data/trusted-keys and beside the file. The
        // expected untrusted-key shows that keys found there give no trust.
        QVERIFY(QDir().mkpath(folder->filePath("data/trusted-keys")));
        QVERIFY(QFile::copy(
            kit->publicKeyPath("stranger"), folder->filePath("data/trusted-keys/stranger.pub")));
        QVERIFY(QFile::copy(kit->publicKeyPath("stranger"), path + ".pub"));
    } else if (setup == "revoked") {
        // Revokes the vendor key by its id after it has signed the file.
        QVERIFY(kit->revoke(kit->keyId("vendor")));
    }

    // Check runs with no module attached; a refused file exits with 4.
    const CliRun checked = cli({ "check", path, "--json" }, "none");
    QCOMPARE(checked.exitCode, kind.isEmpty() ? 0 : 4);
    const QJsonObject signature = checked.json().value("signature").toObject();
    QCOMPARE(signature.value("state").toString(), state);
    QCOMPARE(signature.value("writable").toBool(), kind.isEmpty());
    if (state == "signed") {
        QCOMPARE(signature.value("signer").toString(), QStringLiteral("vendor"));
        QCOMPARE(signature.value("keyId").toString(), kit->keyId("vendor"));
        const CliRun text = cli({ "check", path }, "none");
        QVERIFY2(
            text.outText().contains("Подпись: Подписано: vendor (ключ " + kit->keyId("vendor")),
            text.out.constData());
    }

    // Flash runs against the default single module, with --yes, so nothing waits for an answer.
    const CliRun flashed = cli({ "flash", path, "--yes", "--json" });

    if (!kind.isEmpty()) {
        QCOMPARE(flashed.exitCode, 4);
        QCOMPARE(flashed.error().value("kind").toString(), kind);
        QVERIFY(!flashed.error().value("message").toString().isEmpty());
        // Refused before the module was asked anything: nothing erased, nothing begun.
        for (const JournalEntry& entry : journal())
            QVERIFY(entry.operation != JournalEntry::Operation::FirmwareWrite
                || entry.stage == JournalEntry::Stage::Ended);
        return;
    }
    QCOMPARE(flashed.exitCode, 0);
    QCOMPARE(flashed.json().value("signature").toObject().value("state").toString(), state);
    QCOMPARE(flashed.json().value("versionAfter").toString(), QStringLiteral("1.02.0040"));
    // Under warn the unsigned file went in after a line that said so.
    QCOMPARE(flashed.errText().contains("не подписан"), state == "unsigned");
    // Keeps the signer of the last ended firmware write: the vendor key id when signed, "unsigned"
    // under warn, and "unverified" when signatures are off.
    QString journalled;
    for (const JournalEntry& entry : journal()) {
        if (entry.operation == JournalEntry::Operation::FirmwareWrite
            && entry.stage == JournalEntry::Stage::Ended)
            journalled = entry.firmwareSigner;
    }
    QCOMPARE(journalled,
        state == "signed"         ? kit->keyId("vendor")
            : state == "unsigned" ? QStringLiteral("unsigned")
                                  : QStringLiteral("unverified"));
    // The history says it too, on the write's row.
    const CliRun history = cli({ "history" }, "none");
    // The history row names the same outcome in Russian text.
    const QString said = state == "signed" ? "подпись ключом " + kit->keyId("vendor")
        : state == "unsigned"              ? QStringLiteral("без подписи")
                              : QStringLiteral("подпись не проверена");
    QVERIFY2(history.outText().contains(said), history.out.constData());
}

// What the policy would refuse is listed, marked, and never taken by --latest.
void tst_CliSignatures::latestOffersOnlyWhatThePolicyWrites()
{
    QVERIFY(kit->setPolicy("require"));
    // Under require, the signed 1.02.0036 passes check. The unsigned 1.02.0040 fails it, with exit
    // 4.
    const QString older = firmware("older.bin", 36);
    QVERIFY(kit->sign(older, "vendor", binding(36)));
    QCOMPARE(cli({ "check", older }, "none").exitCode, 0);
    // Refused by check, yet kept in the library, where it is listed as it is.
    QCOMPARE(cli({ "check", firmware("newer.bin", 40) }, "none").exitCode, 4);

    // Both files are listed, the unsigned 1.02.0040 first and the signed 1.02.0036 second.
    const CliRun listed = cli({ "firmware", "--json" }, "none");
    const QJsonArray files = listed.json().value("files").toArray();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files[0].toObject().value("signature").toObject().value("state").toString(),
        QStringLiteral("unsigned"));
    QCOMPARE(files[1].toObject().value("signature").toObject().value("state").toString(),
        QStringLiteral("signed"));
    QVERIFY(cli({ "firmware" }, "none").outText().contains("Без подписи"));

    // --latest passes over the newer unsigned file and writes 1.02.0036.
    const CliRun latest = cli({ "flash", "--latest", "--yes", "--json" });
    QCOMPARE(latest.exitCode, 0);
    QCOMPARE(latest.json().value("versionAfter").toString(), QStringLiteral("1.02.0036"));

    // Nothing signed is newer now: --latest says why it takes nothing.
    QVERIFY(QFile::remove(folder->filePath("data/firmware/T-0102-0300-1.02.0036.bin")));
    // With the signed copy removed from the library, only the unsigned file is left. --latest
    // refuses with kind "unsigned" and names the policy setting in its message.
    const CliRun none = cli({ "flash", "--latest", "--yes", "--json" });
    QCOMPARE(none.exitCode, 4);
    QCOMPARE(none.error().value("kind").toString(), QStringLiteral("unsigned"));
    QVERIFY2(none.errText().contains("signatures = require"), none.err.constData());
}

// A cut write signed by the vendor is written again only from a copy the vendor's key still
// vouches for: not once the copy's signature is gone, nor when another key signed it.
void tst_CliSignatures::resumeHoldsTheCutWriteToItsSigner()
{
    // The stranger's key is trusted too, so a refusal below comes from the signer, not from an
    // untrusted key.
    QVERIFY(kit->trust("stranger"));
    const QString file = firmware("cut.bin", 35);
    QVERIFY(kit->sign(file, "vendor", binding(35)));
    // Sets the same kit policy and data folder in this process, so CheckedFirmware and
    // FirmwareLibrary keep the copy where the command line reads it.
    qputenv("XDG_CONFIG_DIRS", kit->systemFolder().toUtf8());
    qputenv("XDG_CONFIG_HOME", kit->userFolder().toUtf8());
    DataFolder::setPath(folder->filePath("data"));
    const CheckedFirmware checked = CheckedFirmware::read(file);
    QVERIFY(checked.signature().isSigned());
    const QString kept = FirmwareLibrary().keep(checked).path;
    QVERIFY(!kept.isEmpty());
    // Leaves a cut firmware write for this file, module and serial number, for --resume to find.
    leaveKilledFirmwareWrite(checked.facts(), "cut.bin", "T-0102-0300", "TCT-2026-000000000001", 2);
    DataFolder::setPath(QString());
    const QString keptSignature = kept + ".minisig";
    // Moves the vendor's signature off the kept copy, leaving the copy unsigned for the first
    // pass.
    QVERIFY(QFile::rename(keptSignature, folder->filePath("vendor.minisig")));

    // First pass: the kept copy has no signature. Second pass: the copy carries the trusted
    // stranger's signature. Both must be refused as signature-mismatch, naming the vendor key.
    for (const QString& copySigner : { QString(), QStringLiteral("stranger") }) {
        if (!copySigner.isEmpty()) {
            QVERIFY(kit->sign(file, copySigner, binding(35)));
            QVERIFY(QFile::copy(file + ".minisig", keptSignature));
        }
        const CliRun refused = cli({ "flash", "--resume", "--yes", "--json" });
        QCOMPARE(refused.exitCode, 4);
        QCOMPARE(refused.error().value("kind").toString(), QStringLiteral("signature-mismatch"));
        QVERIFY2(refused.errText().contains(kit->keyId("vendor")), refused.err.constData());
        // On the first pass there is no signature to remove, so only the second pass needs the
        // removal to succeed.
        QVERIFY(QFile::remove(keptSignature) || copySigner.isEmpty());
    }

    // With the vendor's own signature back, the resumed write goes through and reports vendor as
    // signer.
    QVERIFY(QFile::rename(folder->filePath("vendor.minisig"), keptSignature));
    const CliRun resumed = cli({ "flash", "--resume", "--yes", "--json" });
    QCOMPARE(resumed.exitCode, 0);
    QCOMPARE(resumed.json().value("signature").toObject().value("signer").toString(),
        QStringLiteral("vendor"));
}

QTEST_GUILESS_MAIN(tst_CliSignatures)
#include "tst_clisignatures.moc"
