#include "paintedregion.h"

#include <QQuickWindow>
#include <QtMath>
#include <QtQml>

namespace {

// A rectangle with its corners rounded off, one strip per pixel row of a corner: the pixels a
// rounded panel leaves fully transparent are outside it.
QRegion roundedRect(const QRect& rect, int radius)
{
    radius = qMin(radius, qMin(rect.width(), rect.height()) / 2);
    if (radius <= 0)
        return QRegion(rect);
    QRegion region(rect.adjusted(0, radius, 0, -radius));
    for (int row = 0; row < radius; ++row) {
        const qreal dy = radius - (row + 0.5);
        const int inset = qRound(radius - qSqrt(qreal(radius) * radius - dy * dy));
        const int width = rect.width() - 2 * inset;
        region += QRect(rect.left() + inset, rect.top() + row, width, 1);
        region += QRect(rect.left() + inset, rect.bottom() - row, width, 1);
    }
    return region;
}

} // namespace

PaintedRegion::PaintedRegion(QQuickItem* parent)
    : QQuickItem(parent)
{
}

PaintedRegion::~PaintedRegion()
{
    leaving = true;
    updateWindowMask();
}

void PaintedRegion::registerQmlType()
{
    qmlRegisterType<PaintedRegion>("CustomComponents", 1, 0, "PaintedRegion");
}

qreal PaintedRegion::radius() const { return cornerRadius; }

void PaintedRegion::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, cornerRadius))
        return;
    cornerRadius = radius;
    emit radiusChanged();
    updateWindowMask();
}

QRegion PaintedRegion::windowRegion(QQuickWindow* window)
{
    QRegion region;
    if (window)
        addMarks(window->contentItem(), region);
    return region;
}

// Walks the visual tree: a screen's items need not be QObject children of their parent items
// (those of a Window are the window's).
void PaintedRegion::addMarks(const QQuickItem* item, QRegion& region)
{
    for (const QQuickItem* child : item->childItems()) {
        const auto* mark = qobject_cast<const PaintedRegion*>(child);
        if (mark && !mark->leaving && mark->isVisible())
            region += mark->shape();
        addMarks(child, region);
    }
}

QRegion PaintedRegion::shape() const
{
    const QRect rect = mapRectToScene(QRectF(0, 0, width(), height())).toAlignedRect();
    return roundedRect(rect, qRound(cornerRadius));
}

void PaintedRegion::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemParentHasChanged || change == ItemSceneChange)
        watchAncestors();
    if (change == ItemParentHasChanged || change == ItemSceneChange
        || change == ItemVisibleHasChanged)
        updateWindowMask();
}

void PaintedRegion::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    updateWindowMask();
}

// A panel slides by moving an item above the mark, which tells the mark nothing by itself.
void PaintedRegion::watchAncestors()
{
    for (const QMetaObject::Connection& watch : std::as_const(ancestorWatches))
        disconnect(watch);
    ancestorWatches.clear();
    for (QQuickItem* item = parentItem(); item; item = item->parentItem()) {
        ancestorWatches << connect(
            item, &QQuickItem::xChanged, this, &PaintedRegion::updateWindowMask);
        ancestorWatches << connect(
            item, &QQuickItem::yChanged, this, &PaintedRegion::updateWindowMask);
        ancestorWatches << connect(
            item, &QQuickItem::parentChanged, this, &PaintedRegion::watchAncestors);
    }
}

void PaintedRegion::updateWindowMask()
{
    QQuickWindow* target = window();
    if (!target)
        return;
    const QRegion region = windowRegion(target);
    if (region != target->mask())
        target->setMask(region);
}
