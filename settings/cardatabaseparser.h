#pragma once

#include "cardata.h"
#include "crccalculator.h"

#include <QByteArray>
#include <QByteArrayList>

#include <functional>

// Turns the text of one car-database record, as read from the module's outer flash, into car
// groups. The text is handled as bytes: numbers, codes and separators are ASCII, names and
// comments are UTF-8 and decoded as such. A record that fails a check is skipped silently; a
// group that cannot be formed ends the record.
class CarDatabaseParser {
public:
    using CarDataSink = std::function<void(CarData*)>;

    // Limits of a well-formed record; anything larger is taken as damaged and rejected.
    static constexpr int maxCheckedBytes = 2048;
    static constexpr int maxTokensPerLine = 255;
    static constexpr int maxNamesPerGroup = CarData::maxCars;

    // Hands every group of the record to `sink`, in order, with ownership. Returns how many.
    int parse(const QByteArray& text, const CarDataSink& sink);

    // True when the text starts with four decimal digits and ";", as every record does.
    static bool startsLikeRecord(const QByteArray& text);

private:
    bool checkTrailer(QByteArray& text);
    static QByteArrayList nonEmptyParts(const QByteArray& line);
    static CarData* buildGroup(const QByteArrayList& names, const QByteArrayList& numbers,
        const QByteArrayList& statusTokens, const QByteArrayList& controlTokens);
    static void addTokens(const QByteArrayList& tokens, QList<quint8>& codes,
        QList<QString>& comments, const char* warning, quint16 firstNumber);

    CRCCalculator crc;
};
