/*
 * Picks the folder the firmware dialog opens in, and stores the last chosen folder as one UTF-8
 * line in the data folder.
 */
#include "firmwarefolder.h"

#include "datafile.h"
#include "datafolder.h"
#include "durablefile.h"
#include "firmwarelibrary.h"

#include <QDir>
#include <QFileInfo>

QString FirmwareFolder::memoryFile()
{
    return DataFolder::path() + QStringLiteral("/firmware-dialog-folder");
}

QString FirmwareFolder::forDialog()
{
    // A small file of a shared folder, read without blocking and only when it is one.
    const DataFile::Reading memory = DataFile::read(memoryFile(), DataFile::MaxFolderMemory);
    // Trimming drops the newline that remember() writes, and a folder that no longer exists falls
    // through to the defaults.
    const QString last = QString::fromUtf8(memory.bytes).trimmed();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    for (const QString& folder :
        { FirmwareLibrary::defaultWorking(), FirmwareLibrary::defaultStore() }) {
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::currentPath();
}

void FirmwareFolder::remember(const QString& chosenFile)
{
    const QString folder = QFileInfo(chosenFile).absolutePath();
    QString error;
    // A failed write only logs a warning and leaves whatever the file held before.
    if (!DurableFile::write(memoryFile(), folder.toUtf8() + '\n', &error))
        qWarning("The firmware dialog's folder is not remembered: %s", qPrintable(error));
}
