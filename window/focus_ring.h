// How a key or a soft-menu label that has the keyboard focus shows it, and how the f shift key looks.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <array>

class QPainter;
class QRect;

namespace window {

// A ring just inside `area`, wide enough to see at every size (percent) and in a colour that stands
// out from the dark case, the light caps and the green display alike.
void PaintFocusRing(QPainter& painter, const QRect& area, int zoom);

// The f shift key on the display: a small blue cap with a white "f", a pixel lower while pressed.
void PaintFShiftKey(QPainter& painter, const QRect& area, bool pressed);

// The f shift key as PaintFShiftKey paints it, pixel for pixel, with its letter kept as the few
// device pixels it changes on the cap. The letter's bold face serves nothing else on the window, so
// it is loaded on a thread of its own that ends once those pixels are drawn, and its font engine,
// its glyphs and its file go with that thread rather than staying for the life of the program.
class TFShiftKeyPicture
{
  public:
    // Paints the key into `area` of the painter; true when the letter came from its kept pixels.
    // A size, a ratio or a state not seen before draws them first. Where the painter's pixels do
    // not fall on whole device pixels, or the letter reaches past the cap's solid face, it paints
    // as PaintFShiftKey does.
    bool Paint(QPainter& painter, const QRect& area, bool pressed);

  private:
    struct Letter
    {
        QSize size; // of the area, in logical pixels
        qreal ratio = 0;
        QImage pixels; // the cap with its letter, over the box the letter changes; null: paint live
        QPoint at;     // where that box lies in the area, in device pixels
    };
    // The key in the state at the size and ratio, and what its letter changes there.
    static Letter Draw(QSize size, qreal ratio, bool pressed);
    std::array<Letter, 2> m_letters; // released, pressed
};

} // namespace window
