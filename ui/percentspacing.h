#pragma once

#include <QString>

// Texts that a box or a panel wraps by words: the space between a number and its percent sign
// becomes one that does not break, so that "(64 %)" never comes apart over two lines.
class PercentSpacing {
public:
    static QString keepTogether(const QString& text);
};
