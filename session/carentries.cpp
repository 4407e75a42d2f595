#include "carentries.h"

CarEntries::CarEntries(QObject* parent)
    : QObject(parent)
{
}

CarEntries::~CarEntries()
{
    // The items go first: they point at the lists.
    const QObjectList items = children();
    qDeleteAll(items);
}

QList<QVariant>* CarEntries::keep(QList<QVariant> list)
{
    lists.push_back(std::make_unique<QList<QVariant>>(std::move(list)));
    return lists.back().get();
}
