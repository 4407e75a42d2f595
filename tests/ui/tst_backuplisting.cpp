#include "backuplisting.h"
#include "backupstore.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The restore list's rows, read from a store in a temporary folder.
class tst_BackupListing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void rowsOfThisModuleNewestFirst();
    void unreadableFileKeepsItsRow_data();
    void unreadableFileKeepsItsRow();
    void emptyReservationIsPassedOver();
    void noModuleNoRows();
    void backupsOfOneCarToldApartBySettings_data();
    void backupsOfOneCarToldApartBySettings();

private:
    BackupRecord record(
        const QString& serial, quint16 car, const QString& name, const QDateTime& time) const;
    QVariantMap onlyRow(const QVariantList& rows);

    std::unique_ptr<QTemporaryDir> dir;
};

namespace {
const QString Identifier = QStringLiteral("A-120b-0500");
const QString Serial = QStringLiteral("000123");
const QDateTime Noon(QDate(2026, 5, 1), QTime(12, 0, 0), Qt::UTC);
}

void tst_BackupListing::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

BackupRecord tst_BackupListing::record(
    const QString& serial, quint16 car, const QString& name, const QDateTime& time) const
{
    BackupRecord backup;
    backup.identifier = Identifier;
    backup.serial = serial;
    backup.firmwareVersion = QStringLiteral("1.02.0034");
    backup.time = time;
    backup.carName = name;
    backup.page = ScenarioBuilder::settingsPage(car, { true, false, true });
    return backup;
}

void tst_BackupListing::rowsOfThisModuleNewestFirst()
{
    const BackupStore store(dir->path());
    QCOMPARE(
        store.store(record(Serial, 1001, "Audi A4", Noon)).outcome, BackupStore::Outcome::Stored);
    QCOMPARE(store.store(record(Serial, 2002, QString(), Noon.addDays(3))).outcome,
        BackupStore::Outcome::Stored);
    // Made right after a firmware write, with no car database to name the car: an earlier backup
    // of the module names it.
    QCOMPARE(store.store(record(Serial, 1001, QString(), Noon.addDays(4))).outcome,
        BackupStore::Outcome::Stored);
    QCOMPARE(store.store(record("999999", 3003, "Lada Vesta", Noon.addDays(5))).outcome,
        BackupStore::Outcome::Stored);

    const QVariantList rows = BackupListing::rows(store, Identifier, Serial);
    QCOMPARE(rows.size(), 3); // another serial's backups are not this module's
    QCOMPARE(rows[0].toMap().value("car").toString(), QString("1001  Audi A4"));
    const QVariantMap unnamed = rows[1].toMap();
    const QVariantMap oldest = rows[2].toMap();
    QCOMPARE(unnamed.value("time").toString(),
        Noon.addDays(3).toLocalTime().toString("dd.MM.yyyy HH:mm:ss"));
    QCOMPARE(unnamed.value("car").toString(), QString("2002  (название неизвестно)"));
    QCOMPARE(oldest.value("car").toString(), QString("1001  Audi A4"));
    QCOMPARE(oldest.value("firmware").toString(), QString("прошивка 1.02.0034"));
    QCOMPARE(QFileInfo(oldest.value("path").toString()).dir().path(),
        store.folderFor(Identifier, Serial));
    QVERIFY(QFile::exists(unnamed.value("path").toString()));
}

void tst_BackupListing::unreadableFileKeepsItsRow_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("truncated") << QByteArray("{\"format\": \"tarsvind-backup\", \"ident");
    QTest::newRow("not JSON") << QByteArray("\x00\x01\x02garbage", 10);
}

void tst_BackupListing::unreadableFileKeepsItsRow()
{
    QFETCH(QByteArray, content);
    const BackupStore store(dir->path());
    const QString folder = store.folderFor(Identifier, Serial);
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + "/20260501-120000.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    const QVariantMap row = onlyRow(BackupListing::rows(store, Identifier, Serial));
    QCOMPARE(row.value("path").toString(), file.fileName());
    QCOMPARE(row.value("time").toString(), Noon.toLocalTime().toString("dd.MM.yyyy HH:mm:ss"));
    QCOMPARE(row.value("car").toString(), QString());
    QCOMPARE(row.value("firmware").toString(), QString());
}

// An empty file is a name a writer reserved where the file system has no no-replace rename
// (its backup comes a moment later, or never when the writer was killed): no backup, no row.
void tst_BackupListing::emptyReservationIsPassedOver()
{
    const BackupStore store(dir->path());
    const QString folder = store.folderFor(Identifier, Serial);
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + "/20260501-120000.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QFileInfo::exists(file.fileName()));

    QCOMPARE(BackupListing::rows(store, Identifier, Serial), QVariantList());
}

void tst_BackupListing::noModuleNoRows()
{
    const BackupStore store(dir->path());
    QCOMPARE(
        store.store(record(Serial, 1001, "Audi A4", Noon)).outcome, BackupStore::Outcome::Stored);
    QCOMPARE(BackupListing::rows(store, Identifier, Serial).size(), 1);
    // Before the module is identified, and after it has left.
    QVERIFY(BackupListing::rows(store, QString(), QString()).isEmpty());
}

QVariantMap tst_BackupListing::onlyRow(const QVariantList& rows)
{
    if (rows.size() != 1)
        qWarning("%d rows", int(rows.size()));
    return rows.value(0).toMap();
}

void tst_BackupListing::backupsOfOneCarToldApartBySettings_data()
{
    QTest::addColumn<quint16>("olderCar");
    QTest::addColumn<QList<bool>>("older");
    QTest::addColumn<QList<bool>>("newer");
    QTest::addColumn<QString>("newerText");

    QTest::newRow("one setting switched on")
        << quint16(1001) << QList<bool> { true, false, true } << QList<bool> { true, true, true }
        << "вкл. 3 из 14 · иначе, чем в копии перед ней: 2";
    QTest::newRow("two switched, count kept")
        << quint16(1001) << QList<bool> { true, false, true } << QList<bool> { false, true, true }
        << "вкл. 2 из 14 · иначе, чем в копии перед ней: 1, 2";
    // A page the same in its settings is another page only for another car.
    QTest::newRow("the same settings, another car")
        << quint16(2002) << QList<bool> { true, false, true } << QList<bool> { true, false, true }
        << "вкл. 2 из 14 · как в копии перед ней";
}

// Two backups of the same firmware made a minute apart: their rows differ in what the settings
// are, the newer one against the one made before it.
void tst_BackupListing::backupsOfOneCarToldApartBySettings()
{
    QFETCH(quint16, olderCar);
    QFETCH(QList<bool>, older);
    QFETCH(QList<bool>, newer);
    QFETCH(QString, newerText);

    const BackupStore store(dir->path());
    BackupRecord first = record(Serial, olderCar, "Audi A4", Noon);
    first.page = ScenarioBuilder::settingsPage(olderCar, older);
    BackupRecord second = record(Serial, 1001, "Audi A4", Noon.addSecs(60));
    second.page = ScenarioBuilder::settingsPage(1001, newer);
    QCOMPARE(store.store(first).outcome, BackupStore::Outcome::Stored);
    QCOMPARE(store.store(second).outcome, BackupStore::Outcome::Stored);

    const QVariantList rows = BackupListing::rows(store, Identifier, Serial);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].toMap().value("settings").toString(), newerText);
    // The oldest has nothing before it to be compared with.
    QCOMPARE(rows[1].toMap().value("settings").toString(),
        QStringLiteral("вкл. %1 из 14").arg(older.count(true)));
}

QTEST_GUILESS_MAIN(tst_BackupListing)
#include "tst_backuplisting.moc"
