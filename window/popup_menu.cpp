#include "window/popup_menu.h"

#include "settings/zoom_sizes.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace window {

TPopupMenu::TPopupMenu(QWidget& window)
{
    PopupMenu1 = new QMenu(&window);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setAccessibleName(QStringLiteral("Orrery menu"));
    auto item = [this](const char* name, const QString& caption) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    auto separator = [this](const char* name) {
        PopupMenu1->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    mnSound = item("mnSound", QStringLiteral("Sound"));
    mnShowOnDesktop = item("mnShowOnDesktop", QStringLiteral("Show On Desktop"));
    mnStayOnTop = item("mnStayOnTop", QStringLiteral("Stay On Top"));
    mnSize = PopupMenu1->addMenu(QStringLiteral("Size"));
    mnSize->setObjectName(QStringLiteral("mnSize"));
    mnSize->setAccessibleName(mnSize->title());
    mnSize->menuAction()->setObjectName(QStringLiteral("mnSizeMenu"));
    auto* sizes = new QActionGroup(mnSize);
    for (std::size_t i = 0; i < settings::ZoomSizes.size(); ++i) {
        mnSizes[i] = mnSize->addAction(QStringLiteral("%1 %").arg(settings::ZoomSizes[i]));
        mnSizes[i]->setObjectName(QStringLiteral("mnSize%1").arg(settings::ZoomSizes[i]));
        mnSizes[i]->setCheckable(true);
        sizes->addAction(mnSizes[i]);
    }
    mnSizes[0]->setChecked(true);
    // Filled with the languages found once the window knows its language folder.
    mnLanguage = PopupMenu1->addMenu(QStringLiteral("Language"));
    mnLanguage->setObjectName(QStringLiteral("mnLanguage"));
    mnLanguage->menuAction()->setObjectName(QStringLiteral("mnLanguageMenu"));
    separator("N1");
    Copy1 = item("Copy1", QStringLiteral("Copy"));
    Paste1 = item("Paste1", QStringLiteral("Paste"));
    separator("N3");
    About1 = item("About1", QStringLiteral("About"));
    separator("N2");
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
    mnZoomIn = new QAction(QStringLiteral("Larger"), PopupMenu1);
    mnZoomIn->setObjectName(QStringLiteral("mnZoomIn"));
    mnZoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    mnZoomOut = new QAction(QStringLiteral("Smaller"), PopupMenu1);
    mnZoomOut->setObjectName(QStringLiteral("mnZoomOut"));
    mnZoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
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

std::array<QAction*, 5> TPopupMenu::Shortcuts() const
{
    return {Copy1, Paste1, mnSizes[0], mnZoomIn, mnZoomOut};
}

void TPopupMenu::PopupAt(QPoint global)
{
    PopupMenu1->popup(global);
}

bool TPopupMenu::ShortcutKey(const QKeyEvent& event)
{
    // The keypad's plus and minus are the same keys here as the main keyboard's, and a plus typed
    // with Shift is still Ctrl+plus.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const auto key = static_cast<Qt::Key>(event.key());
    const QKeySequence pressed(QKeyCombination(modifiers, key));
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

void TPopupMenu::ShowZoom(int zoom)
{
    for (std::size_t i = 0; i < settings::ZoomSizes.size(); ++i)
        mnSizes[i]->setChecked(settings::ZoomSizes[i] == zoom);
}

void TPopupMenu::OfferZoomsUpTo(int largest)
{
    for (std::size_t i = 0; i < settings::ZoomSizes.size(); ++i)
        mnSizes[i]->setEnabled(settings::ZoomSizes[i] <= largest);
}

} // namespace window
