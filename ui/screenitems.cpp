/*
 * Finds the main screen's items by object name and reads, writes or extends their QML properties.
 * Each access goes through find, which fetches the root anew, so nothing is touched while there is
 * no screen.
 */
#include "screenitems.h"

#include <QQmlProperty>
#include <QQuickItem>

ScreenItems::ScreenItems(std::function<QQuickItem*()> root)
    : rootItem(std::move(root))
{
}

QQuickItem* ScreenItems::find(const QString& object) const
{
    QQuickItem* root = rootItem();
    if (!root)
        return nullptr;
    // When the name is missing, the screen makes one more panel and the search runs again. For
    // example, with three panels unmade and the item in the second, two panels are made and the
    // loop stops.
    QQuickItem* item = root->findChild<QQuickItem*>(object);
    while (!item && makeNextPanel(root))
        item = root->findChild<QQuickItem*>(object);
    return item;
}

bool ScreenItems::makeNextPanel(QQuickItem* root)
{
    // A root without makeNextPanel() has no panels left to make, so the item stays not found.
    if (root->metaObject()->indexOfMethod("makeNextPanel()") < 0)
        return false;
    QVariant made;
    // A call that fails leaves `made` invalid, which toBool reads as false, so the loop ends.
    QMetaObject::invokeMethod(root, "makeNextPanel", Q_RETURN_ARG(QVariant, made));
    return made.toBool();
}

QVariant ScreenItems::read(const QString& object, const QString& property) const
{
    QQuickItem* item = find(object);
    return item ? QQmlProperty(item, property).read() : QVariant();
}

void ScreenItems::write(const QString& object, const QString& property, const QVariant& value) const
{
    if (QQuickItem* item = find(object))
        QQmlProperty(item, property).write(value);
}

void ScreenItems::append(const QString& object, const QString& property, const QString& text) const
{
    QQuickItem* item = find(object);
    if (!item)
        return;
    QQmlProperty target(item, property);
    // An unknown property is skipped rather than written with the new text alone.
    if (target.isValid())
        target.write(target.read().toString() + text);
}

void ScreenItems::setFunctionality(quint8 functionality) const
{
    if (QQuickItem* root = rootItem())
        QMetaObject::invokeMethod(
            root, "setFunctionality", Q_ARG(QVariant, QVariant(int(functionality))));
}
