/*
 * Compares a backup with the settings page the module holds now and turns the differences into
 * translated lines: the car first, then each setting whose on/off state would flip. A pageNow of
 * the wrong size counts as a changed car with every setting off. The static helpers build the
 * restore question and recognise it by its text.
 */
#include "restoredifference.h"

#include "sessiontexts.h"

#include "settingsblock.h"

#include <QCoreApplication>

namespace {

QString stateText(bool on)
{
    return on ? QCoreApplication::translate("RestoreDifference", "вкл.")
              : QCoreApplication::translate("RestoreDifference", "выкл.");
}

const quint8* bytes(const QByteArray& page)
{
    return reinterpret_cast<const quint8*>(page.constData());
}

} // namespace

RestoreDifference::RestoreDifference(
    const BackupRecord& backup, const QByteArray& pageNow, CarNamer carName)
    : backup(backup)
    , pageNow(pageNow)
    , carName(std::move(carName))
{
}

bool RestoreDifference::carChanges() const
{
    return pageNow.size() != SettingsBlock::Size
        || SettingsBlock::carNumber(bytes(pageNow)) != backup.carNumber();
}

QList<int> RestoreDifference::changedSettings() const
{
    QList<int> changed;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k) {
        const bool now
            = pageNow.size() == SettingsBlock::Size && SettingsBlock::isOn(bytes(pageNow), k);
        if (now != backup.settingOn(k))
            changed << k;
    }
    return changed;
}

bool RestoreDifference::empty() const { return !carChanges() && changedSettings().isEmpty(); }

QStringList RestoreDifference::lines() const
{
    const quint16 after = backup.carNumber();
    QStringList result;
    if (carChanges()) {
        const quint16 now = SettingsBlock::carNumber(bytes(pageNow));
        result << QCoreApplication::translate("RestoreDifference", "Автомобиль: %1 → %2")
                      .arg(carText(now, QString()), carText(after, backup.carName));
    }
    const QStringList titles = SettingsBlock::settingTitles();
    for (int k : changedSettings()) {
        // Only flipped settings are listed, so the state now is always the opposite of the
        // backup's: a setting on in the backup reads off → on.
        result << QCoreApplication::translate("RestoreDifference", "%1: %2 → %3")
                      .arg(titles.value(k), stateText(!backup.settingOn(k)),
                          stateText(backup.settingOn(k)));
    }
    // No line gives the single "already the same" line; setting lines with the same car get a line
    // naming the unchanged car put first, so the car still leads.
    if (result.isEmpty())
        result << QCoreApplication::translate(
            "RestoreDifference", "Автомобиль и настройки в модуле уже такие же, как в копии.");
    else if (!carChanges())
        result.prepend(
            QCoreApplication::translate("RestoreDifference", "Автомобиль не меняется: %1")
                .arg(carText(after, backup.carName)));
    return result;
}

QString RestoreDifference::text() const
{
    return QCoreApplication::translate(
               "RestoreDifference", "Что изменится (сейчас → после восстановления):")
        + QLatin1Char('\n') + lines().join(QLatin1Char('\n'));
}

QString RestoreDifference::timeText(const BackupRecord& backup)
{
    return SessionTexts::timeText(backup.time);
}

QString RestoreDifference::question(const BackupRecord& backup)
{
    return QCoreApplication::translate(
        "RestoreDifference", "Восстановить настройки из резервной копии от %1?")
        .arg(timeText(backup));
}

bool RestoreDifference::isQuestion(const QString& text)
{
    const QString asked = QCoreApplication::translate(
        "RestoreDifference", "Восстановить настройки из резервной копии от %1?");
    // The translated pattern is split at %1: the text must start with what precedes it and end
    // with what follows. at > 0 rejects a pattern lacking %1 (-1) or starting with it (0). For a
    // pattern "A %1?", at is 2, so any text starting "A " and ending "?" matches.
    const qsizetype at = asked.indexOf(QLatin1String("%1"));
    return at > 0 && text.startsWith(asked.left(at)) && text.endsWith(asked.mid(at + 2));
}

// Number 0 is a page without a chosen car.
QString RestoreDifference::carText(quint16 number, const QString& fallbackName) const
{
    if (number == 0)
        return QCoreApplication::translate("RestoreDifference", "не выбран");
    // Name order: the screens' namer, then the backup's own name, then the bare number.
    QString name = carName ? carName(number) : QString();
    if (name.isEmpty())
        name = fallbackName;
    if (name.isEmpty())
        return QCoreApplication::translate("RestoreDifference", "№ %1").arg(number);
    return name;
}
