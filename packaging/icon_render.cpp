// Build-time tool: renders the icon's vector source to square PNGs for the hicolor theme, or to
// raw pixels for the window icon that the program carries.
// Usage: orrery_icon_render [--raw] <source.svg> <output folder> <icon name> <size>...
// Writes <output folder>/<size>x<size>/apps/<icon name>.png for every size; with --raw,
// <output folder>/<size>.argb instead: size x size pixels, row after row, each a 32-bit word
// 0xAARRGGBB of straight (not premultiplied) alpha in the byte order of the machine that builds it:
// QImage::Format_ARGB32, the pixels that Qt's X11 platform hands the window system as the window's
// icon, so that the program converts nothing on their way there.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

QImage renderOne(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    return image;
}

bool writeOne(const QImage& image, bool raw, const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    if (!raw) return image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
    // Qt's own conversions, in the steps the program's pictures took when they were stored
    // premultiplied (bytes red, green, blue, alpha), were made a pixmap (premultiplied 0xAARRGGBB)
    // and were handed to the window system (straight 0xAARRGGBB): the same bytes, converted here
    // once rather than at every start.
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .convertToFormat(QImage::Format_ARGB32);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const char*>(pixels.constScanLine(y));
        if (file.write(row, qint64(pixels.width()) * 4) != qint64(pixels.width()) * 4) return false;
    }
    return file.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    // No application object: the SVG holds no text, and a raster image needs no display.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool raw = args.size() > 1 && args.at(1) == QLatin1String("--raw");
    if (raw) args.removeAt(1);
    if (args.size() < 5) {
        std::fprintf(
            stderr, "usage: orrery_icon_render [--raw] <source.svg> <output folder> <icon name> <size>...\n");
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "orrery_icon_render: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QDir outDir(args.at(2));
    for (int i = 4; i < args.size(); ++i) {
        bool isNumber = false;
        const int size = args.at(i).toInt(&isNumber);
        if (!isNumber || size < 1 || size > 4096) {
            std::fprintf(stderr, "orrery_icon_render: bad size %s\n", qPrintable(args.at(i)));
            return 2;
        }
        const QString path =
            raw ? outDir.filePath(QStringLiteral("%1.argb").arg(size))
                : outDir.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(args.at(3)));
        if (!writeOne(renderOne(renderer, size), raw, path)) {
            std::fprintf(stderr, "orrery_icon_render: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
