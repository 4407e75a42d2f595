/*
 * Lays out rows of cells as aligned text: add() only stores rows, and text() measures each
 * column's widest cell, then pads and joins each row.
 */
#include "texttable.h"

TextTable::TextTable(QList<Align> columns)
    : aligns(std::move(columns))
{
}

void TextTable::add(const QStringList& row) { rows << row; }

QString TextTable::text() const
{
    QList<int> widths(aligns.size(), 0);
    for (const QStringList& row : rows) {
        // Cells beyond the declared columns count toward no width and are written unpadded.
        for (int k = 0; k < row.size() && k < widths.size(); ++k)
            widths[k] = std::max(widths[k], int(row[k].size()));
    }
    QStringList lines;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (int k = 0; k < row.size(); ++k) {
            const bool last = k == row.size() - 1;
            const int width = k < widths.size() ? widths[k] : 0;
            if (k < aligns.size() && aligns[k] == Align::Right)
                cells << row[k].rightJustified(width);
            else
                cells << (last ? row[k] : row[k].leftJustified(width));
        }
        QString line = cells.join(QStringLiteral("  "));
        // Trailing spaces left by empty or right-aligned last cells are chopped: the row ("a", "")
        // ends as "a".
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}
