/*
 * Holds the calculator's menu commands as actions that exist from construction, so their shortcuts
 * work before the menu has been opened. The menu and its submenus are built around them at the
 * first request, by MakeMenu. Until then the captions, the accessible name, the language list and
 * the callback for the size submenu wait in members; the setters update those members and also
 * whatever is already built. Choices leave through the actions' triggered signals and the language
 * callback.
 */
#include "window/popup_menu.h"

#include "settings/zoom_sizes.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace window {

TPopupMenu::TPopupMenu(QWidget& window)
    : m_window(window), m_accessibleName(QStringLiteral("Orrery menu")),
      m_submenus{SubmenuTexts{QStringLiteral("Size"), QStringLiteral("Size")},
                 SubmenuTexts{QStringLiteral("Language"), QString()}}
{
    auto item = [&window](const char* name, const QString& caption) {
        // The window is the parent of each action and so deletes it; the menu only shows it.
        auto* action = new QAction(caption, &window);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    mnSound = item("mnSound", QStringLiteral("Sound"));
    mnShowOnDesktop = item("mnShowOnDesktop", QStringLiteral("Show On Desktop"));
    mnStayOnTop = item("mnStayOnTop", QStringLiteral("Stay On Top"));
    // An action group is exclusive by default, so checking one size unchecks the one before.
    auto* sizes = new QActionGroup(&window);
    for (std::size_t i = 0; i < settings::ZoomSizes.size(); ++i) {
        // Only %1 is a place marker, so the last percent sign stays: a size of 150 gives "150 %"
        // and the object name mnSize150.
        mnSizes[i] = new QAction(QStringLiteral("%1 %").arg(settings::ZoomSizes[i]), &window);
        mnSizes[i]->setObjectName(QStringLiteral("mnSize%1").arg(settings::ZoomSizes[i]));
        mnSizes[i]->setCheckable(true);
        sizes->addAction(mnSizes[i]);
    }
    mnSizes[0]->setChecked(true);
    Copy1 = item("Copy1", QStringLiteral("Copy"));
    Paste1 = item("Paste1", QStringLiteral("Paste"));
    About1 = item("About1", QStringLiteral("About"));
    Close1 = item("Close1", QStringLiteral("Close"));

    for (QAction* checkable : {mnSound, mnShowOnDesktop, mnStayOnTop})
        checkable->setCheckable(true);
    // Ctrl+Insert and Shift+Insert as on the calculator's home platform, Ctrl+C and Ctrl+V as the
    // desktop's usual keys for the same commands; the menu shows the first of each.
    Copy1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_C)});
    Paste1->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_V)});
    // Ctrl+plus, Ctrl+minus and Ctrl+0 as in the desktop's other programs; Ctrl+= is Ctrl+plus
    // without the Shift key that plus needs on many keyboards.
    mnSizes[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    mnZoomIn = item("mnZoomIn", QStringLiteral("Larger"));
    mnZoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    mnZoomOut = item("mnZoomOut", QStringLiteral("Smaller"));
    mnZoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    // The window carries these actions itself, since a shortcut needs a widget and the menu may
    // not exist yet. The loop must come after all five are made, because Shortcuts() reads the
    // members.
    for (QAction* shortcut : Shortcuts()) {
        shortcut->setShortcutContext(Qt::WindowShortcut);
        window.addAction(shortcut);
    }
    // No protocol lets a Wayland client keep itself above other windows.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        mnStayOnTop->setEnabled(false);
        mnStayOnTop->setToolTip(StayOnTopUnavailableHint());
    }
}

QString StayOnTopUnavailableHint()
{
    return QStringLiteral("Not available on Wayland");
}

// The menu and its submenus around the items, in the order they are shown.
void TPopupMenu::MakeMenu()
{
    // Every accessor comes through here, so later calls must not build a second menu or connect
    // the signals again.
    if (m_popup) return;
    m_popup = new QMenu(&m_window);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_popup->setAccessibleName(m_accessibleName);
    auto separator = [this](const char* name) {
        m_popup->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    auto submenu = [this](Submenu which, const char* name) {
        QMenu* menu = m_popup->addMenu(Caption(which));
        menu->setObjectName(QString::fromLatin1(name));
        ShowTexts(*menu, m_submenus[static_cast<std::size_t>(which)]);
        menu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
        return menu;
    };

    m_popup->addActions({mnSound, mnShowOnDesktop, mnStayOnTop});
    m_size = submenu(Submenu::Size, "mnSize");
    for (QAction* size : mnSizes)
        m_size->addAction(size);
    // A callback given before the menu was built is connected here; one given later is connected
    // by WhenSizesShow.
    if (m_sizesShow) QObject::connect(m_size, &QMenu::aboutToShow, &m_window, m_sizesShow);
    m_language = submenu(Submenu::Language, "mnLanguage");
    m_languageItems = new QActionGroup(m_language);
    // The callback is looked up at each choice, so it can be set or replaced after the menu is
    // built.
    QObject::connect(m_languageItems, &QActionGroup::triggered, &m_window, [this](QAction* item) {
        if (m_languageChosen) m_languageChosen(item->data().toString());
    });
    // Needs both the submenu and its group, which are made just above.
    MakeLanguageItems();
    separator("N1");
    m_popup->addActions({Copy1, Paste1});
    separator("N3");
    m_popup->addAction(About1);
    separator("N2");
    m_popup->addAction(Close1);
}

QMenu* TPopupMenu::PopupMenu1()
{
    MakeMenu();
    return m_popup;
}

QMenu* TPopupMenu::mnSize()
{
    MakeMenu();
    return m_size;
}

QMenu* TPopupMenu::mnLanguage()
{
    MakeMenu();
    return m_language;
}

// Null until MakeMenu has run; it does not build the menu, so a caption can change without
// creating one.
QMenu* TPopupMenu::SubmenuWidget(Submenu submenu) const
{
    return submenu == Submenu::Size ? m_size : m_language;
}

void TPopupMenu::ShowTexts(QMenu& submenu, const SubmenuTexts& texts)
{
    submenu.setTitle(texts.title);
    // A null name leaves the submenu's accessible name as it is.
    if (!texts.accessibleName.isNull()) submenu.setAccessibleName(texts.accessibleName);
}

void TPopupMenu::SetAccessibleName(const QString& name)
{
    m_accessibleName = name;
    if (m_popup) m_popup->setAccessibleName(name);
}

QString TPopupMenu::Caption(Submenu submenu) const
{
    return m_submenus[static_cast<std::size_t>(submenu)].title;
}

// The caption replaces both the title and the accessible name, and is kept for a menu built later.
void TPopupMenu::SetCaption(Submenu submenu, const QString& caption)
{
    SubmenuTexts& texts = m_submenus[static_cast<std::size_t>(submenu)];
    texts = {caption, caption};
    if (QMenu* shown = SubmenuWidget(submenu)) ShowTexts(*shown, texts);
}

// Replaces the whole list. With no menu yet, the items are only kept, and MakeMenu turns them into
// actions.
void TPopupMenu::OfferLanguages(std::vector<LanguageItem> items, const QString& current)
{
    m_languages = std::move(items);
    m_currentLanguage = current;
    if (m_language) MakeLanguageItems();
}

void TPopupMenu::MakeLanguageItems()
{
    // Deleting an action also takes it out of the submenu and the group. The loop runs over a copy
    // of the group's list, so the deletions do not disturb it.
    for (QAction* item : m_languageItems->actions())
        delete item;
    for (const LanguageItem& offered : m_languages) {
        QAction* item = m_language->addAction(offered.caption);
        // The handler in MakeMenu passes this value on, so the caption can be any text.
        item->setData(offered.language);
        item->setCheckable(true);
        item->setChecked(offered.language == m_currentLanguage);
        m_languageItems->addAction(item);
    }
}

void TPopupMenu::WhenLanguageChosen(std::function<void(const QString&)> chosen)
{
    m_languageChosen = std::move(chosen);
}

// Before the submenu exists, a later call replaces the kept function; afterwards, each call adds a
// connection beside the earlier ones.
void TPopupMenu::WhenSizesShow(std::function<void()> show)
{
    m_sizesShow = std::move(show);
    if (m_size) QObject::connect(m_size, &QMenu::aboutToShow, &m_window, m_sizesShow);
}

// Both the constructor and ShortcutKey go by this list; an action left out is neither added to the
// window nor matched there.
std::array<QAction*, 5> TPopupMenu::Shortcuts() const
{
    return {Copy1, Paste1, mnSizes[0], mnZoomIn, mnZoomOut};
}

// The first opening builds the menu. popup() returns at once, without waiting for a choice.
void TPopupMenu::PopupAt(QPoint global)
{
    PopupMenu1()->popup(global);
}

// Matches a key press against the shortcuts and runs the first that fits. The window's key handler
// asks here first and passes the key to the keypad only on false.
bool TPopupMenu::ShortcutKey(const QKeyEvent& event)
{
    // The keypad's plus and minus are the same keys here as the main keyboard's, and a plus typed
    // with Shift is still Ctrl+plus.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const auto key = static_cast<Qt::Key>(event.key());
    const QKeySequence pressed(QKeyCombination(modifiers, key));
    // Ctrl+Shift+plus is not in the list, but without Shift it becomes Ctrl+plus and matches
    // mnZoomIn. The other actions need the exact keys, so Ctrl+Shift+C does not copy.
    const QKeySequence unshifted(QKeyCombination(modifiers & ~Qt::ShiftModifier, key));
    for (QAction* action : Shortcuts()) {
        if (action->shortcuts().contains(pressed) ||
            (action == mnZoomIn && action->shortcuts().contains(unshifted))) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// A zoom that is not in the table leaves no size checked. Setting a mark emits no triggered
// signal, so this does not start another zoom.
void TPopupMenu::ShowZoom(int zoom)
{
    for (std::size_t i = 0; i < settings::ZoomSizes.size(); ++i)
        mnSizes[i]->setChecked(settings::ZoomSizes[i] == zoom);
}

// The limit itself is still offered: with 150 as the largest, a size of 150 stays enabled and 200
// is disabled. A later call with a higher limit enables it again.
void TPopupMenu::OfferZoomsUpTo(int largest)
{
    for (std::size_t i = 0; i < settings::ZoomSizes.size(); ++i)
        mnSizes[i]->setEnabled(settings::ZoomSizes[i] <= largest);
}

} // namespace window
