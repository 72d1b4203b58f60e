// The window's settings: the one copy of the options it keeps (Sound, StayOnTop, Zoom and the
// stored position), where its settings file lives, and the loading and saving of that file with the
// window's position and the engine's state.
#pragma once

#include "engine/orrery_calc.h"
#include "settings/settings_file.h"

#include <QPoint>

#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace window {

class TSettingsStore;

class TSettings
{
  public:
    // The window's position is read and stored; `window` and `calc` must outlive the settings.
    TSettings(QWidget& window, engine::TOrreryCalc& calc, std::string settingsPath);
    // Finishes every save asked for.
    ~TSettings();

    // Reads the file into the engine and the options. Applying them (the size, the angle
    // annunciator, the check marks, stay on top) is the caller's, the rest only when the result is
    // complete.
    settings::SettingsReadResult LoadSettings();
    // Puts the window, at the size it has, at the stored position, or as near to it as can be
    // reached, when the window system lets it choose.
    void PlaceWindow();
    // Writes the window's position, the options and the engine's state, before it returns. A file
    // that could not be read at start-up is left as it is.
    void SaveSettings();
    // The same state, taken now and written on the settings' own thread, so that the keys answer
    // while a large file is written.
    void SaveSettingsInBackground();
    // Returns once every save asked for so far is written.
    void WaitForSaves();

    // The options as the window's parts read and change them (Sound, StayOnTop, Zoom); the file
    // learns them at the next store.
    settings::WindowSettings& Options() { return m_values; }
    const settings::WindowSettings& Options() const { return m_values; }

    // The size the file held, as LoadSettings read it; none when it held no Zoom key (or the
    // reading ended before it).
    std::optional<int> StoredZoom;

    const std::string SettingsPath;

  private:
    QPoint SavedPosition() const;
    settings::WindowSettings Current() const;
    static void StoreAtExit();

    QWidget& m_window;
    engine::TOrreryCalc& m_calc;
    // The options, and the stored position that is kept where the window cannot read its own.
    settings::WindowSettings m_values;
    std::unique_ptr<TSettingsStore> m_store;
};

} // namespace window
