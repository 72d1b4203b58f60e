// The skin: the picture of the calculator, painted in code from the hot-spot table at the screen's
// device pixel ratio, so it stays crisp at 1, 1.5, 2 and 3.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <future>

namespace window {

inline constexpr QSize SkinSize{244, 415};           // the window's client area, logical pixels
inline constexpr QRect DisplayArea{23, 44, 200, 51}; // (23, 44) to (223, 95)
inline const QColor DisplayColor{107, 131, 107};     // the flat display area
inline const QColor ShiftOrange{240, 130, 30};       // the shift key and the g legends
inline const QColor FShiftBlue{100, 176, 235};       // the f legends

// Paints the whole skin into an image of SkinSize * dpr device pixels carrying that ratio.
QImage PaintSkin(qreal devicePixelRatio);

// The skin of one window: painted on first use and again whenever the ratio changes.
class TSkin
{
  public:
    // Starts painting the skin for the ratio on a thread of its own, so that it is ready when the
    // window's first frame asks for it; does nothing once a skin is painted or being painted.
    // UI thread.
    void Prepare(qreal devicePixelRatio);
    // The skin at the ratio; waits for a prepared one, paints it here otherwise. UI thread.
    const QImage& Image(qreal devicePixelRatio);

  private:
    QImage m_image;
    std::future<QImage> m_prepared;
};

} // namespace window
