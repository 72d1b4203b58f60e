// The skin: the picture of the calculator, painted in code from its layout at the window's size and
// the screen's device pixel ratio, so that it stays crisp at every size on every screen.
#pragma once

#include "settings/zoom_sizes.h"
#include "window/skin_layout.h"

#include <QImage>

#include <future>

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
class TSkin
{
  public:
    // The size of the skin that Prepare and Image paint from now on. UI thread.
    void SetZoom(int zoom) { m_zoom = zoom; }
    int Zoom() const { return m_zoom; }
    // Starts painting the skin for the ratio on a thread of its own, so that it is ready when the
    // window's first frame asks for it; does nothing once a skin is painted or being painted.
    // UI thread.
    void Prepare(qreal devicePixelRatio);
    // The skin at the ratio and the current size; waits for a prepared one, paints it here
    // otherwise. UI thread.
    const QImage& Image(qreal devicePixelRatio);

  private:
    struct Painted
    {
        QImage image;
        int zoom = 0;
    };
    Painted m_painted;
    std::future<Painted> m_prepared;
    int m_zoom = settings::DesignZoom;
};

} // namespace window
