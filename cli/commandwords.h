#pragma once

#include "clirequest.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QCommandLineParser;

// The words after a command's name that its row of the command table reads: each function takes
// the words it understands from `words` into the request and says what is wrong with them
// (empty when nothing). Words left over are refused by the parser.
namespace CommandWords {

// backup [FILE], restore FILE and check FILE, flash FILE (none with --latest or --resume).
QString optionalFile(QStringList& words, const QCommandLineParser& parser, CliRequest& request);
QString file(QStringList& words, const QCommandLineParser& parser, CliRequest& request);
QString flashFile(QStringList& words, const QCommandLineParser& parser, CliRequest& request);
// firmware [list | update]: update reads the firmware feed, and takes no module.
QString firmware(QStringList& words, const QCommandLineParser& parser, CliRequest& request);
// preset ACTION WORDS..., record ACTION with record report's period.
QString preset(QStringList& words, const QCommandLineParser& parser, CliRequest& request);
QString record(QStringList& words, const QCommandLineParser& parser, CliRequest& request);

// A date and time as --since, --from and --to take it: 2026-05-04, 2026-05-04T10:20,
// 2026-05-04 10:20:30, in local time unless it carries its offset.
QDateTime sinceDate(const QString& text);

} // namespace CommandWords
