#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QQuickItem;

// The main screen's named items as the session controller reads and writes them. The screen
// makes some of its panels only when they are first shown, so an item the controller writes
// before then (the car of a settings read) may not be there yet: the screen is asked to make its
// panels one by one, the likeliest first, until the item is found or none is left to make.
class ScreenItems {
public:
    // `root` gives the main screen's root item, or none while there is no screen.
    explicit ScreenItems(std::function<QQuickItem*()> root);

    QVariant read(const QString& object, const QString& property) const;
    void write(const QString& object, const QString& property, const QVariant& value) const;
    // Adds text at the end of a text property.
    void append(const QString& object, const QString& property, const QString& text) const;
    // Tells the screen which of its functions the connected module offers.
    void setFunctionality(quint8 functionality) const;

private:
    QQuickItem* find(const QString& object) const;
    static bool makeNextPanel(QQuickItem* root);

    std::function<QQuickItem*()> rootItem;
};
