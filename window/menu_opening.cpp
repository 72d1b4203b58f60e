#include "window/menu_opening.h"

#include "window/popup_menu.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace window {

TMenuOpening::TMenuOpening(QWidget& window, TPopupMenu& menu) : m_window(window), m_menu(menu)
{
    window.installEventFilter(this);
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != menu.Made()) child->installEventFilter(this);
}

bool TMenuOpening::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QPoint at = mouse->globalPosition().toPoint();
            if (watched == &m_window) {
                m_menu.PopupAt(at);
            } else {
                // After the control's own release, which leaves the key alone.
                QTimer::singleShot(0, this, [this, at] { m_menu.PopupAt(at); });
            }
        }
    } else if (event->type() == QEvent::ContextMenu && watched == &m_window) {
        // A mouse's request comes with the press; the pop-up waits for the release (above), so
        // that the key under the pointer still gets its release. The keyboard's menu key opens it
        // here.
        auto* request = static_cast<QContextMenuEvent*>(event);
        request->accept();
        if (request->reason() != QContextMenuEvent::Mouse)
            m_menu.PopupAt(m_window.mapToGlobal(QPoint(m_window.width() / 2, m_window.height() / 3)));
        return true;
    }
    return false;
}

} // namespace window
