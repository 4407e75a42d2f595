/*
 * Shows the restore list's modal boxes and its file dialog. Each function builds its box, runs
 * exec() and returns only when the user has answered. title() gives the heading shared by the
 * contents box and the delete question.
 */
#include "backupboxes.h"

#include "backuplisting.h"
#include "backupstore.h"
#include "boxtitles.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

QString BackupBoxes::title(const QString& path)
{
    const std::optional<BackupStore::Entry> entry = BackupStore::entryOf(path);
    // A file the store recognizes is named by its backup time; any other file by its own name.
    return entry ? tr("Резервная копия от %1").arg(BackupListing::timeText(entry->time))
                 : QFileInfo(path).fileName();
}

void BackupBoxes::showContents(const QString& path)
{
    QMessageBox box(QMessageBox::Information, BoxTitles::message(), title(path), QMessageBox::Ok);
    box.setInformativeText(BackupListing::contents(path));
    box.exec();
}

bool BackupBoxes::askAndDelete(const QString& path)
{
    QMessageBox question(QMessageBox::Question, BoxTitles::question(),
        tr("Удалить эту резервную копию?") + QLatin1Char('\n') + title(path),
        QMessageBox::Ok | QMessageBox::Cancel);
    question.setInformativeText(tr("Файл будет удален с диска, вернуть его будет нельзя:\n%1")
                                    .arg(QDir::toNativeSeparators(path)));
    question.button(QMessageBox::Ok)->setText(tr("Удалить"));
    question.button(QMessageBox::Cancel)->setText(tr("Отмена"));
    // Cancel is the default, so pressing Enter does not delete.
    question.setDefaultButton(QMessageBox::Cancel);
    if (question.exec() != QMessageBox::Ok)
        return false;
    QFile file(path);
    // The file is removed only after Ok; a failed removal shows the path and QFile's error text,
    // and false is returned.
    if (file.remove())
        return true;
    QMessageBox failed(QMessageBox::Critical, BoxTitles::error(),
        tr("Не удалось удалить резервную копию"), QMessageBox::Ok);
    failed.setInformativeText(
        QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    failed.exec();
    return false;
}

QString BackupBoxes::chooseFile(const QString& identifier, const QString& serial)
{
    const BackupStore store;
    QString folder = store.folderFor(identifier, serial);
    // Falls back when no module is given or its folder does not exist yet: the store's root if it
    // exists, else the home folder.
    if (identifier.isEmpty() || !QFileInfo(folder).isDir())
        folder = QFileInfo(store.root()).isDir() ? store.root() : QDir::homePath();
    return QFileDialog::getOpenFileName(
        nullptr, tr("Выбор резервной копии"), folder, tr("Резервные копии (*.json)"));
}
