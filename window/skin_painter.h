// The skin: the picture of the calculator, painted in code from its layout at the window's size and
// the screen's device pixel ratio, so that it stays crisp at every size on every screen.
#pragma once

#include "settings/zoom_sizes.h"
#include "window/skin_layout.h"

#include <QByteArray>
#include <QImage>

#include <future>
#include <vector>

class QPainter;

namespace window {

// The case's outermost colour. A window that cannot be partly transparent shows it where the case's
// rounded edge blends into its corners, which its shape then cuts away in whole pixels.
inline const QColor CaseEdgeColor{96, 100, 108};

// Paints the whole skin at the zoom (percent of the design size) into an image of the zoomed size
// times the ratio in device pixels, carrying that ratio. Outside the rounded case it is transparent.
QImage PaintSkin(qreal devicePixelRatio, int zoom = settings::DesignZoom);

// Draws one text of the skin's layout with a painter set up in design pixels, as PaintSkin does.
void PaintSkinText(QPainter& p, const SkinText& text);

// The skin of one window: painted on first use and again whenever the size or the ratio changes.
// Once the first frame is out, the window system's copy of the window shows it, and the picture is
// kept only packed, in bands of rows, from which each later paint unpacks the rows it needs.
class TSkin
{
  public:
    // The size of the skin that Prepare and Image paint from now on. UI thread.
    void SetZoom(int zoom) { m_zoom = zoom; }
    int Zoom() const { return m_zoom; }
    // Starts painting the skin for the ratio on a thread of its own, so that it is ready when the
    // window's first frame asks for it; does nothing once a skin is painted, being painted or packed.
    // UI thread.
    void Prepare(qreal devicePixelRatio);
    // The part of the skin at the ratio and the current size that covers `device` (device
    // pixels of the whole picture), carrying the ratio: a view into the whole picture while that
    // is kept (waiting for a prepared one), else unpacked from the bands; a skin of another size
    // or ratio is painted here first. UI thread.
    QImage Part(qreal devicePixelRatio, const QRect& device);
    // From now on keeps the picture packed only. UI thread.
    void Pack();
    // The bytes the packed bands hold.
    qsizetype PackedBytes() const;

  private:
    struct Painted
    {
        QImage image;
        int zoom = 0;
    };
    // The whole picture in bands of BandRows rows, each compressed on its own.
    struct Packed
    {
        std::vector<QByteArray> bands;
        QSize size;
        qreal ratio = 0;
        int zoom = 0;
    };
    static constexpr int BandRows = 16;
    void PackPainted();

    Painted m_painted;
    std::future<Painted> m_prepared;
    Packed m_packed;
    bool m_packOnly = false;
    int m_zoom = settings::DesignZoom;
};

} // namespace window
