// The pop-up menu's options: Sound, Show On Desktop and Stay On Top, each with its check mark. Sound
// and Stay On Top are kept in the settings; Show On Desktop is the desktop shortcut itself.
#pragma once

class QWidget;

namespace window {

class TPopupMenu;
class TSettings;

// Keeps the window above others or not, storing the settings when the option changes; the menu's
// check mark is the options' step. A window not yet shown takes the state with its creation.
void SetStayOnTop(QWidget& window, TSettings& settings, bool value);

class TMenuOptions
{
  public:
    // The parts must outlive the options.
    TMenuOptions(QWidget& window, TSettings& settings, TPopupMenu& menu);

    void mnSoundClick();
    void mnShowOnDesktopClick();
    void mnStayOnTopClick();
    // Keeps the window above others or not, storing the settings when the option changes.
    void SetStayOnTop(bool value);

    // The check marks of Sound and Stay On Top as the settings hold them.
    void ShowStoredOptions();
    // The desktop shortcut's check mark as the desktop holds it.
    void ShowDesktopShortcut();
    // A new installation gets its desktop shortcut once; a file of that name already on the
    // desktop may be the user's own and is kept. Throws when the shortcut cannot be made.
    void CreateDesktopShortcut();

  private:
    QWidget& m_window;
    TSettings& m_settings;
    TPopupMenu& m_menu;
};

} // namespace window
