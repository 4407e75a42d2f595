#pragma once

#include <QJsonObject>
#include <QString>

// Where the command line writes: results to stdout, as text or as one JSON document, and
// messages to stderr, so a script can keep the two apart.
class CliOutput {
public:
    explicit CliOutput(bool json);

    bool json() const { return asJson; }
    // One JSON document with --json, otherwise the text; never both.
    void result(const QJsonObject& document, const QString& text) const;
    // A line of a result printed as it comes (flash --each), flushed at once.
    void line(const QString& text) const;
    static void message(const QString& text);

private:
    bool asJson;
};
