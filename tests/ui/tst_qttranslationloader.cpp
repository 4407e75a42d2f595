/*
 * Checks that QtTranslationLoader::install puts Qt's own Russian catalogue in place. It reads the
 * texts Qt itself gives to its widget-based file dialog, to a message box's standard buttons and
 * to a line edit's context menu. initTestCase installs the catalogue once for the whole run and
 * fails with a hint when it is missing. Each test then looks for the Russian texts and, where
 * listed, checks that the English ones are gone.
 */
#include "qttranslationloader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

// Qt's own texts as the programmer shows them: the file dialog, a box's buttons, a text field's
// context menu. The catalogue comes from Debian's qt6-translations-l10n, which set-up installs.
class TestQtTranslationLoader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileDialogSpeaksRussian();
    void boxButtonsSpeakRussian();
    void contextMenuSpeaksRussian();
};

void TestQtTranslationLoader::initTestCase()
{
    QVERIFY2(QtTranslationLoader::install(*QCoreApplication::instance()),
        "Qt's Russian catalogue is missing (package qt6-translations-l10n)");
}

void TestQtTranslationLoader::fileDialogSpeaksRussian()
{
    // Qt's own dialog, as on a desktop that offers none of its own.
    QFileDialog dialog(nullptr, QStringLiteral("Выбор файла прошивки"));
    // Forces Qt's widget-based dialog, whose buttons and labels findChildren can collect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList texts;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    QVERIFY2(texts.contains(QStringLiteral("&Открыть")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("Отмена")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("Перейти к:")), qPrintable(texts.join('|')));
    // The Russian checks alone would pass with both languages present, so this loop rules the
    // English texts out.
    for (const char* english : { "&Open", "Cancel", "Look in:", "File &name:" })
        QVERIFY2(!texts.contains(english), qPrintable(english));
}

void TestQtTranslationLoader::boxButtonsSpeakRussian()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString("Отмена"));
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QString("&Да"));
}

void TestQtTranslationLoader::contextMenuSpeaksRussian()
{
    QLineEdit field;
    // The caller owns the menu createStandardContextMenu returns, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    // The action text carries its shortcut after a tab, so the whole string is compared.
    QVERIFY2(texts.contains(QStringLiteral("&Копировать\tCtrl+C")), qPrintable(texts.join('|')));
    // filter() matches substrings, so any action still holding the English word fails the check.
    QVERIFY2(texts.filter(QStringLiteral("Copy")).isEmpty(), qPrintable(texts.join('|')));
}

QTEST_MAIN(TestQtTranslationLoader)
#include "tst_qttranslationloader.moc"
