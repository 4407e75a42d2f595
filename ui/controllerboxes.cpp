/*
 * Builds the message boxes and the firmware file dialog the controller asks for, each shown
 * modally so the call returns only with the answer. message() maps the controller's kind to an
 * icon and a title, and for a question gives OK and Cancel worded buttons, OK's word coming from
 * answerVerb(), which knows the pre-write questions by their exact text.
 */
#include "controllerboxes.h"

#include "boxtitles.h"
#include "firmwarefolder.h"
#include "firmwaretexts.h"
#include "percentspacing.h"
#include "restoredifference.h"
#include "restoreplan.h"
#include "sessiontexts.h"
#include "versionstep.h"

#include <QFileDialog>
#include <QPushButton>
#include <QStringList>

QMessageBox::Icon ControllerBoxes::iconOf(quint8 kind)
{
    switch (kind) {
    case Warning:
        return QMessageBox::Warning;
    case Error:
        return QMessageBox::Critical;
    case Question:
        return QMessageBox::Question;
    // The Note kind and any number outside the enum come here, and the box shows no icon.
    default:
        return QMessageBox::NoIcon;
    }
}

int ControllerBoxes::message(quint8 kind, const QString& text, const QString& infText)
{
    QMessageBox box;
    box.setText(PercentSpacing::keepTogether(text));
    box.setInformativeText(PercentSpacing::keepTogether(infText));
    box.setIcon(iconOf(kind));
    if (kind == Question) {
        // Only a question gets a Cancel button; other kinds keep the box's single default button,
        // so their result carries no choice.
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.button(QMessageBox::Cancel)->setText(tr("Отмена"));
        const QString verb = answerVerb(text);
        if (!verb.isEmpty())
            box.button(QMessageBox::Ok)->setText(verb);
    }
    box.setWindowTitle(BoxTitles::forIcon(box.icon()));
    return box.exec();
}

// The questions before a write, known by their text: OK there writes or restores, and the button
// says which.
QString ControllerBoxes::answerVerb(const QString& text)
{
    const QStringList writes { SessionTexts::noBackupTitle(), SessionTexts::pageChangedTitle(),
        FirmwareTexts::noCarDatabaseTitle(), VersionStep::headline(VersionStep::Kind::Same),
        VersionStep::headline(VersionStep::Kind::Older) };
    // The whole text must match, so a title that differs by a single character keeps the plain OK
    // button.
    if (writes.contains(text))
        return tr("Записать");
    if (text == FirmwareTexts::recoveryTitle())
        return tr("Записать снова");
    if (text == SessionTexts::offerRestoreTitle() || text == RestorePlan::otherSerialText()
        || RestoreDifference::isQuestion(text))
        return tr("Восстановить");
    return QString();
}

QString ControllerBoxes::chooseFirmwareFile()
{
    const QString path = QFileDialog::getOpenFileName(nullptr, tr("Выбор файла прошивки"),
        FirmwareFolder::forDialog(), tr("Файлы прошивки (*.bin)"));
    // A cancelled dialog returns an empty path, and the remembered folder stays as it was.
    if (!path.isEmpty())
        FirmwareFolder::remember(path);
    return path;
}
