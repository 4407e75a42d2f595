#pragma once

#include <QString>

// Where the firmware file dialog opens: the folder the last file was chosen from, remembered in
// the data folder across runs while it exists; else the working folder's firmware/, where the
// programmer has always looked; else the firmware library.
class FirmwareFolder {
public:
    static QString forDialog();
    // The folder of a file the user has just chosen.
    static void remember(const QString& chosenFile);

private:
    static QString memoryFile();
};
