/*
 * Owns the settings items, the car model with the proxy that sorts and filters it, and the column
 * name lists, all built from FeatureLists. The proxy is set up over the car model when this object
 * is built and is deleted before the model in the destructor.
 */
#include "screenmodels.h"

#include "featurelists.h"
#include "listmodel.h"
#include "listproxymodel.h"
#include "settingsenabling.h"

ScreenModels::ScreenModels(QObject* itemsParent)
    : settingsDefaults(FeatureLists::settingsDefaults())
    , settingsList(FeatureLists::createSettingsList(itemsParent))
    , carModel(new ListModel())
    , carProxyModel(new ListProxyModel())
    , tableStatusList(FeatureLists::statusNames())
    , tableControlList(FeatureLists::controlNames())
{
    FeatureLists::configureProxy(*carProxyModel, carModel);
}

ScreenModels::~ScreenModels()
{
    // The proxy goes first, so it is never left over a model that is already deleted.
    delete carProxyModel;
    delete carModel;
    delete settingsList; // the items go with their parent
}

QObjectList* ScreenModels::settings() const { return settingsList; }

ListModel* ScreenModels::cars() const { return carModel; }

ListProxyModel* ScreenModels::sortedCars() const { return carProxyModel; }

const QStringList& ScreenModels::statusNames() const { return tableStatusList; }

const QStringList& ScreenModels::controlNames() const { return tableControlList; }

void ScreenModels::resetSettings() const
{
    // The defaults were taken when this object was built, so every reset gives the same values.
    FeatureLists::resetToDefaults(*settingsList, settingsDefaults);
}

void ScreenModels::sortCars() const { carProxyModel->sort(0, Qt::AscendingOrder); }

QString ScreenModels::settingHint(int setting) const
{
    // Settings are numbered as a quint8, so anything outside 0 to 255 gets no hint instead of
    // being cut down; 256, for example, would otherwise become setting 0.
    if (setting < 0 || setting > 255)
        return QString();
    // A negative row means no car is chosen, and the hint is then asked for with no car.
    const int checked = carModel->getChecked();
    return SettingsEnabling::hint(
        checked >= 0 ? carModel->getItem(checked) : nullptr, quint8(setting));
}
