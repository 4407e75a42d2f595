#include "feedindex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The feed's catalogue as a publisher writes it: what is taken, and every way it is not.
class tst_FeedIndex : public QObject {
    Q_OBJECT
private slots:
    void aCatalogueIsRead();
    void badCataloguesAreRefused_data();
    void badCataloguesAreRefused();
    void filesResolveAgainstTheCatalogue();
};

namespace {

const QByteArray Hash(64, 'a');

QJsonObject entry()
{
    return QJsonObject { { "identifier", "T-0102-0300" }, { "version", "1.03.4501" },
        { "file", "t-1.03.4501.bin" }, { "size", 4096 }, { "sha256", QString::fromLatin1(Hash) },
        { "notes", QJsonObject { { "ru", "Исправления" }, { "en", "Fixes" } } } };
}

QJsonObject catalogue(const QJsonArray& firmware = { entry() })
{
    return QJsonObject { { "serial", 7 }, { "expires", "2031-01-01T00:00:00Z" },
        { "firmware", firmware } };
}

QByteArray bytesOf(const QJsonObject& object) { return QJsonDocument(object).toJson(); }

} // namespace

void tst_FeedIndex::aCatalogueIsRead()
{
    QJsonObject older = entry();
    older["version"] = "1.02.0035";
    QString problem;
    const auto index = FeedIndex::parse(bytesOf(catalogue({ older, entry() })), &problem);
    QVERIFY2(index, qPrintable(problem));
    QCOMPARE(index->serial, 7);
    QCOMPARE(index->expires, QDateTime(QDate(2031, 1, 1), QTime(0, 0), Qt::UTC));
    QCOMPARE(index->firmware.size(), 2);
    const auto newest = index->newestFor("T-0102-0300");
    QVERIFY(newest);
    QCOMPARE(newest->version.text(), QStringLiteral("1.03.4501"));
    QCOMPARE(newest->size, 4096);
    QCOMPARE(newest->sha256, Hash);
    QCOMPARE(newest->notesRu, QStringLiteral("Исправления"));
    QCOMPARE(newest->notesEn, QStringLiteral("Fixes"));
    QVERIFY(!index->newestFor("T-0999-0000"));
    QVERIFY(!index->expired(QDateTime(QDate(2030, 12, 31), QTime(23, 59), Qt::UTC)));
    QVERIFY(index->expired(QDateTime(QDate(2031, 1, 1), QTime(0, 0), Qt::UTC)));
}

void tst_FeedIndex::badCataloguesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    auto with = [](const char* key, const QJsonValue& value) {
        QJsonObject object = catalogue();
        object[key] = value;
        return bytesOf(object);
    };
    auto withEntry = [](const char* key, const QJsonValue& value) {
        QJsonObject changed = entry();
        if (value.isUndefined())
            changed.remove(key);
        else
            changed[key] = value;
        return bytesOf(catalogue({ changed }));
    };
    QTest::newRow("not JSON") << QByteArray("<html>502 Bad Gateway</html>");
    QTest::newRow("an array") << QByteArray("[]");
    QTest::newRow("serial a fraction") << with("serial", 1.5);
    QTest::newRow("serial negative") << with("serial", -1);
    QTest::newRow("serial a string") << with("serial", "7");
    QTest::newRow("expires not a date") << with("expires", "soon");
    QTest::newRow("expires without offset") << with("expires", "2031-01-01T00:00:00");
    QTest::newRow("firmware not a list") << with("firmware", QJsonObject());
    QTest::newRow("entry not an object") << bytesOf(catalogue({ 1 }));
    QTest::newRow("no identifier") << withEntry("identifier", QJsonValue::Undefined);
    QTest::newRow("version not one") << withEntry("version", "1.3");
    QTest::newRow("no file") << withEntry("file", QJsonValue::Undefined);
    QTest::newRow("size a string") << withEntry("size", "4096");
    QTest::newRow("size negative") << withEntry("size", -4096);
    QTest::newRow("sha256 short") << withEntry("sha256", QString(63, 'a'));
    QTest::newRow("sha256 upper case") << withEntry("sha256", QString(64, 'A'));
    QTest::newRow("notes not an object") << withEntry("notes", "fixes");
    QTest::newRow("notes not text") << withEntry("notes", QJsonObject { { "ru", 1 } });
}

void tst_FeedIndex::badCataloguesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QString problem;
    QVERIFY(!FeedIndex::parse(bytes, &problem));
    QVERIFY(!problem.isEmpty());
}

void tst_FeedIndex::filesResolveAgainstTheCatalogue()
{
    FeedIndex::Entry file;
    const QUrl index("https://cdn.example.com/feeds/tarsvind/index.json");
    file.file = "t-1.03.4501.bin";
    QCOMPARE(file.url(index), QUrl("https://cdn.example.com/feeds/tarsvind/t-1.03.4501.bin"));
    file.file = "old/t-1.02.bin";
    QCOMPARE(file.url(index), QUrl("https://cdn.example.com/feeds/tarsvind/old/t-1.02.bin"));
    file.file = "../shared/t.bin";
    QCOMPARE(file.url(index), QUrl("https://cdn.example.com/feeds/shared/t.bin"));
}

QTEST_GUILESS_MAIN(tst_FeedIndex)
#include "tst_feedindex.moc"
