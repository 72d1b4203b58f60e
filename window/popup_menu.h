// The window's pop-up menu PopupMenu1: its items in order with their captions, check marks and
// shortcuts. What an item does is wired by the window.
#pragma once

#include <array>

#include <QString>

class QAction;
class QKeyEvent;
class QMenu;
class QPoint;
class QWidget;

namespace window {

// The tool tip of "Stay On Top" where the window system offers no such thing.
QString StayOnTopUnavailableHint();

class TPopupMenu
{
  public:
    // The menu belongs to the window, so that it opens over every control on it; the clipboard's
    // shortcuts work while the window has the focus, the menu closed.
    explicit TPopupMenu(QWidget& window);

    // Opens the menu there without blocking.
    void PopupAt(QPoint global);

    // The window's shortcuts (the clipboard's and the sizes') normally arrive as shortcuts, before
    // the key event. A window that has the keyboard without being the active window (an X server
    // without a window manager hands the keyboard to the window under the pointer) gets them as
    // key events instead: true when the key was one of them, which has then been triggered.
    bool ShortcutKey(const QKeyEvent& event);

    // Puts the check mark on the item of the size (percent).
    void ShowZoom(int zoom);
    // Offers the sizes up to the largest (percent) and greys out the larger ones.
    void OfferZoomsUpTo(int largest);

    // Controls, named as the design names them.
    QMenu* PopupMenu1 = nullptr;
    QAction* mnSound = nullptr;
    QAction* mnShowOnDesktop = nullptr;
    QAction* mnStayOnTop = nullptr;
    QMenu* mnSize = nullptr;
    std::array<QAction*, 6> mnSizes{}; // 100 % to 300 %, in the order of ZoomSizes
    QMenu* mnLanguage = nullptr;       // English and the languages found, the one in use checked
    QAction* mnZoomIn = nullptr;       // not in the menu: Ctrl+plus and Ctrl+minus step the size
    QAction* mnZoomOut = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Close1 = nullptr;

  private:
    // The items with the window's shortcuts.
    std::array<QAction*, 5> Shortcuts() const;
};

} // namespace window
