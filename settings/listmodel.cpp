/*
 * Shows a list of ListObject pointers to QML views, with role numbers mapped to the names set in
 * the constructor and one tracked checked row. addItem appends an item and connects its change
 * signals to itemChanged, which turns them into dataChanged for that row. clear and setChecked
 * work inside a model reset, and the resetting flag mutes itemChanged meanwhile. checkedRow is -1
 * when no row is checked.
 */
#include "listmodel.h"

#include "listobject.h"

ListModel::ListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    // These names are the property names QML delegates read for each role.
    roles[NameRole] = "name";
    roles[NumberRole] = "number";
    roles[CheckedRole] = "checked";
    roles[EnabledRole] = "enabled";
    roles[StatusRole] = "status";
    roles[ControlRole] = "control";
    roles[StatusCommentRole] = "statusComment";
    roles[ControlCommentRole] = "controlComment";
    roles[EnabledSettingsRole] = "enabledSettings";
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent);
    return int(items.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !isRow(index.row()))
        return QVariant();
    const ListObject* item = items.at(index.row());
    switch (role) {
    case NameRole:
        return item->name();
    case NumberRole:
        return int(item->number());
    case CheckedRole:
        return item->checked();
    case EnabledRole:
        return item->enabled();
    case StatusRole:
        return item->status();
    case ControlRole:
        return item->control();
    case StatusCommentRole:
        return item->statusComment();
    case ControlCommentRole:
        return item->controlComment();
    case EnabledSettingsRole:
        return item->enabledSettings();
    default:
        // Any other role gives 0 rather than an empty QVariant.
        return 0;
    }
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    // An invalid index, such as the root, gets only ItemIsEnabled; every row is editable.
    if (!index.isValid())
        return Qt::ItemIsEnabled;
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> ListModel::roleNames() const { return roles; }

void ListModel::addItem(ListObject* item)
{
    const int row = int(items.size());
    if (item->checked()) {
        checkedRow = row;
        emit checkedChange();
    }
    beginInsertRows(QModelIndex(), row, row);
    items.append(item);
    endInsertRows();
    // Views and the sorting proxy learn about renames and flag changes of a row as they happen.
    for (auto signal :
        { &ListObject::nameChanged, &ListObject::numberChanged, &ListObject::checkedChanged,
            &ListObject::enabledChanged, &ListObject::enabledSettingsChanged,
            &ListObject::statusChanged, &ListObject::controlChanged,
            &ListObject::statusCommentChanged, &ListObject::controlCommentChanged })
        connect(item, signal, this, &ListModel::itemChanged, Qt::UniqueConnection);
}

ListObject* ListModel::getItem(qint32 row) const
{
    if (items.isEmpty())
        return nullptr;
    return items.at(isRow(row) ? row : 0);
}

void ListModel::clear()
{
    beginResetModel();
    resetting = true;
    checkedRow = -1;
    // Items are only disconnected, not deleted, so a later change of theirs no longer reaches
    // itemChanged.
    for (ListObject* item : std::as_const(items))
        disconnect(item, nullptr, this, nullptr);
    items.clear();
    resetting = false;
    endResetModel();
}

void ListModel::setChecked(qint32 index)
{
    // Every call resets the model, even when the row is already the checked one. From checkedRow
    // 2, setChecked(5) unchecks row 2, checks row 5 and stores 5, and the items' own
    // checkedChanged signals are muted by resetting.
    beginResetModel();
    resetting = true;
    if (index != checkedRow) {
        if (isRow(checkedRow) && items.at(checkedRow)->checked())
            items.at(checkedRow)->setChecked(false);
        if (isRow(index)) {
            if (!items.at(index)->checked())
                items.at(index)->setChecked(true);
            checkedRow = index;
        } else {
            checkedRow = -1;
        }
        emit checkedChange();
    }
    resetting = false;
    endResetModel();
}

qint32 ListModel::getChecked() { return checkedRow; }

bool ListModel::isRow(qint32 row) const { return row >= 0 && row < items.size(); }

void ListModel::itemChanged()
{
    // Inside a reset the views reload everything anyway.
    if (resetting)
        return;
    // sender() is the item whose signal arrived; an item no longer listed gives -1 and is ignored.
    const int row = int(items.indexOf(static_cast<ListObject*>(sender())));
    if (row < 0)
        return;
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed);
}
