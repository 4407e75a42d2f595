/*
 * Tests how CheckedFirmware judges the minisign signature beside a generated firmware file, and
 * how the signature policy decides whether that file may be written. init builds a fresh temporary
 * folder with a MinisignKit holding two keys, of which only "vendor" is trusted. It then points
 * the XDG config variables and TARSVIND_DATA_DIR into that folder, so TrustConfiguration::load
 * reads only the kit's folders. Each verdict row signs a new file, damages the file or its
 * signature in one way, and checks the resulting state and the writable, warning and refusal
 * answers derived from it. Other tests cover how system and user policies combine, how key ids are
 * normalized, and what FirmwareLibrary offers.
 */
#include "checkedfirmware.h"
#include "firmwarelibrary.h"
#include "firmwaresignature.h"
#include "minisignkit.h"
#include "scenariobuilder.h"
#include "trustconfiguration.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using State = FirmwareSignature::State;

// Whether a firmware file is believed: every way a signature can be missing, broken, of the
// wrong key or for another file, against the keys and policy of the configuration folders only.
class tst_FirmwareSignature : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and row, so each starts with new keys, an empty data folder
    // and no policy set.
    void init();

    void verdict_data();
    void verdict();
    void policy_data();
    void policy();
    void keyIdsAreReadAsPeopleWriteThem_data();
    void keyIdsAreReadAsPeopleWriteThem();
    void theLibraryOffersOnlyWhatThePolicyWrites();

private:
    // A file for the simulated module of version 1.02.revision; `tampered` changes a byte of
    // its code and keeps the file whole (its CRC-32 holds), as someone who edits it would.
    QString firmware(const QString& name, quint32 revision = 35, bool tampered = false);
    // The configuration as the program reads it, from the kit's folders.
    TrustConfiguration trustNow() const;

    // Held by unique_ptr so init can replace it each time; replacing a QTemporaryDir removes the
    // previous folder.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MinisignKit> kit;
};

void tst_FirmwareSignature::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    kit = std::make_unique<MinisignKit>(folder->filePath("kit"));
    QVERIFY2(kit->makeKey("vendor"), qPrintable(kit->lastError()));
    QVERIFY2(kit->makeKey("stranger"), qPrintable(kit->lastError()));
    QVERIFY(kit->trust("vendor"));
    // The environment is set only after the kit has made its folders, and is rewritten on each
    // run, so no earlier row's settings leak into a later one.
    qputenv("XDG_CONFIG_DIRS", kit->systemFolder().toUtf8());
    qputenv("XDG_CONFIG_HOME", kit->userFolder().toUtf8());
    qputenv("TARSVIND_DATA_DIR", folder->filePath("data").toUtf8());
}

QString tst_FirmwareSignature::firmware(const QString& name, quint32 revision, bool tampered)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(3);
    // Flips the lowest bit of byte 7 of the first record's data.
    if (tampered)
        section.records[0].data[7] = char(section.records[0].data[7] ^ 0x01);
    section.devID = QByteArray("T\x01\x02\x03", 4);
    section.revisionMinor = 2;
    section.revision = revision;
    // With the default revision 35 the file's version is 1.02.0035, the form the bound comment
    // below names.
    ScenarioBuilder::stampVersion(section, 1, 2, revision);
    const QString path = folder->filePath(name);
    QFile file(path);
    const QByteArray bytes = ScenarioBuilder::firmwareFile({ section });
    // Returns an empty path when the file cannot be opened or fully written, so callers that
    // compare the path fail.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

TrustConfiguration tst_FirmwareSignature::trustNow() const { return TrustConfiguration::load(); }

void tst_FirmwareSignature::verdict_data()
{
    QTest::addColumn<QString>("signer");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("state");
    // The trusted comment names this file's identifier and version; a signature is good for this
    // file only if both match.
    const QString bound = "identifier=T-0102-0300 version=1.02.0035";
    QTest::newRow("signed by a trusted key, prehashed")
        << "vendor" << bound << false << "" << int(State::Signed);
    QTest::newRow("signed, legacy form") << "vendor" << bound << true << "" << int(State::Signed);
    // Other words may sit before or after the binding without changing the verdict.
    QTest::newRow("other words beside the binding")
        << "vendor"
        << "timestamp:1 " + bound + " batch=7" << false << "" << int(State::Signed);
    QTest::newRow("unsigned") << ""
                              << "" << false << "" << int(State::Unsigned);
    QTest::newRow("one byte of the file changed")
        << "vendor" << bound << false << "file" << int(State::BadSignature);
    QTest::newRow("one byte changed, legacy")
        << "vendor" << bound << true << "file" << int(State::BadSignature);
    QTest::newRow("trusted comment changed")
        << "vendor" << bound << false << "comment" << int(State::BadSignature);
    QTest::newRow("signature empty")
        << "vendor" << bound << false << "empty" << int(State::BadSignature);
    QTest::newRow("signature truncated")
        << "vendor" << bound << false << "truncated" << int(State::BadSignature);
    QTest::newRow("signature garbage")
        << "vendor" << bound << false << "garbage" << int(State::BadSignature);
    QTest::newRow("signature a FIFO")
        << "vendor" << bound << false << "fifo" << int(State::BadSignature);
    QTest::newRow("another identifier")
        << "vendor"
        << "identifier=X-0908-0700 version=1.02.0035" << false << "" << int(State::Mismatch);
    QTest::newRow("another version")
        << "vendor"
        << "identifier=T-0102-0300 version=1.02.0036" << false << "" << int(State::Mismatch);
    // A second identifier makes the binding ambiguous, so the verdict is Mismatch even though one
    // of them matches.
    QTest::newRow("two identifiers, one of them this")
        << "vendor" << bound + " identifier=X-0908-0700" << false << "" << int(State::Mismatch);
    QTest::newRow("neither named") << "vendor"
                                   << "released" << false << "" << int(State::Mismatch);
    QTest::newRow("a key not trusted")
        << "stranger" << bound << false << "" << int(State::UntrustedKey);
    // The stranger's public key is copied into the data folder, beside the file and into the
    // temporary folder; none of these places may make it trusted.
    QTest::newRow("its key dropped into the data folder and beside the file")
        << "stranger" << bound << false << "planted" << int(State::UntrustedKey);
    QTest::newRow("a withdrawn key")
        << "vendor" << bound << false << "revoked" << int(State::RevokedKey);
}

void tst_FirmwareSignature::verdict()
{
    QFETCH(QString, signer);
    QFETCH(QString, comment);
    QFETCH(bool, legacy);
    QFETCH(QString, damage);
    QFETCH(int, state);
    // Every row starts from a freshly generated, intact file.
    const QString path = firmware("file.bin");
    if (!signer.isEmpty())
        QVERIFY2(kit->sign(path, signer, comment, legacy), qPrintable(kit->lastError()));
    const QString signature = path + ".minisig";
    QFile file(signature);
    if (damage == "file") {
        QVERIFY(QFile::remove(path));
        // Replacing the file with a tampered one of the same name leaves the signature made for
        // the intact file in place.
        QCOMPARE(firmware("file.bin", 35, true), path);
    } else if (damage == "comment") {
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Flips the lowest bit of the first character of the last "0035" in the signature file,
        // the trusted comment's version, turning '0' into '1', so the comment reads 1035.
        const qsizetype at = bytes.lastIndexOf("0035");
        bytes[at] = char(bytes[at] ^ 0x01);
        QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
        file.close();
    } else if (damage == "empty" || damage == "truncated" || damage == "garbage") {
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        // The signature file is emptied first: "empty" stops there, "truncated" writes all but its
        // last 30 bytes back, and "garbage" writes lines that are not a valid signature.
        file.resize(0);
        if (damage == "truncated")
            file.write(bytes.left(bytes.size() - 30));
        else if (damage == "garbage")
            file.write("untrusted comment: x\nnot base64 at all\ntrusted comment: y\n!!\n");
        file.close();
    } else if (damage == "fifo") {
        QVERIFY(QFile::remove(signature));
        // A named pipe stands where the signature file was; QProcess::execute returns mkfifo's
        // exit code, 0 on success.
        QCOMPARE(QProcess::execute("mkfifo", { signature }), 0);
    } else if (damage == "planted") {
        // Where a stranger can write: nothing there is a key the bench trusts.
        QVERIFY(QDir().mkpath(folder->filePath("data/trusted-keys")));
        QVERIFY(QFile::copy(
            kit->publicKeyPath("stranger"), folder->filePath("data/trusted-keys/stranger.pub")));
        QVERIFY(QFile::copy(kit->publicKeyPath("stranger"), path + ".pub"));
        QVERIFY(QFile::copy(kit->publicKeyPath("stranger"), folder->filePath("stranger.pub")));
    } else if (damage == "revoked") {
        // The id is given in lower case, so the revocation holds only if ids are compared after
        // normalization.
        QVERIFY(kit->revoke(kit->keyId("vendor").toLower()));
    }

    const CheckedFirmware checked = CheckedFirmware::read(path, trustNow());

    // The file itself stays usable in every row; the signature verdict is judged apart from it.
    QVERIFY(checked.usable());
    QCOMPARE(int(checked.signature().state), state);
    if (state == int(State::Signed)) {
        QCOMPARE(checked.signature().signer, QStringLiteral("vendor"));
        QCOMPARE(checked.signature().keyId, kit->keyId("vendor"));
    }
    // Only a good signature by a trusted key for this very file may pass a policy that asks.
    QCOMPARE(checked.signature().writable(),
        state == int(State::Signed) || state == int(State::Unsigned));
    QCOMPARE(checked.signature().unsignedWarning(), state == int(State::Unsigned));
    // Refusal text is present exactly when the file may not be written.
    QCOMPARE(checked.signature().refusalText().isEmpty(), checked.signature().writable());
}

void tst_FirmwareSignature::policy_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("policy");
    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "warn";
    // The system's require cannot be loosened by the user, but the user may be stricter than the
    // system; a misspelt word counts as require.
    QTest::newRow("the system requires") << "require"
                                         << ""
                                         << "require";
    QTest::newRow("the user's warn under the system's require") << "require"
                                                                << "warn"
                                                                << "require";
    QTest::newRow("the user's off under the system's require") << "require"
                                                               << "off"
                                                               << "require";
    QTest::newRow("the user stricter than the system") << "warn"
                                                       << "require"
                                                       << "require";
    QTest::newRow("off where the system says nothing") << ""
                                                       << "off"
                                                       << "off";
    QTest::newRow("a word not known is the strictest") << "requier"
                                                       << ""
                                                       << "require";
}

void tst_FirmwareSignature::policy()
{
    QFETCH(QString, system);
    QFETCH(QString, user);
    QFETCH(QString, policy);
    if (!system.isEmpty())
        QVERIFY(kit->setPolicy(system, true));
    if (!user.isEmpty())
        QVERIFY(kit->setPolicy(user, false));
    const QString path = firmware("file.bin");

    const CheckedFirmware unsignedFile = CheckedFirmware::read(path, trustNow());

    // The file is unsigned here, so writable depends only on the policy.
    QCOMPARE(SignaturePolicies::text(unsignedFile.signature().policy), policy);
    QCOMPARE(unsignedFile.signature().writable(), policy != "require");
    QCOMPARE(unsignedFile.signature().refusalKind(),
        policy == "require" ? QStringLiteral("unsigned") : QString());
    if (system == "requier")
        QVERIFY(!trustNow().problems().isEmpty());
    // A bad signature is refused by every policy but off.
    QVERIFY(kit->sign(path, "stranger", "identifier=T-0102-0300 version=1.02.0035"));
    QCOMPARE(CheckedFirmware::read(path, trustNow()).signature().writable(), policy == "off");
}

void tst_FirmwareSignature::keyIdsAreReadAsPeopleWriteThem_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("as minisign prints it") << "A1B2C3D4E5F607"
                                           << "A1B2C3D4E5F607";
    // Case, leading zeros, spaces and a 0x prefix are dropped: "00a1b2c3d4e5f607" is 16 digits and
    // reduces to the 14 of the plain id.
    QTest::newRow("lower case, leading zeros") << "00a1b2c3d4e5f607"
                                               << "A1B2C3D4E5F607";
    QTest::newRow("with 0x and spaces") << "  0xA1B2C3D4E5F607 "
                                        << "A1B2C3D4E5F607";
    // 17 hex digits is too many, so the id normalizes to an empty string rather than being cut.
    QTest::newRow("too long") << "100A1B2C3D4E5F607"
                              << "";
    QTest::newRow("not hex") << "vendor"
                             << "";
}

void tst_FirmwareSignature::keyIdsAreReadAsPeopleWriteThem()
{
    QFETCH(QString, written);
    QFETCH(QString, normalized);
    QCOMPARE(MinisignKey::normalizedId(written), normalized);
}

// The notice and --latest offer only what the policy would write; the listing shows every file
// with its signature, and a copy in the library keeps the signature it was read with.
void tst_FirmwareSignature::theLibraryOffersOnlyWhatThePolicyWrites()
{
    QVERIFY(kit->setPolicy("require"));
    // The older copy (revision 36) is signed by the trusted key; the newer one (revision 40) stays
    // unsigned.
    const QString older = firmware("older.bin", 36);
    QVERIFY(kit->sign(older, "vendor", "identifier=T-0102-0300 version=1.02.0036"));
    const QString newer = firmware("newer.bin", 40);
    const FirmwareLibrary library(folder->filePath("data/firmware"), folder->filePath("none"));
    QVERIFY(library.keep(older).ok());
    QVERIFY(library.keep(newer).ok());
    // The kept copy is named from identifier and version, and its signature is copied beside it
    // only when one exists.
    QVERIFY(QFile::exists(folder->filePath("data/firmware/T-0102-0300-1.02.0036.bin.minisig")));
    QVERIFY(!QFile::exists(folder->filePath("data/firmware/T-0102-0300-1.02.0040.bin.minisig")));

    QCOMPARE(library.files().size(), 2);
    // Under require the unsigned 1.02.0040 is passed over, so the older signed 1.02.0036 is
    // offered.
    const std::optional<FirmwareFacts> offered = library.newestFor("T-0102-0300");
    QVERIFY(offered);
    QCOMPARE(offered->version.text(), QStringLiteral("1.02.0036"));
    QVERIFY(offered->signature.isSigned());

    // Withdrawn later: the same copy is no longer offered, without being read anew by hand.
    QVERIFY(kit->revoke(kit->keyId("vendor")));
    // A new library over the same folder checks the kept signature against the current keys, so
    // the revoked key leaves nothing to offer.
    QVERIFY(!FirmwareLibrary(folder->filePath("data/firmware"), folder->filePath("none"))
                 .newestFor("T-0102-0300"));
}

QTEST_GUILESS_MAIN(tst_FirmwareSignature)
#include "tst_firmwaresignature.moc"
