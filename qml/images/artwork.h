#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>

class QPainter;

// The program's pictures, drawn from code so that each one is sharp at any device-pixel ratio.
// Sizes are in device-independent pixels; the screens' layout relies on them.
class Artwork {
public:
    // Names of the screen pictures, without the ".png" suffix.
    static QStringList screenPictureNames();
    // Size of a screen picture; an invalid size for a name that is not one.
    static QSize size(const QString& name);
    // The named screen picture at the given device-pixel ratio; a null image for an unknown name.
    static QImage render(const QString& name, qreal devicePixelRatio);
    // The application icon as a square of the given number of pixels.
    static QImage renderAppIcon(int pixels);

private:
    static void paintPanel(QPainter& painter, const QSizeF& size, bool withTraces);
    static void paintEmblem(QPainter& painter, const QRectF& rect, bool small);
    // The subtitle under the name is the product line in the screens' language.
    static void paintLogo(QPainter& painter, const QString& subtitleText);
    static void paintRoundButton(QPainter& painter, const QColor& fill, const QString& glyph);
    static void paintCheck(QPainter& painter);
    static void paintDropdown(QPainter& painter, bool active);
    static void paintCorner(QPainter& painter, bool active);
    static void paintNeedle(QPainter& painter);
};
