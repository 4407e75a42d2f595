#include "settingnames.h"

#include "language.h"
#include "settingsblock.h"

#include <QCoreApplication>
#include <QTranslator>

QString SettingNames::folded(const QString& name)
{
    // Only what a typist cannot help may differ: the case, the spaces, the quotes (written
    // «Комфорт», "Комфорт" or left out, as a shell makes easy) and ё written е. Any other character
    // is part of the name: a name with a symbol or a stray byte in it is no setting's.
    QString plain;
    for (const QChar c : name.toCaseFolded()) {
        if (!QStringView(u"«»„“”\"").contains(c))
            plain += c;
    }
    plain.replace(QChar(0x0451), QChar(0x0435));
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
