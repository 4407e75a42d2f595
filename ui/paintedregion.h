#pragma once

#include <QList>
#include <QMetaObject>
#include <QQuickItem>
#include <QRegion>

class QQuickWindow;

// A QML element that marks where its screen paints something. A window whose screen holds such
// marks takes the mouse only inside the visible ones, so a click on its transparent rest reaches
// the window below; the same mask cuts the panels' rounded corners out of the window, which a
// window system without a compositor would otherwise show black. The mask follows the marks as
// they move, resize, show and hide, frame by frame while a panel slides.
class PaintedRegion : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit PaintedRegion(QQuickItem* parent = nullptr);
    ~PaintedRegion() override;

    // Makes the element known to QML as PaintedRegion in "CustomComponents" 1.0.
    static void registerQmlType();

    // The union of the visible marks of a window's screen, in window coordinates; empty when
    // the screen marks nothing (the whole window then takes input).
    static QRegion windowRegion(QQuickWindow* window);

    qreal radius() const;
    void setRadius(qreal radius);

signals:
    void radiusChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    static void addMarks(const QQuickItem* item, QRegion& region);
    QRegion shape() const;
    void watchAncestors();
    void updateWindowMask();

    qreal cornerRadius = 0;
    bool leaving = false;
    QList<QMetaObject::Connection> ancestorWatches;
};
