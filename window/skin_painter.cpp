#include "window/skin_painter.h"

#include "window/hot_spot_table.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace window {
namespace {

enum class KeyLook { Function, Number, Shift };

struct KeyColours
{
    QColor top, bottom, legend;
};

KeyColours ColoursOf(KeyLook look)
{
    switch (look) {
    case KeyLook::Number:
        return {{226, 226, 220}, {190, 190, 182}, {24, 24, 24}};
    case KeyLook::Shift:
        return {{246, 146, 52}, {214, 108, 16}, {40, 24, 8}};
    case KeyLook::Function:
        break;
    }
    return {{78, 82, 90}, {46, 48, 54}, {244, 244, 244}};
}

KeyLook LookOf(const HotSpotEntry& entry)
{
    if (entry.role == HotSpotRole::ShiftG) return KeyLook::Shift;
    const int tag = entry.tag;
    const bool digit = entry.role == HotSpotRole::Key && tag >= 0 && tag <= 9;
    const bool arithmetic = tag >= 100 && tag <= 103;
    if (digit || arithmetic || tag == 115 || tag == 116) return KeyLook::Number;
    return KeyLook::Function;
}

QFont Font(const char* family, qreal pixelSize, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Every text of the skin is in one face, so that painting it loads a single font file.
constexpr const char* SkinFamily = "DejaVu Sans Condensed";

// The largest pixel size up to maxSize at which text fits width, from one measurement: advances
// grow with the pixel size, and each size tried would cost a font engine of its own.
QFont FittedFont(const QString& text, int maxSize, qreal width)
{
    const qreal advance = QFontMetricsF(Font(SkinFamily, maxSize, true)).horizontalAdvance(text);
    const int fitted = advance <= width ? maxSize : static_cast<int>(std::floor(maxSize * width / advance));
    return Font(SkinFamily, std::max(7, fitted), true);
}

void PaintBody(QPainter& p)
{
    p.fillRect(QRect(QPoint(0, 0), SkinSize), Qt::black);
    QLinearGradient body(0, 0, 0, SkinSize.height());
    body.setColorAt(0, QColor(58, 61, 67));
    body.setColorAt(0.35, QColor(42, 44, 49));
    body.setColorAt(1, QColor(28, 29, 33));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(0, 0, SkinSize.width(), SkinSize.height()), 12, 12);
    // A thin bright rim along the top edge, as on a moulded case.
    p.setPen(QPen(QColor(96, 100, 108), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, SkinSize.width() - 1, SkinSize.height() - 1), 12, 12);
}

void PaintBrand(QPainter& p)
{
    p.setPen(QColor(214, 214, 208));
    QFont brand = Font(SkinFamily, 14, true);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    p.setFont(brand);
    p.drawText(QRectF(20, 9, 140, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SEXTANT"));
    p.setPen(ShiftOrange);
    p.setFont(Font(SkinFamily, 9, true));
    p.drawText(QRectF(124, 9, 102, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("RPN SCIENTIFIC"));
}

void PaintDisplay(QPainter& p)
{
    // The bezel around the glass, then the flat display area itself.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(18, 19, 22));
    p.drawRoundedRect(QRectF(15, 35, 216, 69), 5, 5);
    p.setBrush(QColor(70, 74, 80));
    p.drawRoundedRect(QRectF(19, 40, 208, 59), 3, 3);
    p.fillRect(DisplayArea, DisplayColor);
}

void PaintKeyFace(QPainter& p, const QRect& r, KeyLook look)
{
    const KeyColours colours = ColoursOf(look);
    // The shadow below the key: the two rows the press picture pulls up into view.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(12, 12, 14));
    p.drawRoundedRect(QRectF(r.left(), r.top() + 2, r.width(), r.height()), 3, 3);
    QLinearGradient face(0, r.top(), 0, r.bottom() + 1);
    face.setColorAt(0, colours.top);
    face.setColorAt(1, colours.bottom);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(r), 3, 3);
    p.setPen(QPen(colours.top.lighter(125), 1));
    p.drawLine(QPointF(r.left() + 3, r.top() + 0.5), QPointF(r.right() - 2, r.top() + 0.5));
}

void PaintShiftArrow(QPainter& p, const QRect& r, const QColor& colour)
{
    // A bent arrow, the usual mark of a shift key: up and to the left from the lower right.
    const QPointF c = QRectF(r).center();
    QPainterPath path;
    path.moveTo(c.x() + 5, c.y() + 5);
    path.lineTo(c.x() + 5, c.y() - 1);
    path.lineTo(c.x() - 2, c.y() - 1);
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPainterPath head;
    head.moveTo(c.x() - 6, c.y() - 1);
    head.lineTo(c.x() - 1.5, c.y() - 4.5);
    head.lineTo(c.x() - 1.5, c.y() + 2.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

void PaintLegend(QPainter& p, const HotSpotEntry& entry, KeyLook look)
{
    const QRect& r = entry.rect;
    if (look == KeyLook::Shift) {
        PaintShiftArrow(p, r, ColoursOf(look).legend);
        return;
    }
    const QString text = QString::fromUtf8(entry.legend);
    const bool big = look == KeyLook::Number && text.size() == 1;
    p.setFont(FittedFont(text, big ? 15 : 11, r.width() - 4));
    p.setPen(ColoursOf(look).legend);
    p.drawText(QRectF(r.left(), r.top() - 1, r.width(), r.height()), Qt::AlignCenter, text);
}

// The shifted functions above a key: g in orange, f in blue; both share the width when both exist.
void PaintShiftLegends(QPainter& p, const HotSpotEntry& entry)
{
    const QString g = QString::fromUtf8(entry.gLegend);
    const QString f = QString::fromUtf8(entry.fLegend);
    if (g.isEmpty() && f.isEmpty()) return;
    const QRect& r = entry.rect;
    if (!g.isEmpty() && !f.isEmpty()) {
        // Two legends share a band barely wider than the key, so neighbouring pairs never meet.
        const QRectF band(r.left() - 4, r.top() - 11, r.width() + 8, 10);
        const QFont font = FittedFont(g + QStringLiteral("  ") + f, 9, band.width());
        p.setFont(font);
        p.setPen(ShiftOrange);
        p.drawText(band, Qt::AlignLeft | Qt::AlignBottom, g);
        p.setPen(FShiftBlue);
        p.drawText(band, Qt::AlignRight | Qt::AlignBottom, f);
        return;
    }
    const QRectF band(r.left() - 5, r.top() - 11, r.width() + 10, 10);
    const QString& text = g.isEmpty() ? f : g;
    p.setFont(FittedFont(text, 9, band.width()));
    p.setPen(g.isEmpty() ? FShiftBlue : ShiftOrange);
    p.drawText(band, Qt::AlignHCenter | Qt::AlignBottom, text);
}

void PaintKeys(QPainter& p)
{
    const QRect client(QPoint(0, 0), SkinSize);
    for (const HotSpotEntry& entry : HotSpotTable()) {
        if (!client.contains(entry.rect))
            continue; // the f control and the About spot lie outside the picture
        const KeyLook look = LookOf(entry);
        PaintKeyFace(p, entry.rect, look);
        PaintLegend(p, entry, look);
        PaintShiftLegends(p, entry);
    }
}

} // namespace

QImage PaintSkin(qreal devicePixelRatio)
{
    const QSize device(static_cast<int>(std::ceil(SkinSize.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(SkinSize.height() * devicePixelRatio)));
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PaintBody(p);
    PaintBrand(p);
    PaintDisplay(p);
    PaintKeys(p);
    return image;
}

void TSkin::Prepare(qreal devicePixelRatio)
{
    if (!m_prepared.valid() && m_image.isNull())
        m_prepared =
            std::async(std::launch::async, [devicePixelRatio] { return PaintSkin(devicePixelRatio); });
}

const QImage& TSkin::Image(qreal devicePixelRatio)
{
    if (m_prepared.valid()) m_image = m_prepared.get();
    if (m_image.isNull() || m_image.devicePixelRatio() != devicePixelRatio)
        m_image = PaintSkin(devicePixelRatio);
    return m_image;
}

} // namespace window
