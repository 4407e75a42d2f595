// Build tool: draws the program's pictures into a folder.
//   artwork --fonts DIR --out DIR NAME...
// A screen picture NAME gives NAME.png and NAME@2x.png; "appicon.ico" gives the multi-size
// application icon and "appicon.png" its 256-pixel picture.

#include "artwork.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

namespace {

bool loadFonts(const QString& folder)
{
    for (const char* face :
        { "OpenSans-Regular.ttf", "OpenSans-Semibold.ttf", "OpenSans-Bold.ttf" }) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(face));
        if (QFontDatabase::addApplicationFont(path) < 0) {
            QTextStream(stderr) << "artwork: cannot load the font " << path << "\n";
            return false;
        }
    }
    return true;
}

// PNG is written here rather than by QImage::save: libpng filters each row adaptively, and
// undoing those filters cost the program measurable time at every start. Unfiltered rows decode
// to the same pixels for a slightly larger file.

quint32 crc32Of(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    QByteArray body(type, 4);
    body += data;
    QDataStream out(&png, QIODevice::Append);
    out << quint32(data.size());
    out.writeRawData(body.constData(), int(body.size()));
    out << crc32Of(body);
}

QByteArray pngBytes(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    QByteArray header;
    {
        QDataStream out(&header, QIODevice::WriteOnly);
        out << quint32(image.width()) << quint32(image.height()) << quint8(8) << quint8(6)
            << quint8(0) << quint8(0) << quint8(0);
    }
    QByteArray raw;
    raw.reserve((image.width() * 4 + 1) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        raw.append(char(0));
        raw.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", qCompress(raw, 9).mid(4));
    appendChunk(png, "IEND", QByteArray());
    return png;
}

bool savePicture(const QImage& image, const QString& path)
{
    QFile file(path);
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || file.write(pngBytes(image)) < 0) {
        QTextStream(stderr) << "artwork: cannot write " << path << "\n";
        return false;
    }
    return true;
}

// An ICO file whose entries hold PNG data, one entry per size, each drawn for its size.
bool saveIcon(const QString& path)
{
    const QList<int> sizes { 16, 24, 32, 48, 64, 128, 256 };
    QList<QByteArray> images;
    for (int pixels : sizes) {
        images.append(pngBytes(Artwork::renderAppIcon(pixels)));
    }

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(sizes.size());
    quint32 offset = 6 + 16 * quint32(sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const quint8 side = sizes[i] >= 256 ? 0 : quint8(sizes[i]); // 0 stands for 256
        out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(images[i].size()) << offset;
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images) {
        out.writeRawData(image.constData(), int(image.size()));
    }

    QFile target(path);
    if (!target.open(QIODevice::WriteOnly) || target.write(file) != file.size()) {
        QTextStream(stderr) << "artwork: cannot write " << path << "\n";
        return false;
    }
    return true;
}

bool produce(const QString& name, const QDir& out)
{
    if (name == QLatin1String("appicon.ico"))
        return saveIcon(out.filePath(name));
    if (name == QLatin1String("appicon.png"))
        return savePicture(Artwork::renderAppIcon(256), out.filePath(name));
    // "appicon-48.png" and the like: the icon drawn at one size, for the desktop's icon theme.
    static const QRegularExpression sized(QStringLiteral("^appicon-(\\d{2,3})\\.png$"));
    if (const QRegularExpressionMatch match = sized.match(name); match.hasMatch())
        return savePicture(Artwork::renderAppIcon(match.captured(1).toInt()), out.filePath(name));
    if (!Artwork::size(name).isValid()) {
        QTextStream(stderr) << "artwork: no picture is named " << name << "\n";
        return false;
    }
    return savePicture(Artwork::render(name, 1), out.filePath(name + QLatin1String(".png")))
        && savePicture(Artwork::render(name, 2), out.filePath(name + QLatin1String("@2x.png")));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString fonts;
    QString outFolder;
    while (args.size() >= 2 && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--fonts"))
            fonts = value;
        else if (option == QLatin1String("--out"))
            outFolder = value;
    }
    if (fonts.isEmpty() || outFolder.isEmpty() || args.isEmpty()) {
        QTextStream(stderr) << "usage: artwork --fonts DIR --out DIR NAME...\n";
        return 2;
    }
    if (!loadFonts(fonts) || !QDir().mkpath(outFolder))
        return 1;
    const QDir out(outFolder);
    for (const QString& name : args) {
        if (!produce(name, out))
            return 1;
    }
    return 0;
}
