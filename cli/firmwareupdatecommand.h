#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "feedreport.h"

#include <QJsonObject>
#include <QString>

// `firmware update`: reads the firmware feed now, with a bar per file on a terminal, and says
// what came, what did not and why, and when the feed was last read (the library keeps working
// when it cannot be).
class FirmwareUpdateCommand {
public:
    FirmwareUpdateCommand(const CliRequest& request, const CliOutput& output);
    ExitCode run() const;

    // What `firmware` says of where a library file came from: "из ленты HOST", or empty for a
    // file copied in by hand.
    static QString originText(const QString& copy);

private:
    static QJsonObject fileJson(const FeedReport::File& file);
    static QString fileText(const FeedReport::File& file);
    static QString lastFetchedText(const QDateTime& fetched);
    ExitCode finish(const FeedReport& report, QJsonObject document, QStringList lines) const;

    const CliRequest& request;
    const CliOutput& output;
};
