#pragma once

#include "backupreading.h"
#include "backuprecord.h"
#include "clioutput.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A file the command line writes where the user named it (backup FILE, preset export, report
// --output), all by one rule. Its folder must be there: none is made, so a mistyped folder is
// said rather than created. A file there already is replaced only when the user says so: asked
// on a terminal, or --yes (--force) given beforehand; with neither, nothing is replaced. The
// name is the bytes given, whatever they are, and the file gets it whole or not at all.
class OutputFile {
public:
    // `yes`: a file there already may be replaced without asking.
    OutputFile(const QString& name, bool yes);

    // Before anything is written: the folder is there, and a file there already may be
    // replaced (asked here). The failure to tell otherwise, `notWritten` said after it.
    std::optional<CliOutput::Failure> allowed(const QString& notWritten) const;
    // Writes `bytes` to a new file beside the name, syncs it and gives it the name; false with
    // the system's reason in `error`, the name left as it was.
    bool write(const QByteArray& bytes, QString* error) const;
    // The name as given, made absolute.
    QString path() const;
    static bool isFolder(const QString& name);
    // A backup written as write() writes, then read back: named only once it reads as the record
    // it was made from. CannotWrite with the reason otherwise.
    BackupReading writeBackup(const BackupRecord& record) const;

private:
    QString name;
    bool replaceAsked;
};
