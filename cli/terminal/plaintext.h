#pragma once

#include <QString>

// Text from a file or a module as the terminal shows it: a control character (an escape
// sequence that would move the cursor, retitle the window or hide the line before it) or a
// character that turns the writing direction is written as \xNN or \u{NNNN}, never sent raw.
class PlainText {
public:
    // Every such character, line breaks and tabs included: for one field of a row.
    static QString field(const QString& text);
    // The same, but line breaks and tabs stay: for the whole of a message or a result.
    static QString lines(const QString& text);
};
