#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class ListModel;
class ListProxyModel;

// The fixed lists the screens show: the 14 module settings that can be switched on or off, and
// the column names of the car table. A position in these lists is an identity elsewhere: the
// controller addresses settings items by index, and column i of a table tab shows flag i of a
// car's status or control list.
class FeatureLists {
public:
    static constexpr int settingsCount = 14;
    static constexpr int statusCount = 7;
    static constexpr int controlCount = 6;
    // The stored states of a setting: 1 switched on, 2 switched off.
    static constexpr quint8 settingOn = 1;
    static constexpr quint8 settingOff = 2;

    static QStringList settingsNames();
    static QList<quint8> settingsDefaults();
    static QStringList statusNames();
    static QStringList controlNames();

    // One ListObject per setting, children of `parent`, checked as their defaults say.
    static QObjectList* createSettingsList(QObject* parent);
    // Puts every item back to its default; only the items that change emit checkedChanged().
    static void resetToDefaults(const QObjectList& settingsList, const QList<quint8>& defaults);
    // Sorting and filtering by name, case-insensitive, following the source as it changes.
    static void configureProxy(ListProxyModel& proxy, ListModel* source);
};
