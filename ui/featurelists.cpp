/*
 * Supplies the settings names and the car-table column names, and builds the checkable settings
 * items from the core's defaults. A setting is checked when its default state is settingOn.
 */
#include "featurelists.h"

#include "carfunctions.h"
#include "listmodel.h"
#include "listobject.h"
#include "listproxymodel.h"
#include "settingsblock.h"
#include "settingsdefaults.h"

QStringList FeatureLists::settingsNames() { return SettingsBlock::settingTitles(); }

// The core keeps them: the command line writes a page anew from them as the panel does.
QList<quint8> FeatureLists::settingsDefaults() { return SettingsDefaults::states(); }

QStringList FeatureLists::statusNames() { return CarFunctions::names(CarFunctions::Kind::Status); }

QStringList FeatureLists::controlNames()
{
    return CarFunctions::names(CarFunctions::Kind::Control);
}

QObjectList* FeatureLists::createSettingsList(QObject* parent)
{
    const QStringList names = settingsNames();
    const QList<quint8> defaults = settingsDefaults();
    auto* list = new QObjectList;
    // Expects names and defaults to hold at least settingsCount entries each. The caller owns the
    // returned list, while parent owns the items.
    for (int index = 0; index < settingsCount; ++index)
        list->append(new ListObject(names[index], defaults[index] == settingOn, parent));
    return list;
}

void FeatureLists::resetToDefaults(const QObjectList& settingsList, const QList<quint8>& defaults)
{
    // Only the shorter of the two lengths is walked, and items that are not ListObjects are
    // skipped.
    const int count = qMin(settingsList.size(), defaults.size());
    for (int index = 0; index < count; ++index) {
        auto* item = qobject_cast<ListObject*>(settingsList[index]);
        if (item)
            item->setChecked(defaults[index] == settingOn); // notifies only on a change
    }
}

void FeatureLists::configureProxy(ListProxyModel& proxy, ListModel* source)
{
    proxy.setSourceModel(source);
    // The proxy re-sorts and re-filters whenever the source model changes, and filtering matches
    // only the first column.
    proxy.setDynamicSortFilter(true);
    proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy.setFilterKeyColumn(0);
}
