#include "window/window_drag.h"

#include "settings/window_placement.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace window {

void TWindowDrag::FormMouseDown(QPoint local, QPoint global)
{
    m_origin = local;
    m_startGlobal = global;
    m_startPos = m_window.pos();
    m_systemMove = false;
}

void TWindowDrag::FormMouseMove(QPoint, QPoint global)
{
    if (m_origin.x() == -1 || m_systemMove) return;
    const QPoint delta = global - m_startGlobal;
    if (delta.isNull()) return;
    if (!settings::PlacesOwnWindow()) {
        if (delta.manhattanLength() >= QGuiApplication::styleHints()->startDragDistance() &&
            m_window.windowHandle())
            m_systemMove = m_window.windowHandle()->startSystemMove();
        return;
    }
    // The window follows the pointer exactly, measured on the screen so that a move that has not
    // yet reached the window system does not skew the next one.
    m_window.move(m_startPos + delta);
}

void TWindowDrag::FormMouseUp()
{
    m_origin = QPoint(-1, -1);
    m_systemMove = false;
}

} // namespace window
