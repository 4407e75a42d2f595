/*
 * Translates the checked row between proxy rows and rows of the source ListModel. Both directions
 * give -1 when there is no ListModel source or the row does not map.
 */
#include "listproxymodel.h"

#include "listmodel.h"

ListProxyModel::ListProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    qRegisterMetaType<QModelIndex>("QModelIndex");
}

void ListProxyModel::setChecked(qint32 index)
{
    ListModel* source = listModel();
    if (!source)
        return;
    // An out-of-range proxy row maps to an invalid index, so the source is told -1.
    const QModelIndex sourceIndex = mapToSource(this->index(index, 0));
    source->setChecked(sourceIndex.isValid() ? sourceIndex.row() : -1);
}

qint32 ListProxyModel::getChecked()
{
    ListModel* source = listModel();
    if (!source)
        return -1;
    const QModelIndex proxyIndex = mapFromSource(source->index(source->getChecked(), 0));
    return proxyIndex.isValid() ? proxyIndex.row() : -1;
}

void ListProxyModel::resetModel()
{
    beginResetModel();
    endResetModel();
}

ListModel* ListProxyModel::listModel() const { return qobject_cast<ListModel*>(sourceModel()); }
