// The resource tree as the program sees it when it links `screens` and `appresources`: every
// screen file and picture under qrc:/qml/ZAROR_Ivavozorer/ at its size, the components loading
// from there, the typeface and the icon under :/res/, and defines.js agreeing with the native side.

#include "buttoncode.h"
#include "deviceinfo.h"
#include "featurelists.h"
#include "screentypes.h"
#include "uiwrapper.h"

#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {

// Resource folder of the screens; pictures are opened through it with the ':' prefix, and
// components through the matching qrc: URL.
const QString screenFolder = QStringLiteral(":/qml/ZAROR_Ivavozorer/");

} // namespace

// Each slot checks one kind of resource the screens rely on; each _data slot feeds the slot of the
// same name one row at a time.
class TestScreenResources : public QObject {
    Q_OBJECT

private slots:
    void pictureAtBothRatios_data();
    void pictureAtBothRatios();
    void componentLoadsFromResources_data();
    void componentLoadsFromResources();
    void definesMatchNativeSide();
    void typefaceFacesWithCyrillic_data();
    void typefaceFacesWithCyrillic();
    void fontLicenceShipped();
    void iconHoldsEverySize();
};

void TestScreenResources::pictureAtBothRatios_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Sizes are in layout pixels at ratio 1; the @2x files are checked against twice these.
    const QList<std::pair<const char*, QSize>> pictures {
        { "background_300", { 300, 400 } },
        { "background_340", { 340, 400 } },
        { "background_800", { 800, 600 } },
        { "logo", { 260, 75 } },
        { "btn_exit", { 20, 20 } },
        { "btn_hide", { 20, 20 } },
        { "btn_help", { 20, 20 } },
        { "check", { 16, 16 } },
        { "dropdown", { 16, 16 } },
        { "dropdown_active", { 16, 16 } },
        { "corner", { 14, 14 } },
        { "corner_active", { 14, 14 } },
        { "arrow", { 12, 66 } },
    };
    // Rows are named after the pictures, so a failing row names the wrong file.
    for (const auto& [name, size] : pictures) {
        QTest::newRow(name) << QString::fromLatin1(name) << size;
    }
}

// Each picture has the size the layout expects, and a twice as large @2x twin that Qt Quick
// picks on screens with a device-pixel ratio of 2.
void TestScreenResources::pictureAtBothRatios()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // A missing file gives a null image whose size cannot match, so the row fails instead of
    // crashing.
    const QImage normal(screenFolder + name + QLatin1String(".png"));
    const QImage doubled(screenFolder + name + QLatin1String("@2x.png"));
    QCOMPARE(normal.size(), size);
    // QSize * 2 scales both sides: a 20x20 picture needs a 40x40 twin.
    QCOMPARE(doubled.size(), size * 2);
    QVERIFY2(normal.hasAlphaChannel(), "pictures lie over translucent windows");
}

void TestScreenResources::componentLoadsFromResources_data()
{
    QTest::addColumn<QString>("file");
    // Each component is loaded alone, as the root of its own view, with nothing set from outside.
    for (const char* file : { "Button.qml", "ExitButton.qml", "ScrollBar.qml", "SpeedProgress.qml",
             "WaitingProgress.qml" }) {
        QTest::newRow(file) << QString::fromLatin1(file);
    }
}

// Loaded the way the bridge loads the screens: a qrc: URL set on a QQuickView. The pictures a
// component names must load from beside it.
void TestScreenResources::componentLoadsFromResources()
{
    QFETCH(QString, file);
    QQuickView view;
    view.setSource(QUrl(QLatin1String("qrc:/qml/ZAROR_Ivavozorer/") + file));
    // The message is the first QML error; value(0) yields an empty error when the list is empty.
    QVERIFY2(view.status() == QQuickView::Ready, qPrintable(view.errors().value(0).toString()));
    QVERIFY(view.rootObject());

    // findChildren returns only descendants, so the root is appended in case it is itself an
    // image.
    QList<QQuickItem*> items = view.rootObject()->findChildren<QQuickItem*>();
    items.append(view.rootObject());
    for (QQuickItem* item : items) {
        // Matching the class name catches every image type built on that base class.
        if (item->inherits("QQuickImageBase")) {
            // Images may load asynchronously, so the status is polled until it reaches Ready or
            // the wait times out.
            QTRY_COMPARE(item->property("status").toInt(), 1); // Image.Ready
            QVERIFY(item->width() > 0);
        }
    }
}

// The screens and the native side name the same numbers; a change on one side alone breaks the
// program without a compiler error.
void TestScreenResources::definesMatchNativeSide()
{
    const QStringList names { "START_MODE", "LOAD_INFO_MODE", "LOAD_MAIN_MODE", "TYPE_DRAG",
        "TYPE_RESIZE", "FULL_FUNCTIONALITY", "SETTINGS_LIST_COUNT", "STATUS_FUNCTIONS_COUNT",
        "CONTROL_FUNCTIONS_COUNT", "FONT_REGULAR", "FONT_SEMIBOLD", "FONT_BOLD" };
    // The script's constants are read one by one, as the screens read them; the button codes
    // as the screens see the native ButtonCode.
    QStringList entries;
    for (const QString& name : names) {
        // For START_MODE the entry is "START_MODE: Defines.START_MODE", one key of the object
        // literal built below.
        entries.append(name + QLatin1String(": Defines.") + name);
    }
    // Keys are BTN_ plus the upper-cased name: Settings gives "BTN_SETTINGS: ButtonCode.Settings".
    for (const QString& code : QStringList { "Firmware", "Info", "Settings", "Restore" })
        entries.append(
            QLatin1String("BTN_") + code.toUpper() + QLatin1String(": ButtonCode.") + code);
    // The screen types are registered on this process before the source below is compiled.
    ScreenTypes::registerAll();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The object literal sits in parentheses so QML reads it as an expression rather than a block
    // of statements.
    component.setData("import QtQml\n"
                      "import CustomComponents 1.0\n"
                      "import \"qrc:/qml/ZAROR_Ivavozorer/defines.js\" as Defines\n"
                      "QtObject { property var defines: ({ "
            + entries.join(QLatin1String(", ")).toUtf8() + " }) }\n",
        QUrl(QStringLiteral("qrc:/definescheck.qml")));
    // The unique_ptr owns the created object; null means compiling or creating failed, and
    // errorString says why.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    // The script object arrives as a QVariantMap keyed by the entry names.
    const QVariantMap defines = object->property("defines").toMap();
    // A missing key is logged by name and returns an invalid QVariant, which toInt turns into 0,
    // so a missing constant shows even where 0 would compare equal.
    auto value = [&defines](const char* name) {
        const QVariant found = defines.value(QLatin1String(name));
        if (!found.isValid())
            qWarning("defines.js has no %s", name);
        return found;
    };

    QCOMPARE(value("START_MODE").toInt(), int(UIWrapper::StartMode));
    QCOMPARE(value("LOAD_INFO_MODE").toInt(), int(UIWrapper::LoadInfoMode));
    QCOMPARE(value("LOAD_MAIN_MODE").toInt(), int(UIWrapper::LoadMainMode));
    QCOMPARE(value("TYPE_DRAG").toInt(), int(UIWrapper::TypeDrag));
    QCOMPARE(value("TYPE_RESIZE").toInt(), int(UIWrapper::TypeResize));
    QCOMPARE(value("BTN_FIRMWARE").toInt(), int(DeviceInfo::FirmwareOnly));
    QCOMPARE(value("BTN_INFO").toInt(), int(DeviceInfo::DatabaseOnly));
    QCOMPARE(value("FULL_FUNCTIONALITY").toInt(), int(DeviceInfo::AllFunctions));
    QCOMPARE(value("BTN_RESTORE").toInt(), int(ButtonCode::Restore));
    // The three button codes combine as bit flags: OR-ed together they must give the full set, so
    // a missing bit in any of them shows here.
    QCOMPARE(
        value("BTN_FIRMWARE").toInt() | value("BTN_INFO").toInt() | value("BTN_SETTINGS").toInt(),
        int(DeviceInfo::AllFunctions));
    QCOMPARE(value("SETTINGS_LIST_COUNT").toInt(), FeatureLists::settingsCount);
    QCOMPARE(value("STATUS_FUNCTIONS_COUNT").toInt(), FeatureLists::statusCount);
    QCOMPARE(value("CONTROL_FUNCTIONS_COUNT").toInt(), FeatureLists::controlCount);
    for (const char* font : { "FONT_REGULAR", "FONT_SEMIBOLD", "FONT_BOLD" }) {
        const QString url = value(font).toString();
        // For a URL such as qrc:/a/b.ttf, path() gives /a/b.ttf, and the ':' prefix turns it into
        // the resource file :/a/b.ttf that is checked.
        QVERIFY2(QFile::exists(QUrl(url).path().prepend(QLatin1Char(':'))), qPrintable(url));
    }
}

void TestScreenResources::typefaceFacesWithCyrillic_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("weight");
    // Weights travel as int so they compare directly with QFontInfo::weight below.
    QTest::newRow("regular") << "OpenSans-Regular.ttf" << int(QFont::Normal);
    QTest::newRow("semibold") << "OpenSans-Semibold.ttf" << int(QFont::DemiBold);
    QTest::newRow("bold") << "OpenSans-Bold.ttf" << int(QFont::Bold);
}

void TestScreenResources::typefaceFacesWithCyrillic()
{
    QFETCH(QString, file);
    QFETCH(int, weight);
    // Adding the face returns its id, or -1 when the file is missing or cannot be read.
    const int id = QFontDatabase::addApplicationFont(QLatin1String(":/res/fonts/") + file);
    QVERIFY(id >= 0);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QVERIFY2(families.contains(QLatin1String("Open Sans")), qPrintable(families.join(", ")));
    // Cyrillic support is checked on the registered family as a whole, not on the single file.
    QVERIFY(QFontDatabase::writingSystems(QStringLiteral("Open Sans"))
                .contains(QFontDatabase::Cyrillic));

    QFont font(QStringLiteral("Open Sans"));
    font.setWeight(QFont::Weight(weight));
    // QFontInfo reports the face actually matched, so a fallback to another family or weight shows
    // up as a mismatch.
    const QFontInfo shown(font);
    QCOMPARE(shown.family(), QStringLiteral("Open Sans"));
    QCOMPARE(shown.weight(), weight);
}

void TestScreenResources::fontLicenceShipped()
{
    // Reading it back shows the licence text is embedded alongside the fonts.
    QFile licence(QStringLiteral(":/res/fonts/LICENSE-OpenSans.txt"));
    QVERIFY(licence.open(QIODevice::ReadOnly));
    const QByteArray text = licence.readAll();
    QVERIFY(text.contains("Apache License"));
    QVERIFY(text.contains("Open Sans"));
}

void TestScreenResources::iconHoldsEverySize()
{
    QImageReader reader(QStringLiteral(":/res/appicon.ico"));
    QList<QSize> sizes;
    // Each frame of the .ico is decoded in turn; a frame that fails reports the reader's error.
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        sizes.append(image.size());
    }
    const QList<QSize> expected { { 16, 16 }, { 24, 24 }, { 32, 32 }, { 48, 48 }, { 64, 64 },
        { 128, 128 }, { 256, 256 } };
    // The sizes must come in exactly this order, smallest first.
    QCOMPARE(sizes, expected);
    // QIcon must see as many sizes as the reader decoded.
    QCOMPARE(QIcon(QStringLiteral(":/res/appicon.ico")).availableSizes().size(), expected.size());
    // The PNG copy of the icon must match the largest size in the .ico.
    QCOMPARE(QImage(QStringLiteral(":/res/appicon.png")).size(), QSize(256, 256));
}

QTEST_MAIN(TestScreenResources)
#include "tst_screenresources.moc"
