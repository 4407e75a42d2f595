#include "reportpage.h"

#include "installationreport.h"
#include "reporthtml.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace {

constexpr qreal marginMm = 15;
constexpr qreal textPointSize = 10;

// The typeface the screens use: the resources carry it, so a machine without it installed
// prints the report in it too. Loaded once; the report falls back to the system's sans serif
// where the resources are not linked.
void loadTypeface()
{
    static const bool loaded = [] {
        for (const char* face : { ":/res/fonts/OpenSans-Regular.ttf",
                 ":/res/fonts/OpenSans-Semibold.ttf", ":/res/fonts/OpenSans-Bold.ttf" }) {
            if (QFile::exists(QString::fromLatin1(face)))
                QFontDatabase::addApplicationFont(QString::fromLatin1(face));
        }
        return true;
    }();
    Q_UNUSED(loaded);
}

// How much smaller than its natural size the document must be drawn to fit `area`. Drawn
// smaller, it is also laid out wider by as much, so the second layout is never taller than the
// first and the scale found from the first one is enough.
qreal fittingScale(QTextDocument& document, const QSizeF& area)
{
    document.setTextWidth(area.width());
    const qreal naturalHeight = document.size().height();
    if (naturalHeight <= area.height())
        return 1;
    const qreal scale = area.height() / naturalHeight;
    document.setTextWidth(area.width() / scale);
    return scale;
}

} // namespace

bool ReportPage::paint(const InstallationReport& report, QPagedPaintDevice& device)
{
    loadTypeface();
    // A printer that has no A4 keeps its own paper; the report is fitted to that.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QTextDocument document;
    // Fonts are measured in the device's own resolution, so what is laid out is what is drawn.
    document.documentLayout()->setPaintDevice(&device);
    QFont font(QStringLiteral("Open Sans"));
    font.setPointSizeF(textPointSize);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(ReportHtml::render(report));
    const QSizeF area(device.width(), device.height()); // the paint rectangle, in dots
    const qreal scale = fittingScale(document, area);
    painter.scale(scale, scale);
    document.drawContents(&painter, QRectF(QPointF(0, 0), area / scale));
    return painter.end();
}
