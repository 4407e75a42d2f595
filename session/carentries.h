#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include <memory>
#include <vector>

// Owner of the car items of one settings read and of the lists their groups share (the items
// only point at them). Lives on the GUI thread beside the car model; the controller replaces it
// when it clears the model for a new read, so cars do not pile up across reads.
class CarEntries : public QObject {
    Q_OBJECT
public:
    explicit CarEntries(QObject* parent = nullptr);
    ~CarEntries() override;

    // Keeps a list for as long as the entries live and returns where it is kept.
    QList<QVariant>* keep(QList<QVariant> list);

private:
    std::vector<std::unique_ptr<QList<QVariant>>> lists;
};
