// Build tool: lays out the user guide (HTML) with Qt's rich-text engine and writes it as PDF.
//   helppdf --fonts DIR --images DIR INPUT.html OUTPUT.pdf
// The fonts folder holds the Open Sans faces, which the PDF embeds; pictures the guide names
// (<img src="logo.png">) are taken from the images folder, their @2x files when present.

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

namespace {

void complain(const QString& text) { QTextStream(stderr) << "helppdf: " << text << "\n"; }

bool loadFonts(const QString& folder)
{
    for (const char* face :
        { "OpenSans-Regular.ttf", "OpenSans-Semibold.ttf", "OpenSans-Bold.ttf" }) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(face));
        if (QFontDatabase::addApplicationFont(path) < 0) {
            complain(QStringLiteral("cannot load the font ") + path);
            return false;
        }
    }
    return true;
}

// Hands the document every picture its HTML names; the sharper @2x file is preferred, the
// <img> width and height keep the printed size.
bool addPictures(QTextDocument& document, const QString& html, const QDir& images)
{
    static const QRegularExpression source(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]+)\""));
    for (auto match = source.globalMatch(html); match.hasNext();) {
        const QString name = match.next().captured(1);
        QString path = images.filePath(name);
        const QString sharper = path.left(path.lastIndexOf(QLatin1Char('.'))) + QLatin1String("@2x")
            + path.mid(path.lastIndexOf(QLatin1Char('.')));
        if (QFile::exists(sharper))
            path = sharper;
        const QImage picture(path);
        if (picture.isNull()) {
            complain(QStringLiteral("cannot read the picture ") + path);
            return false;
        }
        document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    }
    return true;
}

bool writePdf(QTextDocument& document, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        complain(QStringLiteral("cannot write ") + path);
        return false;
    }
    {
        QPdfWriter writer(&file);
        // No margins of the writer's own: the document keeps 2 cm on every side when it
        // paginates itself, and puts the page numbers into the bottom one.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setResolution(300);
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("Программатор Tarsvind CAN Телематика"));
        document.print(&writer);
    }
    if (!file.commit()) {
        complain(QStringLiteral("cannot write ") + path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString fonts;
    QString images;
    while (args.size() >= 2 && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--fonts"))
            fonts = value;
        else if (option == QLatin1String("--images"))
            images = value;
    }
    if (fonts.isEmpty() || images.isEmpty() || args.size() != 2) {
        complain(QStringLiteral("usage: helppdf --fonts DIR --images DIR INPUT.html OUTPUT.pdf"));
        return 2;
    }

    QFile input(args[0]);
    if (!input.open(QIODevice::ReadOnly)) {
        complain(QStringLiteral("cannot read ") + args[0]);
        return 1;
    }
    const QString html = QString::fromUtf8(input.readAll());
    if (!loadFonts(fonts))
        return 1;

    QTextDocument document;
    QFont text(QStringLiteral("Open Sans"));
    text.setPointSizeF(10);
    document.setDefaultFont(text);
    if (!addPictures(document, html, QDir(images)))
        return 1;
    document.setHtml(html);
    return writePdf(document, args[1]) ? 0 : 1;
}
