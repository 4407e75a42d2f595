#include "controllerboxes.h"

#include "boxtitles.h"
#include "firmwarefolder.h"
#include "percentspacing.h"

#include <QFileDialog>
#include <QPushButton>

QMessageBox::Icon ControllerBoxes::iconOf(quint8 kind)
{
    switch (kind) {
    case Warning:
        return QMessageBox::Warning;
    case Error:
        return QMessageBox::Critical;
    case Question:
        return QMessageBox::Question;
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
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.button(QMessageBox::Cancel)->setText(tr("Отмена"));
    }
    box.setWindowTitle(BoxTitles::forIcon(box.icon()));
    return box.exec();
}

QString ControllerBoxes::chooseFirmwareFile()
{
    const QString path = QFileDialog::getOpenFileName(nullptr, tr("Выбор файла прошивки"),
        FirmwareFolder::forDialog(), tr("Файлы прошивки (*.bin)"));
    if (!path.isEmpty())
        FirmwareFolder::remember(path);
    return path;
}
