#include "backupfile.h"
#include "backupstore.h"
#include "machineid.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

// The folder of backups: where each module's backups go, their order, and when nothing new is
// stored.
class tst_BackupStore : public QObject {
    Q_OBJECT
private slots:
    void init();

    void folderName_data();
    void folderName();
    void distinctFolders();
    void storeAndList();
    void samePageNotStoredAgain();
    void aNameDatedAheadIsNotTheNewest();
    void failures();

private:
    BackupRecord record(quint16 car, const QDateTime& time) const;

    std::unique_ptr<QTemporaryDir> dir;
};

namespace {
const QDateTime Noon(QDate(2024, 5, 1), QTime(12, 0, 0), Qt::UTC);
}

void tst_BackupStore::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

BackupRecord tst_BackupStore::record(quint16 car, const QDateTime& time) const
{
    BackupRecord backup;
    backup.identifier = QStringLiteral("A-120b-0500");
    backup.serial = QStringLiteral("000123");
    backup.firmwareVersion = QStringLiteral("1.02.0034");
    backup.time = time;
    backup.page = ScenarioBuilder::settingsPage(car, { true });
    return backup;
}

void tst_BackupStore::folderName_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("plain"); // the name without its hash, or the whole name

    QTest::newRow("plain") << "A-120b-0500"
                           << "000123"
                           << "A-120b-0500-000123";
    QTest::newRow("a path in the serial") << "A-120b-0500"
                                          << "../../etc"
                                          << "A-120b-0500-______etc~";
    QTest::newRow("Cyrillic serial") << "A-120b-0500"
                                     << "ТК12"
                                     << "A-120b-0500-__12~";
    QTest::newRow("no serial") << "A-120b-0500"
                               << ""
                               << "A-120b-0500-~";
    QTest::newRow("zero bytes") << "A-120b-0500" << QString(3, QChar(0)) << "A-120b-0500-___~";
    QTest::newRow("very long") << "A-120b-0500" << QString(300, 'x')
                               << "A-120b-0500-" + QString(48, 'x') + "~";
}

void tst_BackupStore::folderName()
{
    QFETCH(QString, identifier);
    QFETCH(QString, serial);
    QFETCH(QString, plain);

    const QString name = BackupStore::folderName(identifier, serial);
    if (plain.endsWith('~')) {
        QVERIFY2(name.startsWith(plain), qPrintable(name));
        QCOMPARE(name.size(), plain.size() + 8);
    } else {
        QCOMPARE(name, plain);
    }
    for (const QChar c : name)
        QVERIFY2((c.isLetterOrNumber() && c.unicode() < 128) || c == '-' || c == '_' || c == '~',
            qPrintable(name));
}

void tst_BackupStore::distinctFolders()
{
    // Serials that read the same once made safe still get folders of their own.
    const QStringList serials = { "a/b", "a:b", "a_b", "a b" };
    QSet<QString> names;
    for (const QString& serial : serials)
        names << BackupStore::folderName("A-120b-0500", serial);
    QCOMPARE(names.size(), serials.size());

    // Where the identifier ends and the serial begins must not depend on where the dashes are.
    QVERIFY(BackupStore::folderName("A-B", "C") != BackupStore::folderName("A", "B-C"));
    QVERIFY(BackupStore::folderName("A-120b-0500", "0-1")
        != BackupStore::folderName("A-120b-0500-0", "1"));
}

void tst_BackupStore::storeAndList()
{
    BackupStore store(dir->path());
    QVERIFY(store.list("A-120b-0500", "000123").isEmpty());
    QVERIFY(!store.newest("A-120b-0500", "000123"));

    const QList<BackupStore::Stored> stored = {
        store.store(record(1, Noon)), store.store(record(2, Noon.addMSecs(300))), // the same second
        store.store(record(3, Noon.addSecs(3600))),
        store.store(record(4, Noon)), // the same second, a third time
    };
    for (const BackupStore::Stored& s : stored)
        QCOMPARE(s.outcome, BackupStore::Outcome::Stored);
    const QString folder = dir->path() + "/A-120b-0500-000123/";
    // Named with this machine's tag, so benches sharing the folder never take one name.
    const QString tag = MachineId::tag();
    QCOMPARE(stored[0].path, folder + "20240501-120000-" + tag + ".json");
    QCOMPARE(stored[1].path, folder + "20240501-120000-" + tag + "-2.json");
    QCOMPARE(stored[2].path, folder + "20240501-130000-" + tag + ".json");
    QCOMPARE(stored[3].path, folder + "20240501-120000-" + tag + "-3.json");

    // Files that are not backups are not listed.
    for (const char* stray : { "notes.txt", "backup.json", "20240501-120000-0.json" }) {
        QFile file(folder + stray);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A name of an earlier version, without a machine's tag, and one of another machine still
    // list: a folder written before, or shared, reads whole.
    for (const char* older : { "20240501-110000.json", "20240501-120000-0badcafe.json" })
        QVERIFY(QFile::copy(stored[0].path, folder + older));

    const QList<BackupStore::Entry> entries = store.list("A-120b-0500", "000123");
    QStringList order;
    for (const BackupStore::Entry& entry : entries)
        order << QFileInfo(entry.path).fileName();
    const QStringList mine { "20240501-120000-" + tag + "-3.json",
        "20240501-120000-" + tag + "-2.json", "20240501-120000-" + tag + ".json" };
    const QStringList sameSecond = tag > QStringLiteral("0badcafe")
        ? mine + QStringList { "20240501-120000-0badcafe.json" }
        : QStringList { "20240501-120000-0badcafe.json" } + mine;
    QCOMPARE(order,
        QStringList { "20240501-130000-" + tag + ".json" } + sameSecond
            + QStringList { "20240501-110000.json" });
    QCOMPARE(entries[0].time, Noon.addSecs(3600));
    QCOMPARE(store.newest("A-120b-0500", "000123")->path, stored[2].path);
    QCOMPARE(BackupFile::read(stored[2].path).record.carNumber(), quint16(3));
    QVERIFY(store.list("A-120b-0500", "000124").isEmpty());
}

void tst_BackupStore::samePageNotStoredAgain()
{
    BackupStore store(dir->path());
    const BackupStore::Stored first = store.store(record(7, Noon));
    const BackupStore::Stored again = store.store(record(7, Noon.addSecs(60)));
    QCOMPARE(again.outcome, BackupStore::Outcome::Unchanged);
    QCOMPARE(again.path, first.path);

    // Only the newest counts: a page seen before but since changed is stored again.
    QCOMPARE(store.store(record(8, Noon.addSecs(120))).outcome, BackupStore::Outcome::Stored);
    QCOMPARE(store.store(record(7, Noon.addSecs(180))).outcome, BackupStore::Outcome::Stored);
    QCOMPARE(store.list("A-120b-0500", "000123").size(), 3);

    // A damaged newest backup is no reason to skip a good one.
    const QString newest = store.newest("A-120b-0500", "000123")->path;
    QFile damaged(newest);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("{\"format\": \"tarsvind-settings-backup\"");
    damaged.close();
    QCOMPARE(store.store(record(7, Noon.addSecs(240))).outcome, BackupStore::Outcome::Stored);
}

// Another bench whose clock runs ahead, or a name made by hand, dates a backup in years to come:
// the backups made after it are still the newest, and it is still listed.
void tst_BackupStore::aNameDatedAheadIsNotTheNewest()
{
    BackupStore store(dir->path());
    const QString ahead = dir->path() + "/A-120b-0500-000123/20990101-000000-0badcafe.json";
    QCOMPARE(BackupFile::write(record(5, Noon.addYears(75)), ahead).problem, BackupProblem::None);
    const BackupStore::Stored made = store.store(record(6, Noon));
    QCOMPARE(made.outcome, BackupStore::Outcome::Stored);
    QCOMPARE(store.newest("A-120b-0500", "000123")->path, made.path);
    // A later page equal to the one dated ahead is a change from the newest, and stored.
    const BackupStore::Stored later = store.store(record(5, Noon.addSecs(60)));
    QCOMPARE(later.outcome, BackupStore::Outcome::Stored);
    QStringList order;
    for (const BackupStore::Entry& entry : store.list("A-120b-0500", "000123"))
        order << entry.path;
    QCOMPARE(order, (QStringList { later.path, made.path, ahead }));
}

void tst_BackupStore::failures()
{
    // The data folder cannot be made: the root is a file.
    const QString root = dir->filePath("file");
    QFile file(root);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const BackupStore::Stored blocked = BackupStore(root).store(record(1, Noon));
    QCOMPARE(blocked.outcome, BackupStore::Outcome::Failed);
    QVERIFY(!blocked.message.isEmpty());

    BackupRecord damaged = record(1, Noon);
    damaged.page[1020] = char(damaged.page[1020] ^ 0xFF);
    const BackupStore::Stored refused = BackupStore(dir->path()).store(damaged);
    QCOMPARE(refused.outcome, BackupStore::Outcome::Failed);
    QVERIFY(BackupStore(dir->path()).list(damaged.identifier, damaged.serial).isEmpty());
}

QTEST_GUILESS_MAIN(tst_BackupStore)
#include "tst_backupstore.moc"
