#include "datafolder.h"
#include "listmodel.h"
#include "listobject.h"
#include "listproxymodel.h"
#include "modulestate.h"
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
    void theQuestionStatesTheModuleNotThePanel();
    void theCountIsWhatTheModuleEndsWith();
    void anErasedPageIsSaidOnce_data();
    void anErasedPageIsSaidOnce();

private:
    // Answers the next box (OK unless told) and keeps its text and informative text.
    void answerNextBox(QMessageBox::StandardButton answer = QMessageBox::Ok);
    Preset preset(const QList<bool>& settings) const;
    // The module's page as read: the car and the settings switched on.
    void moduleHolds(quint16 car, const QList<int>& on);
    QList<bool> onPanel() const;

    std::unique_ptr<QTemporaryDir> data;
    ListModel cars;
    ListProxyModel shownCars;
    QObjectList settings;
    QList<QVariant> status, control, statusComment, controlComment;
    ListObject* car = nullptr;
    std::unique_ptr<PresetsBridge> bridge;
    QString asked;
    QString askedTitle;
    // A car of the database that offers none of the functions the settings need.
    ListObject* bareCar = nullptr;
    QList<QVariant> none;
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
    none = QList<QVariant>(16, 0);
    bareCar
        = new ListObject("Lada Niva", 2002, &none, &none, &statusComment, &controlComment, nullptr);
    cars.addItem(bareCar);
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
    delete bareCar;
    DataFolder::setPath(QString());
}

void tst_PresetsBridge::answerNextBox(QMessageBox::StandardButton answer)
{
    QTimer::singleShot(0, this, [this, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(answer);
            return;
        }
        asked = box->informativeText();
        askedTitle = box->text();
        box->button(answer)->click();
    });
}

void tst_PresetsBridge::moduleHolds(quint16 carNumber, const QList<int>& on)
{
    QList<bool> flags(SettingsBlock::SettingsCount, false);
    for (int k : on)
        flags[k] = true;
    QByteArray page(SettingsBlock::Size, 0);
    auto* block = reinterpret_cast<quint8*>(page.data());
    SettingsBlock::assemble(block, flags, carNumber);
    SettingsBlock::seal(block);
    ModuleState state;
    state.page = page;
    bridge->setModule(state);
}

QList<bool> tst_PresetsBridge::onPanel() const
{
    QList<bool> states;
    for (QObject* item : std::as_const(settings))
        states << qobject_cast<ListObject*>(item)->checked();
    return states;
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

// The module holds car 1234 with setting 1 on; the panel, not saved, has the other car, setting 1
// off and setting 2 on. The question's "now" is the module's, with the car's name; the panel's
// choices are said apart; the panel then takes what the module will hold.
void tst_PresetsBridge::theQuestionStatesTheModuleNotThePanel()
{
    QList<bool> wanted(SettingsBlock::SettingsCount, false);
    wanted[0] = wanted[4] = true;
    QString error;
    QVERIFY2(!PresetStore().save(preset(wanted), false, &error).isEmpty(), qPrintable(error));
    moduleHolds(1234, { 1 });
    cars.setChecked(1);
    qobject_cast<ListObject*>(settings[2])->setChecked(true);

    answerNextBox();
    const QVariantMap chosen = bridge->prepare(QStringLiteral("Rio"));

    QCOMPARE(chosen.value("number").toInt(), 1234);
    QVERIFY(!chosen.value("withoutBackup").toBool());
    const QStringList titles = SettingsBlock::settingTitles();
    QVERIFY2(askedTitle.contains("включено 2 из 14"), qPrintable(askedTitle));
    QVERIFY2(asked.contains("Автомобиль: 1234 Kia Rio → 1234 Kia Rio"), qPrintable(asked));
    QVERIFY2(asked.contains(titles[1] + ": вкл. → выкл."), qPrintable(asked));
    QVERIFY2(asked.contains(titles[2] + ": выкл. → выкл."), qPrintable(asked));
    QVERIFY2(asked.contains("На панели не сохранено: автомобиль 2002 Lada Niva; " + titles[1]
                 + ": выкл.; " + titles[2] + ": вкл."),
        qPrintable(asked));
    QVERIFY2(asked.contains("Перед записью будет сделана резервная копия."), qPrintable(asked));
    bridge->fillSettings(QStringLiteral("Rio"));
    QCOMPARE(onPanel(), wanted);
}

// The preset's car offers none of the settings: the module keeps its own, and the question's
// count is the module's after the write, not the preset's.
void tst_PresetsBridge::theCountIsWhatTheModuleEndsWith()
{
    QString error;
    Preset everything = preset(QList<bool>(SettingsBlock::SettingsCount, true));
    everything.carNumber = 2002;
    everything.carName = QStringLiteral("Lada Niva");
    QVERIFY2(!PresetStore().save(everything, false, &error).isEmpty(), qPrintable(error));
    moduleHolds(1234, { 3, 5 });

    answerNextBox();
    QVERIFY(!bridge->prepare(QStringLiteral("Rio")).isEmpty());

    QVERIFY2(askedTitle.contains("включено 2 из 14"), qPrintable(askedTitle));
    QVERIFY2(asked.contains("Автомобиль: 1234 Kia Rio → 2002 Lada Niva"), qPrintable(asked));
    bridge->fillSettings(QStringLiteral("Rio"));
    QList<bool> kept(SettingsBlock::SettingsCount, false);
    kept[3] = kept[5] = true;
    QCOMPARE(onPanel(), kept);
}

// An erased page: the question says once that no backup can be made and shows what the page will
// hold; declined, the panel is left as it was, and nothing is approved for it.
void tst_PresetsBridge::anErasedPageIsSaidOnce_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("written anyway") << true;
    QTest::newRow("declined") << false;
}

void tst_PresetsBridge::anErasedPageIsSaidOnce()
{
    QFETCH(bool, accepted);
    QList<bool> wanted(SettingsBlock::SettingsCount, true);
    QString error;
    QVERIFY2(!PresetStore().save(preset(wanted), false, &error).isEmpty(), qPrintable(error));
    ModuleState erased;
    erased.page = QByteArray(SettingsBlock::Size, char(0xFF));
    bridge->setModule(erased);
    const QList<bool> before = onPanel();

    answerNextBox(accepted ? QMessageBox::Ok : QMessageBox::Cancel);
    const QVariantMap chosen = bridge->prepare(QStringLiteral("Rio"));

    QVERIFY2(askedTitle.contains("без резервной копии"), qPrintable(askedTitle));
    QVERIFY2(asked.contains("резервную копию сделать нельзя"), qPrintable(asked));
    QVERIFY2(!asked.contains("Перед записью будет сделана"), qPrintable(asked));
    QVERIFY2(!asked.contains("→"), qPrintable(asked));
    QCOMPARE(chosen.value("withoutBackup").toBool(), accepted);
    QCOMPARE(chosen.isEmpty(), !accepted);
    bridge->fillSettings(QStringLiteral("Rio"));
    QCOMPARE(onPanel(), accepted ? wanted : before);
}

QTEST_MAIN(tst_PresetsBridge)
#include "tst_presetsbridge.moc"
