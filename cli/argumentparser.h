#pragma once

#include "clirequest.h"

#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineParser;

// Turns the arguments into a request, by the rows of the command table. --help and --version are
// answered here, as texts to print (`COMMAND --help` the command's own); anything wrong is a usage
// error with a message for stderr.
class ArgumentParser {
public:
    struct Parsed {
        std::optional<CliRequest> request;
        QString output; // --help or --version text, for stdout
        QString error; // a usage error, for stderr
        bool json = false; // --json was asked for, even where the rest could not be understood
    };

    static Parsed parse(const QStringList& arguments);

private:
    static QStringList expandWait(const QStringList& arguments);
};
