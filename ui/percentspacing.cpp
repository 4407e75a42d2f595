/*
 * Swaps the plain space in each digit, space, percent run for a no-break space, keeping the digit.
 */
#include "percentspacing.h"

#include <QRegularExpression>

QString PercentSpacing::keepTogether(const QString& text)
{
    static const QRegularExpression numberThenPercent(QStringLiteral("(\\d) %"));
    QString kept = text;
    return kept.replace(numberThenPercent, QStringLiteral("\\1\u00a0%"));
}
