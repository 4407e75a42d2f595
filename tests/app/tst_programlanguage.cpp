/*
 * Installs one language's catalogues at run time for each data row, then checks texts that Qt's
 * own widgets take from Qt's catalogue and texts the program translates itself. useLanguage first
 * takes away the catalogues the previous row installed, so that the English row, which runs after
 * the Russian one, also proves that the Russian texts are gone. The checks compare exact strings,
 * mnemonic ampersands and shortcut suffixes included.
 */
#include "featurelists.h"
#include "language.h"
#include "uiwrapper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <memory>

// The programmer's texts and Qt's own (the file dialog, a box's buttons, a text field's context
// menu) in the language chosen at start, as the programmer links them: the screens' catalogue in
// its resources, Qt's Russian one from Debian's qt6-translations-l10n, which set-up installs.
class TestProgramLanguage : public QObject {
    Q_OBJECT

private slots:
    void qtTextsFollowTheLanguage_data();
    void qtTextsFollowTheLanguage();
    void ownTextsFollowTheLanguage_data();
    void ownTextsFollowTheLanguage();

private:
    static void useLanguage(const QString& language);
};

// One language at a time: the catalogues of the one before are taken away first.
void TestProgramLanguage::useLanguage(const QString& language)
{
    // Only translators that are children of the application are found, removed and deleted; one
    // installed without that parent would stay in place.
    const QList<QTranslator*> installed = qApp->findChildren<QTranslator*>();
    for (QTranslator* translator : installed) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    // A failed check here marks the test as failed but returns from this helper only, so the
    // calling test goes on.
    QVERIFY2(Language::install(*QCoreApplication::instance(), language),
        qPrintable("a catalogue of " + language + " is missing (package qt6-translations-l10n?)"));
}

void TestProgramLanguage::qtTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("dialogTexts"); // texts the file dialog must show
    // These must be absent, which catches a catalogue of the language before still being in use.
    QTest::addColumn<QStringList>("foreignDialogTexts"); // the other language's
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("copy");

    QTest::newRow("ru") << "ru" << QStringList { "&Открыть", "Отмена", "Перейти к:" }
                        << QStringList { "&Open", "Cancel", "Look in:", "File &name:" }
                        << "Отмена" << "&Да" << "&Копировать\tCtrl+C";
    QTest::newRow("en") << "en" << QStringList { "&Open", "Cancel", "Look in:" }
                        << QStringList { "&Открыть", "Отмена", "Перейти к:" } << "Cancel"
                        << "&Yes" << "&Copy\tCtrl+C";
}

void TestProgramLanguage::qtTextsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, dialogTexts);
    QFETCH(QStringList, foreignDialogTexts);
    QFETCH(QString, cancel);
    QFETCH(QString, yes);
    QFETCH(QString, copy);
    useLanguage(language);

    // Qt's own dialog, as on a desktop that offers none of its own.
    QFileDialog dialog(nullptr, UIWrapper::windowTitle());
    // Qt's own widget dialog is forced, so that its buttons and labels exist as children whose
    // texts can be collected.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList texts;
    // Button and label texts go into one list, and each expected text must match one entry
    // exactly, "&" included.
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    for (const QString& text : dialogTexts)
        QVERIFY2(texts.contains(text), qPrintable(text + " not in " + texts.join('|')));
    for (const QString& text : foreignDialogTexts)
        QVERIFY2(!texts.contains(text), qPrintable(text));

    QMessageBox box;
    // Standard buttons take their texts from Qt's catalogue, so these show which one is installed.
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);

    QLineEdit field;
    // The context menu is the caller's to delete, which the unique_ptr does; its copy action text
    // carries a tab and the shortcut.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList actions;
    for (const QAction* action : menu->actions())
        actions << action->text();
    QVERIFY2(actions.contains(copy), qPrintable(actions.join('|')));
}

void TestProgramLanguage::ownTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstStatus");
    QTest::addColumn<QString>("lastControl");

    QTest::newRow("ru") << "ru" << "Программатор Tarsvind CAN"
                        << "Двери"
                        << "Функция \"Комфорт\"";
    QTest::newRow("en") << "en" << "Tarsvind CAN Programmer"
                        << "Doors"
                        << "\"Comfort\" function";
}

void TestProgramLanguage::ownTextsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, firstStatus);
    QFETCH(QString, lastControl);
    useLanguage(language);

    // These are read after the catalogue changed, so they must translate when called rather than
    // once at start.
    QCOMPARE(UIWrapper::windowTitle(), title);
    QCOMPARE(FeatureLists::statusNames().first(), firstStatus);
    QCOMPARE(FeatureLists::controlNames().last(), lastControl);
}

QTEST_MAIN(TestProgramLanguage)
#include "tst_programlanguage.moc"
