#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

class ListModel;
class ListProxyModel;
class ListObject;
class QQuickItem;

// The data the screens are shown in their tests: the real car model and its proxy, fourteen
// settings items and the two column-name lists. A test fills the car list with loadCars() and
// puts the settings back with resetSettings().
class ScreenFixture : public QObject {
    Q_OBJECT
public:
    explicit ScreenFixture(QObject* parent = nullptr);
    ~ScreenFixture() override;

    ListProxyModel* carProxyModel() const;
    QList<QObject*> settingsItems() const;
    static QStringList statusNames();
    static QStringList controlNames();

    // Each row a map with "name", "number", optional "checked", "status", "control",
    // "statusComment", "controlComment" (lists of 7 and 6 entries; missing ones are zeros and
    // empty comments). The proxy's filter is cleared.
    Q_INVOKABLE void loadCars(const QVariantList& rows);
    // Every settings item checked, enabled and offered again.
    Q_INVOKABLE void resetSettings();
    Q_INVOKABLE QObject* settingsItem(int index) const;
    // The car item at a row of the unfiltered source model.
    Q_INVOKABLE QObject* car(int sourceRow) const;
    // Whether the window showing `item` takes input at the item's point (x, y): true everywhere
    // while the window has no mask.
    Q_INVOKABLE bool windowTakesInputAt(QQuickItem* item, qreal x, qreal y) const;

private:
    void releaseCars();

    ListModel* carModel;
    ListProxyModel* carProxy;
    QList<QObject*> settings;
    QList<ListObject*> cars;
    QList<QList<QVariant>*> carLists;
};
