// Build-time tool: renders the icon's vector source to square PNGs for the hicolor theme.
// Usage: orrery_icon_render <source.svg> <output folder> <icon name> <size>...
// Writes <output folder>/<size>x<size>/apps/<icon name>.png for every size.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool renderOne(QSvgRenderer& renderer, int size, const QString& path)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    return image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
}

} // namespace

int main(int argc, char* argv[])
{
    // No application object: the SVG holds no text, and a raster image needs no display.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() < 5) {
        std::fprintf(stderr,
                     "usage: orrery_icon_render <source.svg> <output folder> <icon name> <size>...\n");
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
        const QString path = outDir.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(args.at(3)));
        if (!renderOne(renderer, size, path)) {
            std::fprintf(stderr, "orrery_icon_render: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
