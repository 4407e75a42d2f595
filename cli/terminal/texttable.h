#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A table for a person to read on a terminal: columns padded to their widest cell and kept
// apart by two spaces; numbers right-aligned. The last column is never padded, and no line ends
// in spaces.
class TextTable {
public:
    enum class Align { Left, Right };

    explicit TextTable(QList<Align> columns);
    void add(const QStringList& row);
    QString text() const;

private:
    QList<Align> aligns;
    QList<QStringList> rows;
};
