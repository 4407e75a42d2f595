/*
 * Runs one font-family query on its own thread and waits for it on destruction.
 */
#include "fontdatabasewarmup.h"

#include <QFontDatabase>
#include <QThread>

FontDatabaseWarmUp::FontDatabaseWarmUp()
    : thread(QThread::create([] { QFontDatabase::families(); }))
{
    thread->start();
}

FontDatabaseWarmUp::~FontDatabaseWarmUp() { thread->wait(); }
