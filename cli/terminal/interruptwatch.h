#pragma once

#include <QString>

// Ctrl+C, SIGTERM and SIGHUP while the command line works with a module mean stop: before the
// first write request the operation is cancelled with nothing written; a firmware write or
// settings save under way is finished first. Either way the command then ends with the
// signal's status.
class InterruptWatch {
public:
    // After the language's catalogues: the notice the handler prints is made here.
    static void install();
    static bool interrupted();
    // While several modules' progress is drawn at the foot of the terminal, the notice is not
    // written by the signal's handler, which could not draw around it: the display writes it.
    static void deferNotice(bool defer);
    static bool noticeDeferred();
    static QString notice();
    // Said with a result that a stop let finish: what is told was done, and the command ends
    // with the signal's status.
    static QString finishedText();
    // 128 + the first signal's number (130 for Ctrl+C, 143 for SIGTERM, 129 for SIGHUP), as
    // shells report a command a signal ended; 0 when none came.
    static int exitStatus();
};
