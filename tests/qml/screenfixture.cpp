/*
 * Supplies the data that the QML screen tests show: a car model behind a case-insensitive sorting
 * and filtering proxy, fourteen checked settings items, and fixed status and control column names.
 * loadCars turns plain variant maps from QML into car items and pads each list to its column
 * count. The fixture owns the car items and the lists they point to until the next load or its own
 * destruction. resetSettings restores the settings items between tests, and windowTakesInputAt
 * tests a point against the window's input mask.
 */
#include "screenfixture.h"

#include "listmodel.h"
#include "listobject.h"
#include "listproxymodel.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Number of settings items built; their names are numbered from 1.
const int SettingsCount = 14;

// Pads the list under key with fill up to count; a missing key gives count fills, and a longer
// list is kept whole, not cut.
QList<QVariant> listOr(const QVariantMap& row, const QString& key, int count, const QVariant& fill)
{
    QList<QVariant> list = row.value(key).toList();
    while (list.size() < count)
        list.append(fill);
    return list;
}

} // namespace

ScreenFixture::ScreenFixture(QObject* parent)
    : QObject(parent)
    , carModel(new ListModel(this))
    , carProxy(new ListProxyModel(this))
{
    carProxy->setSourceModel(carModel);
    // Dynamic sorting and filtering let the proxy follow rows as loadCars adds them.
    carProxy->setDynamicSortFilter(true);
    carProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    carProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    carProxy->setFilterKeyColumn(0);
    for (int index = 0; index < SettingsCount; ++index)
        settings.append(new ListObject(QStringLiteral("Функция %1").arg(index + 1), true, this));
}

// Settings items are children of the fixture and go with it; cars and their lists are deleted
// explicitly.
ScreenFixture::~ScreenFixture() { releaseCars(); }

ListProxyModel* ScreenFixture::carProxyModel() const { return carProxy; }

QList<QObject*> ScreenFixture::settingsItems() const { return settings; }

QStringList ScreenFixture::statusNames()
{
    return { QStringLiteral("Двери"), QStringLiteral("Багажник"), QStringLiteral("Капот"),
        QStringLiteral("Зажигание"), QStringLiteral("Педаль тормоза"),
        QStringLiteral("Стояночный тормоз"), QStringLiteral("Двигатель заведен") };
}

QStringList ScreenFixture::controlNames()
{
    return { QStringLiteral("Управление центральным замком"),
        QStringLiteral("Управление штатной сигнализацией"),
        QStringLiteral("Управление аварийной световой сигнализацией"),
        QStringLiteral("Последовательное открывание дверей"), QStringLiteral("Отпереть багажник"),
        QStringLiteral("Функция \"Комфорт\"") };
}

void ScreenFixture::loadCars(const QVariantList& rows)
{
    // The filter is cleared and the model emptied before the old items are deleted, so neither
    // proxy nor model still refers to them.
    carProxy->setFilterFixedString(QString());
    carModel->clear();
    releaseCars();
    for (const QVariant& value : rows) {
        const QVariantMap row = value.toMap();
        // Each list lives on the heap because the car item is given a pointer to it; carLists
        // keeps every pointer so releaseCars can delete it.
        auto* status = new QList<QVariant>(listOr(row, QStringLiteral("status"), 7, 0));
        auto* control = new QList<QVariant>(listOr(row, QStringLiteral("control"), 6, 0));
        auto* statusComment
            = new QList<QVariant>(listOr(row, QStringLiteral("statusComment"), 7, QString()));
        auto* controlComment
            = new QList<QVariant>(listOr(row, QStringLiteral("controlComment"), 6, QString()));
        carLists << status << control << statusComment << controlComment;
        // The number is narrowed to 16 bits: 70000 would become 4464.
        auto* car = new ListObject(row.value(QStringLiteral("name")).toString(),
            quint16(row.value(QStringLiteral("number")).toUInt()), status, control, statusComment,
            controlComment, this);
        car->setChecked(row.value(QStringLiteral("checked")).toBool());
        cars.append(car);
        carModel->addItem(car);
    }
}

void ScreenFixture::resetSettings()
{
    for (QObject* object : settings) {
        auto* item = static_cast<ListObject*>(object);
        item->setChecked(true);
        item->setEnabled(true);
        item->setEnabledSettings(true);
    }
}

QObject* ScreenFixture::settingsItem(int index) const { return settings.value(index); }

// QList::value returns nullptr for a row out of range instead of asserting.
QObject* ScreenFixture::car(int sourceRow) const { return cars.value(sourceRow); }

void ScreenFixture::releaseCars()
{
    // Cars are deleted before the lists they point to.
    qDeleteAll(cars);
    cars.clear();
    qDeleteAll(carLists);
    carLists.clear();
}

bool ScreenFixture::windowTakesInputAt(QQuickItem* item, qreal x, qreal y) const
{
    const QRegion mask = item->window()->mask();
    // The point is mapped into scene coordinates, the space the window mask uses; an empty mask
    // means the whole window takes input.
    return mask.isEmpty() || mask.contains(item->mapToScene(QPointF(x, y)).toPoint());
}
