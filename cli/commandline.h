#pragma once

#include "clirequest.h"

#include <QString>
#include <QStringList>

#include <optional>

// Turns the arguments into a request. --help and --version are answered here, as texts to
// print; anything wrong is a usage error with a message for stderr.
class CommandLine {
public:
    struct Parsed {
        std::optional<CliRequest> request;
        QString output; // --help or --version text, for stdout
        QString error; // a usage error, for stderr
    };

    static Parsed parse(const QStringList& arguments);
    static QString helpText();
    static QStringList commandNames();

private:
    static QStringList expandWait(const QStringList& arguments);
};
