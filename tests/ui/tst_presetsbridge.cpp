#include "datafolder.h"
#include "listmodel.h"
#include "listobject.h"
#include "listproxymodel.h"
#include "presetsbridge.h"
#include "presetstore.h"
#include "settingsblock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// A preset applied from the programmer: the question shows the car and every setting as they are
// and as they will be, and the panel then takes exactly what was approved.
class tst_PresetsBridge : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void thePanelTakesWhatTheQuestionShowed();
    void nothingApprovedFillsNothing();

private:
    // Answers the next box with OK and keeps its informative text.
    void answerNextBox();
    Preset preset(const QList<bool>& settings) const;

    std::unique_ptr<QTemporaryDir> data;
    ListModel cars;
    ListProxyModel shownCars;
    QObjectList settings;
    QList<QVariant> status, control, statusComment, controlComment;
    ListObject* car = nullptr;
    std::unique_ptr<PresetsBridge> bridge;
    QString asked;
};

void tst_PresetsBridge::init()
{
    data = std::make_unique<QTemporaryDir>();
    QVERIFY(data->isValid());
    DataFolder::setPath(data->path());
    // A car that offers every status and control function it can.
    status = QList<QVariant>(16, 1);
    control = QList<QVariant>(16, 1);
    statusComment = QList<QVariant>(16, QString());
    controlComment = QList<QVariant>(16, QString());
    car = new ListObject(
        "Kia Rio", 1234, &status, &control, &statusComment, &controlComment, nullptr);
    cars.addItem(car);
    shownCars.setSourceModel(&cars);
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        settings << new ListObject(QString::number(k), false, this);
    bridge = std::make_unique<PresetsBridge>(
        &cars, &shownCars, &settings, [] { return QStringLiteral("T-0102-0300"); });
    asked.clear();
}

void tst_PresetsBridge::cleanup()
{
    bridge.reset();
    qDeleteAll(settings);
    settings.clear();
    cars.clear();
    delete car;
    DataFolder::setPath(QString());
}

void tst_PresetsBridge::answerNextBox()
{
    QTimer::singleShot(0, this, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox();
            return;
        }
        asked = box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
}

Preset tst_PresetsBridge::preset(const QList<bool>& settings) const
{
    Preset made;
    made.name = QStringLiteral("Rio");
    made.carNumber = 1234;
    made.carName = QStringLiteral("Kia Rio");
    made.settings = settings;
    return made;
}

void tst_PresetsBridge::thePanelTakesWhatTheQuestionShowed()
{
    QList<bool> approvedSettings(SettingsBlock::SettingsCount, false);
    approvedSettings[0] = approvedSettings[4] = true;
    QString error;
    QVERIFY2(
        !PresetStore().save(preset(approvedSettings), false, &error).isEmpty(), qPrintable(error));

    answerNextBox();
    const QVariantMap car = bridge->prepare(QStringLiteral("Rio"));
    QCOMPARE(car.value("number").toInt(), 1234);
    QVERIFY2(
        asked.contains(SettingsBlock::settingTitles()[4] + ": выкл. → вкл."), qPrintable(asked));
    QVERIFY2(
        asked.contains(SettingsBlock::settingTitles()[1] + ": выкл. → выкл."), qPrintable(asked));

    // Another bench replaces the preset between the question and the panel.
    QVERIFY(!PresetStore()
                 .save(preset(QList<bool>(SettingsBlock::SettingsCount, true)), true, &error)
                 .isEmpty());
    bridge->fillSettings(QStringLiteral("Rio"));

    QList<bool> onPanel;
    for (QObject* item : std::as_const(settings))
        onPanel << qobject_cast<ListObject*>(item)->checked();
    QCOMPARE(onPanel, approvedSettings);
}

void tst_PresetsBridge::nothingApprovedFillsNothing()
{
    QString error;
    QVERIFY(!PresetStore()
                 .save(preset(QList<bool>(SettingsBlock::SettingsCount, true)), false, &error)
                 .isEmpty());
    bridge->fillSettings(QStringLiteral("Rio"));
    for (QObject* item : std::as_const(settings))
        QVERIFY(!qobject_cast<ListObject*>(item)->checked());
}

QTEST_MAIN(tst_PresetsBridge)
#include "tst_presetsbridge.moc"
