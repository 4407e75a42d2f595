#pragma once

#include <QSortFilterProxyModel>

class ListModel;

// Sorts and filters the car list by name for QML and translates the checked row between proxy
// rows (what QML sees) and rows of the source ListModel. Its creator sets the source model,
// dynamic sorting and filtering, case-insensitive sorting and filtering and filter column 0.
class ListProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ListProxyModel(QObject* parent = nullptr);

    Q_INVOKABLE void setChecked(qint32 index);
    // The proxy row of the checked car; -1 when none is checked or it is filtered out.
    Q_INVOKABLE qint32 getChecked();
    Q_INVOKABLE void resetModel();

private:
    ListModel* listModel() const;
};
