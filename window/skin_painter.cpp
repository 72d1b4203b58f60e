#include "window/skin_painter.h"

#include "window/hot_spot_table.h"
#include "window/zoom.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>

namespace window {
namespace {

// The painter works in design pixels scaled to the zoom. Rectangles that must line up with the
// window's controls (the display area, the key caps) are snapped so that their edges fall on the
// same whole pixels as the controls' scaled geometry, which keeps their edges sharp at 125 %.
class Canvas
{
  public:
    Canvas(QPainter& painter, int zoom) : p(painter), m_zoom(zoom)
    {
        p.scale(ZoomFactor(zoom), ZoomFactor(zoom));
    }

    QRectF Snapped(const QRect& design) const
    {
        const QRectF scaled(ScaleRect(design, m_zoom));
        const qreal z = ZoomFactor(m_zoom);
        return QRectF(scaled.x() / z, scaled.y() / z, scaled.width() / z, scaled.height() / z);
    }

    QPainter& p;

  private:
    int m_zoom;
};

void PaintBody(Canvas& c)
{
    QPainter& p = c.p;
    const QRectF body(0, 0, SkinSize.width(), SkinSize.height());
    QLinearGradient face(0, 0, 0, SkinSize.height());
    face.setColorAt(0, QColor(58, 61, 67));
    face.setColorAt(0.35, QColor(42, 44, 49));
    face.setColorAt(1, QColor(28, 29, 33));
    p.setPen(Qt::NoPen);
    p.setBrush(CaseEdgeColor);
    p.drawRoundedRect(body, BodyRadius, BodyRadius);
    // The face inside a thin bright rim, as on a moulded case.
    p.setBrush(face);
    p.drawRoundedRect(body.adjusted(1, 1, -1, -1), BodyRadius - 1, BodyRadius - 1);
}

void PaintBrand(Canvas& c)
{
    QPainter& p = c.p;
    p.setPen(QColor(214, 214, 208));
    QFont brand = SkinFont(14, true);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    p.setFont(brand);
    p.drawText(QRectF(20, 9, 140, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SEXTANT"));
    p.setPen(ShiftOrange);
    p.setFont(SkinFont(10, true));
    p.drawText(QRectF(124, 9, 102, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("RPN SCIENTIFIC"));
}

void PaintDisplay(Canvas& c)
{
    // The bezel around the glass, then the flat display area itself.
    QPainter& p = c.p;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(18, 19, 22));
    p.drawRoundedRect(QRectF(15, 35, 216, 69), 5, 5);
    p.setBrush(QColor(70, 74, 80));
    p.drawRoundedRect(QRectF(19, 40, 208, 59), 3, 3);
    p.fillRect(c.Snapped(DisplayArea), DisplayColor);
}

void PaintKeyFace(Canvas& c, const QRectF& r, KeyLook look)
{
    QPainter& p = c.p;
    const KeyColours colours = ColoursOf(look);
    if (look == KeyLook::Inert) {
        // Only an outline, level with the case: no face, no shadow, no light on its edge.
        p.setPen(QPen(colours.top, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        return;
    }
    // The shadow below the key: the two rows the press picture pulls up into view.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(12, 12, 14));
    p.drawRoundedRect(r.translated(0, 2), 3, 3);
    QLinearGradient face(0, r.top(), 0, r.bottom());
    face.setColorAt(0, colours.top);
    face.setColorAt(1, colours.bottom);
    p.setBrush(face);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(colours.top.lighter(125), 1));
    p.drawLine(QPointF(r.left() + 3, r.top() + 0.5), QPointF(r.right() - 3, r.top() + 0.5));
}

void PaintShiftArrow(Canvas& c, const QRectF& r, const QColor& colour)
{
    // A bent arrow, the usual mark of a shift key: up and to the left from the lower right.
    QPainter& p = c.p;
    const QPointF m = r.center() - QPointF(0, 1);
    QPainterPath path;
    path.moveTo(m.x() + 5, m.y() + 5);
    path.lineTo(m.x() + 5, m.y() - 1);
    path.lineTo(m.x() - 2, m.y() - 1);
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPainterPath head;
    head.moveTo(m.x() - 6, m.y() - 1);
    head.lineTo(m.x() - 1.5, m.y() - 4.5);
    head.lineTo(m.x() - 1.5, m.y() + 2.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

void PaintKeys(Canvas& c)
{
    for (const HotSpotEntry& entry : HotSpotTable()) {
        if (entry.cell.row < 0) continue; // the f control and the About spot lie outside the picture
        const KeyLook look = LookOf(entry);
        const QRectF cap = c.Snapped(CapRect(entry.cell));
        PaintKeyFace(c, cap, look);
        if (look == KeyLook::Shift) PaintShiftArrow(c, cap, ColoursOf(look).legend);
    }
    for (const SkinText& text : KeyLegends())
        PaintSkinText(c.p, text);
}

} // namespace

void PaintSkinText(QPainter& p, const SkinText& text)
{
    p.setFont(text.font);
    p.setPen(text.colour);
    if (text.narrowing == 1) {
        p.drawText(text.box, text.alignment | Qt::TextDontClip, text.text);
        return;
    }
    // Laid out in a box as much wider as the glyphs are narrowed, then squeezed into the real one.
    p.save();
    p.translate(text.box.left(), 0);
    p.scale(text.narrowing, 1);
    const QRectF wide(0, text.box.top(), text.box.width() / text.narrowing, text.box.height());
    p.drawText(wide, text.alignment | Qt::TextDontClip, text.text);
    p.restore();
}

QImage PaintSkin(qreal devicePixelRatio, int zoom)
{
    const QSize logical = ScaleSize(SkinSize, zoom);
    QImage image(DevicePixels(logical, devicePixelRatio), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Canvas canvas(p, zoom);
    PaintBody(canvas);
    PaintBrand(canvas);
    PaintDisplay(canvas);
    PaintKeys(canvas);
    return image;
}

void TSkin::Prepare(qreal devicePixelRatio)
{
    if (m_packOnly || m_prepared.valid() || !m_painted.image.isNull()) return;
    m_prepared = std::async(std::launch::async, [devicePixelRatio, zoom = m_zoom] {
        return Painted{PaintSkin(devicePixelRatio, zoom), zoom};
    });
}

QImage TSkin::Part(qreal devicePixelRatio, const QRect& device)
{
    if (m_prepared.valid()) m_painted = m_prepared.get();
    const bool packed = m_packOnly && m_packed.ratio == devicePixelRatio && m_packed.zoom == m_zoom;
    if (!packed && (m_painted.image.isNull() || m_painted.image.devicePixelRatio() != devicePixelRatio ||
                    m_painted.zoom != m_zoom))
        m_painted = {PaintSkin(devicePixelRatio, m_zoom), m_zoom};
    if (!packed) {
        const QImage& whole = m_painted.image;
        const QRect inside = device & whole.rect();
        if (!m_packOnly) {
            // A view into the kept picture: no copy.
            QImage view(whole.constScanLine(inside.y()) + inside.x() * 4, inside.width(), inside.height(),
                        whole.bytesPerLine(), whole.format());
            view.setDevicePixelRatio(devicePixelRatio);
            return view;
        }
        QImage part = whole.copy(inside);
        part.setDevicePixelRatio(devicePixelRatio);
        PackPainted();
        return part;
    }
    const QRect inside = device & QRect(QPoint(0, 0), m_packed.size);
    QImage part(inside.size(), QImage::Format_ARGB32_Premultiplied);
    part.setDevicePixelRatio(devicePixelRatio);
    const qsizetype rowBytes = qsizetype(m_packed.size.width()) * 4;
    for (int band = inside.top() / BandRows; band <= inside.bottom() / BandRows; ++band) {
        const QByteArray rows = qUncompress(m_packed.bands[band]);
        const int first = band * BandRows;
        for (int y = std::max(first, inside.top()); y <= std::min(first + BandRows - 1, inside.bottom()); ++y)
            std::memcpy(part.scanLine(y - inside.top()),
                        rows.constData() + (y - first) * rowBytes + inside.left() * 4,
                        std::size_t(inside.width()) * 4);
    }
    return part;
}

void TSkin::Pack()
{
    if (m_prepared.valid()) m_painted = m_prepared.get();
    m_packOnly = true;
    if (!m_painted.image.isNull()) PackPainted();
}

qsizetype TSkin::PackedBytes() const
{
    qsizetype bytes = 0;
    for (const QByteArray& band : m_packed.bands)
        bytes += band.capacity();
    return bytes;
}

void TSkin::PackPainted()
{
    const QImage& whole = m_painted.image;
    const qsizetype rowBytes = qsizetype(whole.width()) * 4;
    m_packed = {{}, whole.size(), whole.devicePixelRatio(), m_painted.zoom};
    QByteArray rows;
    for (int first = 0; first < whole.height(); first += BandRows) {
        rows.clear();
        for (int y = first; y < std::min(first + BandRows, whole.height()); ++y)
            rows.append(reinterpret_cast<const char*>(whole.constScanLine(y)), rowBytes);
        m_packed.bands.push_back(qCompress(rows, 1));
        m_packed.bands.back().squeeze(); // the compressor leaves room for the worst case
    }
    m_painted = {};
}

} // namespace window
