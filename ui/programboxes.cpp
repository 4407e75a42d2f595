/*
 * Builds the program's own message boxes. One asks before an exit that would lose choices not yet
 * written. The other reports that the desktop could not open the data folder or the user guide,
 * and gives the path together with a hint for what the user can do instead.
 */
#include "programboxes.h"

#include "boxtitles.h"
#include "datafolder.h"
#include "helpdocument.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

// Cancel is the default button, so Enter stays in the program; true only when "Выйти" is pressed.
bool ProgramBoxes::confirmDiscardChanges()
{
    QMessageBox box(QMessageBox::Question, BoxTitles::question(),
        tr("Выбранные автомобиль и настройки не записаны в модуль"),
        QMessageBox::Ok | QMessageBox::Cancel);
    box.setInformativeText(tr("Выйти без сохранения? Чтобы записать их, нажмите «Отмена», "
                              "затем «Сохранить»."));
    box.button(QMessageBox::Ok)->setText(tr("Выйти"));
    box.button(QMessageBox::Cancel)->setText(tr("Отмена"));
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void ProgramBoxes::tellNotOpened(const QString& what)
{
    QString text;
    QString infText;
    // Any value other than "folder" gets the guide's texts.
    if (what == QStringLiteral("folder"))
        tellFolderNotOpened(&text, &infText);
    else
        tellGuideNotOpened(&text, &infText);
    QMessageBox box(QMessageBox::Warning, BoxTitles::warning(), text, QMessageBox::Ok);
    box.setInformativeText(infText);
    box.exec();
}

void ProgramBoxes::tellFolderNotOpened(QString* text, QString* infText)
{
    *text = tr("Не удалось открыть папку данных");
    *infText = tr("Папка: %1\nНа этом рабочем столе нет файлового менеджера, который "
                  "открыл бы ее. Откройте ее вручную.")
                   .arg(QDir::toNativeSeparators(DataFolder::path()));
}

void ProgramBoxes::tellGuideNotOpened(QString* text, QString* infText)
{
    const QString document = HelpDocument::path();
    // An empty path means the guide was not found at all, which calls for different text than a
    // missing PDF viewer; the relative path is shown instead.
    if (document.isEmpty()) {
        *text = tr("Руководство пользователя не найдено");
        *infText = tr("Файл %1 не найден ни в рабочей папке, ни рядом с программой.")
                       .arg(HelpDocument::ownRelativePath());
        return;
    }
    *text = tr("Не удалось открыть руководство пользователя");
    *infText = tr("Файл: %1\nНа этом рабочем столе нет программы для просмотра PDF. "
                  "Установите ее или откройте файл вручную.")
                   .arg(QDir::toNativeSeparators(document));
}
