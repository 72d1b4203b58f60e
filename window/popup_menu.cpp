#include "window/popup_menu.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace window {

TPopupMenu::TPopupMenu(QWidget& window)
{
    PopupMenu1 = new QMenu(&window);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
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
    for (QAction* shortcut : {Copy1, Paste1}) {
        shortcut->setShortcutContext(Qt::WindowShortcut);
        window.addAction(shortcut);
    }
    // No protocol lets a Wayland client keep itself above other windows.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        mnStayOnTop->setEnabled(false);
        mnStayOnTop->setToolTip(QStringLiteral("Not available on Wayland"));
    }
}

void TPopupMenu::PopupAt(QPoint global)
{
    PopupMenu1->popup(global);
}

bool TPopupMenu::ClipboardKey(const QKeyEvent& event)
{
    const QKeySequence pressed(event.keyCombination());
    for (QAction* action : {Copy1, Paste1}) {
        if (action->shortcuts().contains(pressed)) {
            action->trigger();
            return true;
        }
    }
    return false;
}

} // namespace window
