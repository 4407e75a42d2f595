/*
 * Prints each module's failure to stderr, skipping successes and signal stops, and adds an
 * explanation only the first time that exact text is seen. The mutex guards only the set of texts
 * seen.
 */
#include "linefailures.h"

#include "clioutput.h"

#include <QMutexLocker>

void LineFailures::tell(const LineJob::Result& result)
{
    if (result.ok() || result.code == ExitCode::Interrupted)
        return;
    QString text = result.name() + QStringLiteral(": ") + result.failureText() + QLatin1Char('\n');
    {
        const QMutexLocker locker(&mutex);
        if (!result.explanation.isEmpty() && !explained.contains(result.explanation)) {
            explained.insert(result.explanation);
            text += result.explanation.trimmed() + QLatin1Char('\n');
        }
    }
    CliOutput::writeError(text.toUtf8());
}
