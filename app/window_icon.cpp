#include "app/window_icon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <vector>

namespace app {
namespace {

struct IconFile
{
    QString path;
    QSize size;
};

// A picture of the window icon: "<n>.argb" holds n x n pixels, row after row, each a 32-bit word
// 0xAARRGGBB of straight alpha in this machine's byte order (QImage::Format_ARGB32). That is what
// Qt's X11 platform sends the window system, so a picture read here reaches it without a
// conversion, and a start never sets up the thread pool that Qt's conversions ask for. Raw pixels
// need no image decoder, and so no image format plugins, which a decoder's reader would look up
// and keep loaded. Null for a file of the wrong length.
QImage ReadPicture(const IconFile& file)
{
    QFile in(file.path);
    if (!in.open(QIODevice::ReadOnly)) return {};
    const int side = file.size.width();
    QImage image(side, side, QImage::Format_ARGB32);
    if (image.isNull()) return {};
    // The rows of a 32-bit picture follow one another without padding.
    const qint64 length = qint64(side) * side * 4;
    if (in.read(reinterpret_cast<char*>(image.bits()), length) != length || !in.atEnd()) return {};
    return image;
}

// The side of the square picture a file name promises ("48.argb"), or 0.
int SideOf(const QString& name)
{
    if (!name.endsWith(QLatin1String(".argb"))) return 0;
    bool isNumber = false;
    const int side = name.chopped(5).toInt(&isNumber);
    return isNumber && side >= 1 && side <= 1024 ? side : 0;
}

class TResourceIconEngine final : public QIconEngine
{
  public:
    explicit TResourceIconEngine(std::vector<IconFile> files) : m_files(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), picture);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const IconFile* file = bestFor(size);
        if (!file) return {};
        QSize actual = file->size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const IconFile* file = bestFor(size);
        if (!file) return {};
        QImage image = ReadPicture(*file);
        if (image.isNull()) return {};
        const QSize actual = actualSize(size, mode, state);
        QPixmap picture;
        if (image.size() == actual) {
            // Kept in its format: a pixmap would otherwise premultiply it, and the window
            // system's path would convert it back.
            picture = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
        } else {
            // A size in between (a scaled screen asks for them) is scaled from the premultiplied
            // bytes the picture was rendered as, which it gives back exactly, so that it looks as
            // it always has.
            picture =
                QPixmap::fromImage(image.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                                       .scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        // Disabled and selected take the style's look, as an icon built from pixmaps would; but
        // that icon also keeps every pixmap it hands out in the pixmap cache.
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            if (QStyle* style = QApplication::style())
                picture = style->generatedIconPixmap(mode, picture, &option);
        }
        return picture;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const IconFile& file : m_files)
            sizes.append(file.size);
        return sizes;
    }

    bool isNull() override { return m_files.empty(); }
    QString key() const override { return QStringLiteral("TResourceIconEngine"); }
    QIconEngine* clone() const override { return new TResourceIconEngine(m_files); }

  private:
    // The smallest picture that covers the size, else the largest there is (m_files is in
    // ascending order of area).
    const IconFile* bestFor(const QSize& size) const
    {
        if (m_files.empty()) return nullptr;
        for (const IconFile& file : m_files)
            if (file.size.width() >= size.width() && file.size.height() >= size.height()) return &file;
        return &m_files.back();
    }

    std::vector<IconFile> m_files;
};

} // namespace

QIcon ResourceIcon(const QString& folder)
{
    const QDir dir(folder);
    std::vector<IconFile> files;
    for (const QString& name : dir.entryList(QDir::Files))
        if (const int side = SideOf(name)) files.push_back({dir.filePath(name), QSize(side, side)});
    if (files.empty()) return {};
    std::sort(files.begin(), files.end(), [](const IconFile& a, const IconFile& b) {
        return qint64(a.size.width()) * a.size.height() < qint64(b.size.width()) * b.size.height();
    });
    return QIcon(new TResourceIconEngine(std::move(files)));
}

} // namespace app
