/*
 * Draws the program's pictures in code instead of loading image files. render() looks a name up in
 * a fixed table of sizes, makes a transparent image scaled by the device pixel ratio, and picks
 * the painter routine by name. renderAppIcon() draws the emblem alone at any square size. The
 * helpers below set the shared font, colours, render hints and round pen ends, so every picture is
 * antialiased and has round line ends. A name outside the table gives a null image.
 */
#include "artwork.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor accent(0x32, 0x87, 0xdc);
const QColor accentDark(0x18, 0x63, 0xad);
const QColor accentLight(0x4a, 0xa3, 0xf0);
const QString family = QStringLiteral("Open Sans");

// This table is the only list of names that render() accepts; screenPictureNames and size read it
// too. A picture drawn in render() but missing here comes back as a null image.
const QHash<QString, QSize>& pictureSizes()
{
    static const QHash<QString, QSize> sizes {
        { QStringLiteral("background_300"), QSize(300, 400) },
        { QStringLiteral("background_340"), QSize(340, 400) },
        { QStringLiteral("background_800"), QSize(800, 600) },
        { QStringLiteral("logo"), QSize(260, 75) },
        { QStringLiteral("logo_en"), QSize(260, 75) },
        { QStringLiteral("btn_exit"), QSize(20, 20) },
        { QStringLiteral("btn_hide"), QSize(20, 20) },
        { QStringLiteral("btn_help"), QSize(20, 20) },
        { QStringLiteral("check"), QSize(16, 16) },
        { QStringLiteral("dropdown"), QSize(16, 16) },
        { QStringLiteral("dropdown_active"), QSize(16, 16) },
        { QStringLiteral("corner"), QSize(14, 14) },
        { QStringLiteral("corner_active"), QSize(14, 14) },
        { QStringLiteral("arrow"), QSize(12, 66) },
    };
    return sizes;
}

QFont openSans(qreal pixelSize, QFont::Weight weight)
{
    QFont font(family);
    // The size is rounded to whole pixels and kept at 1 or more, so a tiny size never gives a
    // pixel size of zero.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QImage blankImage(const QSize& size, qreal devicePixelRatio)
{
    // The buffer holds size × ratio device pixels, while painting keeps logical coordinates. For
    // example, a 20×20 button at ratio 2 gets a 40×40 buffer and is still drawn in a 20×20 space.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A newly constructed QImage holds undefined pixels, so it is cleared to transparent before
    // anything is drawn.
    image.fill(Qt::transparent);
    return image;
}

void preparePainter(QPainter& painter)
{
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

QPen roundPen(const QColor& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

QStringList Artwork::screenPictureNames()
{
    // Hash keys come out in no set order; sorting makes the list the same on every call.
    QStringList names = pictureSizes().keys();
    names.sort();
    return names;
}

// A missing name gives a default QSize, which is invalid, so render() returns a null image for it.
QSize Artwork::size(const QString& name) { return pictureSizes().value(name); }

QImage Artwork::render(const QString& name, qreal devicePixelRatio)
{
    const QSize pictureSize = size(name);
    if (!pictureSize.isValid())
        return {};
    QImage image = blankImage(pictureSize, devicePixelRatio);
    QPainter painter(&image);
    preparePainter(painter);
    // The prefix test sends all three background sizes to the panel routine; only the 800-wide one
    // is drawn without traces.
    if (name.startsWith(QLatin1String("background_")))
        paintPanel(painter, pictureSize, name != QLatin1String("background_800"));
    else if (name == QLatin1String("logo"))
        paintLogo(painter, QStringLiteral("ТЕЛЕМАТИКА"));
    else if (name == QLatin1String("logo_en"))
        paintLogo(painter, QStringLiteral("TELEMATICS"));
    else if (name == QLatin1String("btn_exit"))
        paintRoundButton(painter, QColor(0xd6, 0x45, 0x41), QStringLiteral("exit"));
    else if (name == QLatin1String("btn_hide"))
        paintRoundButton(painter, QColor(0x5b, 0x6b, 0x7c), QStringLiteral("hide"));
    else if (name == QLatin1String("btn_help"))
        paintRoundButton(painter, accent, QStringLiteral("help"));
    else if (name == QLatin1String("check"))
        paintCheck(painter);
    else if (name.startsWith(QLatin1String("dropdown")))
        paintDropdown(painter, name.endsWith(QLatin1String("_active")));
    else if (name.startsWith(QLatin1String("corner")))
        paintCorner(painter, name.endsWith(QLatin1String("_active")));
    else if (name == QLatin1String("arrow"))
        paintNeedle(painter);
    return image;
}

QImage Artwork::renderAppIcon(int pixels)
{
    QImage image = blankImage(QSize(pixels, pixels), 1.0);
    QPainter painter(&image);
    preparePainter(painter);
    // Below 32 pixels a margin would eat the symbol, so the emblem fills the square there.
    const qreal margin = pixels >= 32 ? pixels / 32.0 : 0.0;
    paintEmblem(
        painter, QRectF(margin, margin, pixels - 2 * margin, pixels - 2 * margin), pixels < 32);
    return image;
}

// Dark panel with a soft blue glow from the upper left; the side panels also carry a faint
// pattern of circuit traces along their lower edge.
void Artwork::paintPanel(QPainter& painter, const QSizeF& size, bool withTraces)
{
    // The half-pixel inset centres the 1-pixel outline on whole pixels, so it covers one row
    // instead of blurring across two.
    const QRectF outer(0.5, 0.5, size.width() - 1, size.height() - 1);
    QPainterPath shape;
    shape.addRoundedRect(outer, 8, 8);

    QLinearGradient body(0, 0, 0, size.height());
    body.setColorAt(0, QColor(0x2a, 0x36, 0x44));
    body.setColorAt(1, QColor(0x12, 0x18, 0x1f));
    painter.fillPath(shape, body);

    painter.save();
    // The clip keeps the glow and the traces inside the rounded corners.
    painter.setClipPath(shape);
    // The glow's centre sits above the picture. For a 300×400 panel it is at (45, −40) with radius
    // 330, so the glow fades out well before the lower right corner.
    QRadialGradient glow(QPointF(size.width() * 0.15, -size.height() * 0.1), size.width() * 1.1);
    glow.setColorAt(0, QColor(0x32, 0x87, 0xdc, 70));
    glow.setColorAt(1, QColor(0x32, 0x87, 0xdc, 0));
    painter.fillRect(QRectF(QPointF(0, 0), size), glow);

    if (withTraces) {
        const qreal w = size.width();
        const qreal h = size.height();
        painter.setPen(roundPen(QColor(0x5a, 0xa0, 0xe6, 34), 1.2));
        painter.setBrush(Qt::NoBrush);
        // Heights are fixed pixel offsets from the bottom, while x positions are fractions of the
        // width. Each trace starts or ends 2 pixels outside the picture, so its round cap is
        // clipped away and the line seems to run off the edge.
        const QList<QList<QPointF>> traces {
            { { w * 0.55, h + 2 }, { w * 0.55, h - 46 }, { w * 0.67, h - 58 }, { w + 2, h - 58 } },
            { { w * 0.63, h + 2 }, { w * 0.63, h - 30 }, { w * 0.71, h - 38 }, { w + 2, h - 38 } },
            { { w * 0.71, h + 2 }, { w * 0.71, h - 14 }, { w * 0.75, h - 18 }, { w + 2, h - 18 } },
            { { -2, h - 84 }, { w * 0.18, h - 84 }, { w * 0.26, h - 76 }, { w * 0.42, h - 76 } },
        };
        for (const QList<QPointF>& trace : traces) {
            painter.drawPolyline(trace.constData(), int(trace.size()));
        }
        painter.setBrush(QColor(0x5a, 0xa0, 0xe6, 40));
        // The dots mark the free end of the left trace and the bend of the first right trace.
        painter.drawEllipse(QPointF(w * 0.42, h - 76), 3, 3);
        painter.drawEllipse(QPointF(w * 0.55, h - 46), 2, 2);
    }
    // Restoring removes the clip before the outline is drawn; under the clip, the outer half of
    // the outline would be cut off.
    painter.restore();

    // A light inner rim on top and a dark outline give the frameless window its edge.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 150), 1));
    painter.drawPath(shape);
    QPainterPath rim;
    // Inset by one pixel with radius 7 instead of 8, the rim runs just inside the outline along
    // its whole length.
    rim.addRoundedRect(outer.adjusted(1, 1, -1, -1), 7, 7);
    QLinearGradient rimColour(0, 0, 0, size.height());
    rimColour.setColorAt(0, QColor(255, 255, 255, 40));
    rimColour.setColorAt(0.3, QColor(255, 255, 255, 10));
    rimColour.setColorAt(1, QColor(255, 255, 255, 6));
    painter.setPen(QPen(QBrush(rimColour), 1));
    painter.drawPath(rim);
}

// The product mark: a blue tile with the two lines of a CAN bus drawn as a differential signal.
void Artwork::paintEmblem(QPainter& painter, const QRectF& rect, bool small)
{
    const qreal side = rect.width();
    QPainterPath tile;
    // The corner radius is 22% of the side, so the tile keeps its shape at every size.
    tile.addRoundedRect(rect, side * 0.22, side * 0.22);
    QLinearGradient fill(rect.topLeft(), rect.bottomRight());
    fill.setColorAt(0, QColor(0x3d, 0x98, 0xea));
    fill.setColorAt(1, QColor(0x10, 0x3d, 0x69));
    painter.fillPath(tile, fill);

    // At small sizes only the fill and the two lines are drawn.
    if (!small) {
        painter.save();
        painter.setClipPath(tile);
        // The gradient ends at the vertical middle and fills only the top half, so the lower half
        // gets no sheen.
        QLinearGradient sheen(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
        sheen.setColorAt(0, QColor(255, 255, 255, 60));
        sheen.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(QRectF(rect.topLeft(), QSizeF(side, side / 2)), sheen);
        painter.restore();
        painter.setPen(QPen(QColor(0x0b, 0x2b, 0x4a, 160), qMax(1.0, side / 64)));
        painter.drawPath(tile);
    }

    // Unit-square points of one line; the other line mirrors it about the middle.
    auto point = [&rect, side](qreal x, qreal y) {
        return QPointF(rect.left() + x * side, rect.top() + y * side);
    };
    const qreal rest = small ? 0.5 : 0.47;
    const qreal high = small ? 0.24 : 0.27;
    const QList<qreal> xs { 0.14, 0.3, 0.46, 0.58, 0.74, 0.86 };
    auto line = [&](bool upper) {
        // The lower line mirrors the upper about 0.5. In the large variant, rest 0.47 becomes 0.53
        // and high 0.27 becomes 0.73. In the small variant, both lines rest at 0.5 and meet there.
        const qreal r = upper ? rest : 1.0 - rest;
        const qreal d = upper ? high : 1.0 - high;
        // Ten points trace two pulses: flat to xs[1], up until xs[2], down until xs[3], up until
        // xs[4], then flat to xs[5].
        return QList<QPointF> { point(xs[0], r), point(xs[1], r), point(xs[1], d), point(xs[2], d),
            point(xs[2], r), point(xs[3], r), point(xs[3], d), point(xs[4], d), point(xs[4], r),
            point(xs[5], r) };
    };
    const qreal width = small ? side * 0.1 : side * 0.06;
    // The pale lower line is drawn first, so the white upper line lies on top wherever they meet.
    const QList<QPointF> lower = line(false);
    painter.setPen(roundPen(QColor(0xa9, 0xd6, 0xff), width));
    painter.drawPolyline(lower.constData(), int(lower.size()));
    const QList<QPointF> upper = line(true);
    painter.setPen(roundPen(Qt::white, width));
    painter.drawPolyline(upper.constData(), int(upper.size()));
}

void Artwork::paintLogo(QPainter& painter, const QString& subtitleText)
{
    // A 56-pixel tile at y 9.5 has its middle at 37.5, the middle of the 75-pixel-high logo.
    paintEmblem(painter, QRectF(4, 9.5, 56, 56), false);

    const QString name = QStringLiteral("Tarsvind");
    const QString bus = QStringLiteral(" CAN");
    const qreal left = 72;
    // The logo is 260 wide, so 260 − 72 − 2 leaves 186 pixels for the title.
    const qreal available = 260 - left - 2;
    QFont title = openSans(31, QFont::Bold);
    // The title shrinks one pixel at a time but stops at 10, so a title still too wide at 10
    // pixels is drawn as it is.
    while (
        QFontMetricsF(title).horizontalAdvance(name + bus) > available && title.pixelSize() > 10) {
        title.setPixelSize(title.pixelSize() - 1);
    }
    const QFontMetricsF metrics(title);
    const qreal baseline = 42;
    painter.setFont(title);
    painter.setPen(QColor(0, 0, 0, 90));
    // The shadow is one offset string under both parts; the two parts are then drawn over it in
    // their own colours.
    painter.drawText(QPointF(left + 1, baseline + 1), name + bus);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(left, baseline), name);
    painter.setPen(accentLight);
    // The second part begins at the advance of the first in the same font, so the two join like
    // one string; its leading space gives the gap.
    painter.drawText(QPointF(left + metrics.horizontalAdvance(name), baseline), bus);

    QFont subtitle = openSans(11, QFont::DemiBold);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 3.4);
    painter.setFont(subtitle);
    painter.setPen(QColor(0x9f, 0xb3, 0xc8));
    // The subtitle's baseline at 61 sits 19 pixels below the title's at 42.
    painter.drawText(QPointF(left + 2, 61), subtitleText);
}

// A 20-pixel round button with a white glyph: "exit" (a cross), "hide" (a bar) or "help" (?).
void Artwork::paintRoundButton(QPainter& painter, const QColor& fill, const QString& glyph)
{
    const QPointF centre(10, 10);
    // The gradient's centre at (8, 6), up and left of the middle, lights the button from the upper
    // left.
    QRadialGradient body(QPointF(8, 6), 12);
    body.setColorAt(0, fill.lighter(125));
    body.setColorAt(1, fill.darker(115));
    painter.setBrush(body);
    painter.setPen(QPen(fill.darker(170), 1));
    // Radius 9 with a 1-pixel pen reaches 9.5, just inside the 20-pixel square.
    painter.drawEllipse(centre, 9, 9);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(Qt::white, 1.8));
    if (glyph == QLatin1String("exit")) {
        painter.drawLine(QPointF(6.6, 6.6), QPointF(13.4, 13.4));
        painter.drawLine(QPointF(13.4, 6.6), QPointF(6.6, 13.4));
    } else if (glyph == QLatin1String("hide")) {
        painter.drawLine(QPointF(6.2, 12.5), QPointF(13.8, 12.5));
    } else {
        painter.setFont(openSans(14, QFont::Bold));
        painter.drawText(QRectF(0, -0.5, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
    }
}

void Artwork::paintCheck(QPainter& painter)
{
    QLinearGradient fill(0, 1, 0, 15);
    fill.setColorAt(0, accent);
    fill.setColorAt(1, accentDark);
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(0x10, 0x3d, 0x69), 1));
    // A 13-pixel box at 1.5 puts the 1-pixel outline on whole pixels inside the 16×16 image.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    painter.setPen(roundPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    const QPointF tick[] = { { 4.5, 8.2 }, { 7, 10.8 }, { 11.8, 5.2 } };
    painter.drawPolyline(tick, 3);
}

void Artwork::paintDropdown(QPainter& painter, bool active)
{
    if (active) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        // Only the active state has the blue disc; the inactive chevron is grey on a transparent
        // background.
        painter.drawEllipse(QPointF(8, 8), 7.5, 7.5);
    }
    painter.setPen(roundPen(active ? Qt::white : QColor(0xc9, 0xd4, 0xdf), 2));
    painter.setBrush(Qt::NoBrush);
    const QPointF chevron[] = { { 4.5, 6.5 }, { 8, 10 }, { 11.5, 6.5 } };
    painter.drawPolyline(chevron, 3);
}

// Three grip lines in the lower-right triangle, where a press starts resizing.
void Artwork::paintCorner(QPainter& painter, bool active)
{
    painter.setPen(roundPen(active ? accentLight : QColor(0x85, 0x96, 0xa8), 1.4));
    // Each line joins (12.5 − k, 12.5) to (12.5, 12.5 − k). For example, k = 7 runs from (5.5,
    // 12.5) to (12.5, 5.5), giving three parallel diagonals that cut off the corner.
    for (qreal k : { 3.5, 7.0, 10.5 }) {
        painter.drawLine(QPointF(12.5 - k, 12.5), QPointF(12.5, 12.5 - k));
    }
}

// The gauge needle points up and turns about (6, 62), the middle of its hub. Its tip stops 48
// pixels from the hub, inside the outer edge of the ticks of a gauge of the default size.
void Artwork::paintNeedle(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    const QPointF tip(6, 14);
    // Two triangles share the centre line x = 6, giving a light left half and a dark right half.
    const QPointF light[] = { tip, { 3.1, 60 }, { 6, 60 } };
    const QPointF dark[] = { tip, { 6, 60 }, { 8.9, 60 } };
    painter.setBrush(QColor(0xff, 0x8a, 0x3d));
    painter.drawPolygon(light, 3);
    painter.setBrush(QColor(0xd9, 0x48, 0x0f));
    painter.drawPolygon(dark, 3);

    const QPointF hub(6, 62);
    QRadialGradient hubFill(QPointF(5, 61), 4.5);
    hubFill.setColorAt(0, QColor(0x5a, 0x63, 0x6e));
    hubFill.setColorAt(1, QColor(0x23, 0x28, 0x2f));
    painter.setBrush(hubFill);
    painter.setPen(QPen(QColor(0xe8, 0xee, 0xf4), 0.9));
    // The hub ring is drawn after the blades, so it covers their bases.
    painter.drawEllipse(hub, 3.4, 3.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0x8a, 0x3d));
    // An orange dot at the hub's middle repeats the needle's colour.
    painter.drawEllipse(hub, 1.3, 1.3);
}
