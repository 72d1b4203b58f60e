/*
 * Carries clicks on the checkable menu items to the settings, the window's stay-on-top flag and
 * the desktop shortcut. Sound is read from its mark; the other two marks are set again from the
 * state that results.
 */
#include "window/menu_options.h"

#include "shell/desktop_shortcut.h"
#include "window/popup_menu.h"
#include "window/settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace window {
namespace {

// The check, the creation and the toggle all use this one name, so they refer to the same
// shortcut.
const QString ShortcutName = QStringLiteral("Orrery");
const QString ShortcutDescription = QStringLiteral("Orrery\r\nhttps://orrery.example.org");

void ApplyStayOnTop(QWidget& window, bool onTop)
{
    // On a window that exists, the window handle changes the state in place; QWidget's own flag
    // setter would hide the window.
    if (QWindow* handle = window.windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
    else
        window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

} // namespace

void SetStayOnTop(QWidget& window, TSettings& settings, bool value)
{
    // An unchanged value is not stored again, yet the flag below is applied either way.
    if (value != settings.Options().stayOnTop) {
        settings.Options().stayOnTop = value;
        settings.SaveSettingsInBackground();
    }
    ApplyStayOnTop(window, settings.Options().stayOnTop);
}

TMenuOptions::TMenuOptions(QWidget& window, TSettings& settings, TPopupMenu& menu)
    : m_window(window), m_settings(settings), m_menu(menu)
{
}

// Qt flips a checkable action's mark before it emits triggered, so the mark already holds the new
// choice.
void TMenuOptions::mnSoundClick()
{
    // The click's option changes at once; the settings file learns it at the next store.
    m_settings.Options().sound = m_menu.mnSound->isChecked();
}

void TMenuOptions::mnStayOnTopClick()
{
    // Negates the stored option, not the mark Qt has just flipped; the mark is then set from the
    // option.
    SetStayOnTop(!m_settings.Options().stayOnTop);
    m_menu.mnStayOnTop->setChecked(m_settings.Options().stayOnTop);
}

void TMenuOptions::SetStayOnTop(bool value)
{
    window::SetStayOnTop(m_window, m_settings, value);
}

void TMenuOptions::ShowStoredOptions()
{
    m_menu.mnSound->setChecked(m_settings.Options().sound);
    m_menu.mnStayOnTop->setChecked(m_settings.Options().stayOnTop);
}

void TMenuOptions::ShowDesktopShortcut()
{
    // setChecked emits no triggered signal, so refreshing the mark does not toggle the shortcut.
    m_menu.mnShowOnDesktop->setChecked(
        shell::DesktopShortcutExists(ShortcutName, shell::CSIDL_DESKTOPDIRECTORY));
}

void TMenuOptions::CreateDesktopShortcut()
{
    shell::CreateDesktopShortcutIfAbsent(QCoreApplication::applicationFilePath(), ShortcutName,
                                         ShortcutDescription, shell::CSIDL_DESKTOPDIRECTORY);
}

void TMenuOptions::mnShowOnDesktopClick()
{
    shell::ToggleDesktopShortcut(QCoreApplication::applicationFilePath(), ShortcutName, ShortcutDescription,
                                 shell::CSIDL_DESKTOPDIRECTORY);
    ShowDesktopShortcut();
}

} // namespace window
