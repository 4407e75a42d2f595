#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class ListModel;
class ListProxyModel;

// The lists the screens show and the controller fills: the fourteen settings, the module's
// cars (as read, and sorted and filtered by name for the screens) and the names of the car
// table's columns.
class ScreenModels {
public:
    // The settings items are children of `itemsParent` and go with it.
    explicit ScreenModels(QObject* itemsParent);
    ~ScreenModels();
    ScreenModels(const ScreenModels&) = delete;
    ScreenModels& operator=(const ScreenModels&) = delete;

    QObjectList* settings() const;
    ListModel* cars() const;
    ListProxyModel* sortedCars() const;
    const QStringList& statusNames() const;
    const QStringList& controlNames() const;

    // Every setting back to its default.
    void resetSettings() const;
    void sortCars() const;
    // The note on a setting for the car chosen (see SettingsEnabling); empty without one.
    QString settingHint(int setting) const;

private:
    QList<quint8> settingsDefaults;
    QObjectList* settingsList = nullptr;
    ListModel* carModel = nullptr;
    ListProxyModel* carProxyModel = nullptr;
    QStringList tableStatusList;
    QStringList tableControlList;
};
