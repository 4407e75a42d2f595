#include "datafolder.h"
#include "feedfixture.h"
#include "feedscheduler.h"
#include "hidwrapper.h"
#include "nginxserver.h"
#include "qmlview.h"
#include "simbus.h"
#include "uiwrapper.h"

#include <QDir>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The programmer with a firmware feed configured: it reads the feed in the background once its
// window is up, and a newer firmware the feed brings for the module plugged in is offered as any
// file of the library is. The screens are pictured into feed-shots/ of the build.
class tst_FeedProgrammer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void aFileTheFeedBringsIsOffered();

private:
    QQuickItem* item(const char* name) const;
    void picture(const QString& name) const;

    std::unique_ptr<FeedFixture> feed;
    NginxServer server;
    std::unique_ptr<UIWrapper> bridge;
};

void tst_FeedProgrammer::initTestCase()
{
    if (NginxServer::program().isEmpty()) {
        if (NginxServer::required())
            QFAIL("nginx is not installed (scripts/setup installs it)");
        QSKIP("nginx is not installed");
    }
}

void tst_FeedProgrammer::cleanup()
{
    bridge.reset();
    SimBus::instance().unplugAll();
    server.stop();
    DataFolder::setPath(QString());
    feed.reset();
}

QQuickItem* tst_FeedProgrammer::item(const char* name) const
{
    return bridge->mainWindow()->rootObject()->findChild<QQuickItem*>(name);
}

void tst_FeedProgrammer::picture(const QString& name) const
{
    const QString folder = QStringLiteral(SHOTS_DIR);
    QDir().mkpath(folder);
    QVERIFY(bridge->mainWindow()->grabWindow().save(folder + '/' + name));
}

void tst_FeedProgrammer::aFileTheFeedBringsIsOffered()
{
    feed = std::make_unique<FeedFixture>();
    QVERIFY2(feed->ready(), qPrintable(feed->lastError()));
    DataFolder::setPath(feed->folder() + "/data");
    QString error;
    QVERIFY2(server.start(feed->served(), &error), qPrintable(error));
    QVERIFY(feed->configure(server.url() + "feed/", { "T-0102-0300" }));
    // No catalogue yet: the first reading finds nothing, the module is identified meanwhile.
    SimBus::instance().plugNew();
    bridge = std::make_unique<UIWrapper>();
    QVERIFY(QTest::qWaitForWindowExposed(bridge->mainWindow()));
    auto* scheduler = qobject_cast<FeedScheduler*>(
        bridge->mainWindow()->rootContext()->contextProperty("firmwareFeed").value<QObject*>());
    QVERIFY(scheduler);
    QSignalSpy readings(scheduler, &FeedScheduler::s_read);
    QVERIFY(readings.wait(60000));
    QCOMPARE(readings.takeFirst().at(0).toInt(), 0);
    QCOMPARE(scheduler->readText(), QStringLiteral("Лента прошивок ещё не прочитана"));
    QQuickItem* deviceText = item("deviceText");
    QVERIFY(deviceText);
    QTRY_VERIFY_WITH_TIMEOUT(deviceText->property("text").toString().trimmed().size() > 1, 60000);
    QQuickItem* offer = item("firmwareOffer");
    QVERIFY(!offer || !offer->isVisible());

    // The publisher puts a newer firmware out; the next reading brings it and it is offered.
    QVERIFY(feed->writeIndex({ feed->publish("t-1.09.0001.bin", FeedFixture::firmware(9, 1)) }));
    scheduler->readNow();
    QVERIFY(readings.wait(60000));
    QCOMPARE(readings.takeFirst().at(0).toInt(), 1);
    QTRY_VERIFY_WITH_TIMEOUT((offer = item("firmwareOffer")) && offer->isVisible(), 60000);
    QQuickItem* offerText = item("firmwareOfferText");
    QVERIFY(offerText);
    QTRY_COMPARE(
        offerText->property("text").toString(), QStringLiteral("Доступна прошивка 1.09.0001"));
    QVERIFY(scheduler->readText().startsWith("Лента прошивок прочитана: "));
    // The hint of a module to plug in has faded out for good before the picture.
    QQuickItem* hint = item("connectHint");
    QTRY_VERIFY_WITH_TIMEOUT(!hint || !hint->isVisible(), 30000);
    picture("programmer-feed-notice.png");

    // Chosen from the notice, the file opens in the firmware panel, which says when the feed
    // was last read.
    QTest::mouseClick(bridge->mainWindow(), Qt::LeftButton, {},
        offer->mapToScene(QPointF(offer->width() / 2, offer->height() / 2)).toPoint());
    QTRY_VERIFY_WITH_TIMEOUT(item("firmwarePage") && item("firmwarePage")->isVisible(), 30000);
    QTRY_COMPARE(item("fileVersionText")->property("text").toString(), QStringLiteral("1.09.0001"));
    QCOMPARE(item("feedReadText")->property("text").toString(), scheduler->readText());
    QVERIFY(item("feedReadText")->isVisible());
    // The panel has slid out and faded in whole.
    QTRY_COMPARE(item("rightPanel")->opacity(), 1.0);
    QTRY_COMPARE(item("rightPanel")->x(), item("leftPanel")->width());
    picture("programmer-feed-panel.png");
}

QTEST_MAIN(tst_FeedProgrammer)
#include "tst_feedprogrammer.moc"
