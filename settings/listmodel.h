#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>

class ListObject;

// The car list: one ListObject row per car of the module's car database, with the chosen car
// as the checked row. Rows are not owned; clear() only forgets them.
class ListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The numbers the screens have always used: the name is the display role, the rest follow
    // 33 (the first user role of the toolkit these screens were first written for).
    enum Role {
        NameRole = Qt::DisplayRole,
        NumberRole = 33,
        CheckedRole,
        EnabledRole,
        StatusRole,
        ControlRole,
        StatusCommentRole,
        ControlCommentRole,
        EnabledSettingsRole,
    };

    explicit ListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Appends a row; a checked item becomes the checked row (the earlier one is not unchecked).
    void addItem(ListObject* item);
    // The item of the row; a row outside the list gives row 0, an empty list null.
    ListObject* getItem(qint32 row) const;
    void clear();

    // Makes the row the chosen car; any other value (-1) leaves no row checked.
    Q_INVOKABLE void setChecked(qint32 index);
    Q_INVOKABLE qint32 getChecked();

signals:
    void checkedChange();

private:
    bool isRow(qint32 row) const;
    void itemChanged();

    QList<ListObject*> items;
    QHash<int, QByteArray> roles;
    qint32 checkedRow = -1;
    bool resetting = false;
};
