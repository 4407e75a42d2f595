#include "settingnames.h"

#include "language.h"
#include "settingsblock.h"

#include <QCoreApplication>
#include <QTranslator>

QString SettingNames::folded(const QString& name)
{
    QString plain;
    for (const QChar c : name) {
        // Quotes and dashes are written every which way: «Комфорт», "Comfort", comfort.
        if (c.isLetterOrNumber())
            plain += c.toLower();
        else if (c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            plain += QLatin1Char(' ');
    }
    plain.replace(QChar(0x0451), QChar(0x0435)); // ё is written е as often as not
    return plain.simplified();
}

QStringList SettingNames::english()
{
    // The English catalogue is asked directly: in a Russian run it is not installed.
    QTranslator catalogue;
    QStringList names;
    const bool loaded = catalogue.load(Language::ownCatalogues().first());
    for (const QString& name : SettingsBlock::settingNames()) {
        const QString english
            = loaded ? catalogue.translate("SettingsBlock", name.toUtf8()) : QString();
        names << (english.isEmpty() ? name : english);
    }
    return names;
}

std::optional<int> SettingNames::number(const QString& text)
{
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    if (isNumber)
        return number >= 1 && number <= SettingsBlock::SettingsCount ? std::optional(number)
                                                                     : std::nullopt;
    const QString wanted = folded(text);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const QStringList& names :
        { SettingsBlock::settingNames(), SettingsBlock::settingTitles(), english() }) {
        for (int k = 0; k < names.size(); ++k) {
            if (folded(names[k]) == wanted)
                return k + 1;
        }
    }
    return std::nullopt;
}
