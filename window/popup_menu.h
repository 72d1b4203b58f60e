// The window's pop-up menu PopupMenu1: its items in order with their captions, check marks and
// shortcuts. What an item does is wired by the window.
//
// The items are actions of the window from the start, so that their shortcuts work and their check
// marks follow the options before the menu is ever opened; the menu and its submenus are widgets
// made when they are first needed (most runs never open the menu), and then show the items as
// they are at that moment.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include <QString>

class QAction;
class QActionGroup;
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
    // Runs each time the Size submenu is about to show, from its first opening on.
    void WhenSizesShow(std::function<void()> show);

    // The menu and its submenus, named as the design names them; the first call makes them.
    QMenu* PopupMenu1();
    QMenu* mnSize();
    QMenu* mnLanguage(); // English and the languages found, the one in use checked
    // The menu once made; null before.
    QMenu* Made() const { return m_popup; }

    // The texts of the menu's widgets, kept until the menu is made and shown on it from then on:
    // the menu's accessible name, and a submenu's caption (its title, which is also its accessible
    // name once set).
    enum class Submenu { Size, Language };
    QString AccessibleName() const { return m_accessibleName; }
    void SetAccessibleName(const QString& name);
    QString Caption(Submenu submenu) const;
    void SetCaption(Submenu submenu, const QString& caption);

    // The Language submenu's items in the order shown, each with its caption and its language,
    // and the one of `current` checked; kept until the menu is made, which makes them.
    struct LanguageItem
    {
        QString caption;
        QString language;
    };
    void OfferLanguages(std::vector<LanguageItem> items, const QString& current);
    // Runs with an item's language when the user chooses it.
    void WhenLanguageChosen(std::function<void(const QString&)> chosen);

    // Items, named as the design names them.
    QAction* mnSound = nullptr;
    QAction* mnShowOnDesktop = nullptr;
    QAction* mnStayOnTop = nullptr;
    std::array<QAction*, 6> mnSizes{}; // 100 % to 300 %, in the order of ZoomSizes
    QAction* mnZoomIn = nullptr;       // not in the menu: Ctrl+plus and Ctrl+minus step the size
    QAction* mnZoomOut = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Close1 = nullptr;

  private:
    struct SubmenuTexts
    {
        QString title;
        QString accessibleName; // null while none was given
    };
    // The items with the window's shortcuts.
    std::array<QAction*, 5> Shortcuts() const;
    void MakeMenu();
    // The Language submenu's items anew, as offered.
    void MakeLanguageItems();
    QMenu* SubmenuWidget(Submenu submenu) const;
    static void ShowTexts(QMenu& submenu, const SubmenuTexts& texts);

    QWidget& m_window;
    QMenu* m_popup = nullptr;
    QMenu* m_size = nullptr;
    QMenu* m_language = nullptr;
    QActionGroup* m_languageItems = nullptr; // the Language submenu's, made with it
    std::vector<LanguageItem> m_languages;
    QString m_currentLanguage;
    std::function<void(const QString&)> m_languageChosen;
    QString m_accessibleName;
    // In the order of Submenu. At the start the Size submenu is named as its title reads and the
    // Language submenu has no name until a language gives it its caption.
    std::array<SubmenuTexts, 2> m_submenus;
    std::function<void()> m_sizesShow;
};

} // namespace window
