// TOrreryMain's pop-up menu: its items in order, their check marks and shortcuts, and the
// stay-on-top option.
#include "window/orrery_main.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QWindow>

namespace window {

void TOrreryMain::CreateMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name, const QString& caption, void (TOrreryMain::*handler)()) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
        return action;
    };
    auto separator = [this](const char* name) {
        PopupMenu1->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    mnSound = item("mnSound", QStringLiteral("Sound"), &TOrreryMain::mnSoundClick);
    mnShowOnDesktop =
        item("mnShowOnDesktop", QStringLiteral("Show On Desktop"), &TOrreryMain::mnShowOnDesktopClick);
    mnStayOnTop = item("mnStayOnTop", QStringLiteral("Stay On Top"), &TOrreryMain::mnStayOnTopClick);
    separator("N1");
    Copy1 = item("Copy1", QStringLiteral("Copy"), &TOrreryMain::Copy1Click);
    Paste1 = item("Paste1", QStringLiteral("Paste"), &TOrreryMain::Paste1Click);
    separator("N3");
    About1 = item("About1", QStringLiteral("About"), &TOrreryMain::About1Click);
    separator("N2");
    Close1 = PopupMenu1->addAction(QStringLiteral("Close"));
    Close1->setObjectName(QStringLiteral("Close1"));
    connect(Close1, &QAction::triggered, this, [this] { Guarded([this] { imCloseClick(Close1); }); });

    for (QAction* checkable : {mnSound, mnShowOnDesktop, mnStayOnTop})
        checkable->setCheckable(true);
    // Ctrl+Insert and Shift+Insert as on the calculator's home platform, Ctrl+C and Ctrl+V as the
    // desktop's usual keys for the same commands; the menu shows the first of each.
    Copy1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_C)});
    Paste1->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_V)});
    for (QAction* shortcut : {Copy1, Paste1}) {
        shortcut->setShortcutContext(Qt::WindowShortcut);
        addAction(shortcut); // the shortcuts work while the window has the focus, menu closed
    }
    // No protocol lets a Wayland client keep itself above other windows.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        mnStayOnTop->setEnabled(false);
        mnStayOnTop->setToolTip(QStringLiteral("Not available on Wayland"));
    }
}

void TOrreryMain::PopupAt(QPoint global)
{
    PopupMenu1->popup(global);
}

void TOrreryMain::mnSoundClick()
{
    // The click's option changes at once; the settings file learns it at the next store.
    Sound = mnSound->isChecked();
}

void TOrreryMain::mnStayOnTopClick()
{
    SetStayOnTop(!StayOnTop);
    mnStayOnTop->setChecked(StayOnTop);
}

void TOrreryMain::SetStayOnTop(bool value)
{
    if (value != StayOnTop) {
        StayOnTop = value;
        SaveSettings();
    }
    ApplyStayOnTop();
}

void TOrreryMain::ApplyStayOnTop()
{
    // On a window that exists, the window handle changes the state in place; QWidget's own flag
    // setter would hide the window.
    if (QWindow* handle = windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, StayOnTop);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop);
}

void TOrreryMain::About1Click()
{
    ShowAboutBox();
}

} // namespace window
