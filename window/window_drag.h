// Dragging the window by its bare skin. Where the application places its own window, the window
// follows the pointer; on Wayland, whose compositor places windows itself, the drag becomes the
// compositor's interactive move once the pointer has left the click's neighbourhood.
#pragma once

#include <QPoint>

class QWidget;

namespace window {

class TWindowDrag
{
  public:
    // `window` is the one that moves and must outlive the drag.
    explicit TWindowDrag(QWidget& window) : m_window(window) {}

    // The pointer's positions in the window and on the screen.
    void FormMouseDown(QPoint local, QPoint global);
    void FormMouseMove(QPoint local, QPoint global);
    void FormMouseUp();

    // Where the drag began in the window; (-1, -1) while no drag is under way.
    QPoint DragOrigin() const { return m_origin; }

  private:
    QWidget& m_window;
    QPoint m_origin{-1, -1};
    QPoint m_startGlobal;
    QPoint m_startPos;
    bool m_systemMove = false;
};

} // namespace window
