// The window's settings: the options it keeps, where its settings file lives, and the loading and
// saving of that file with the window's position and the engine's state.
#pragma once

#include "engine/orrery_calc.h"
#include "window/settings_file.h"
#include "window/window_placement.h"
#include "window/zoom_sizes.h"

#include <QPoint>

#include <filesystem>
#include <string>

class QWidget;

namespace window {

class TSettings
{
  public:
    // The window is placed and its position stored; `window` and `calc` must outlive the settings.
    TSettings(QWidget& window, engine::TOrreryCalc& calc, std::filesystem::path settingsPath);

    // Reads the file into the engine, Sound and Zoom, and puts the window at the stored position when
    // the window system lets it choose and the position can still be reached. Applying the rest
    // (the angle annunciator, the check marks, stay on top) is the caller's, when the result is
    // complete.
    SettingsReadResult LoadSettings();
    // Writes the window's position, the options and the engine's state.
    void SaveSettings();

    bool Sound = true;
    bool StayOnTop = true;
    int Zoom = DesignZoom; // the window's size in percent of the design size, one of ZoomSizes
    std::string Language;  // the chosen language's file name, empty while none was chosen
    const std::filesystem::path SettingsPath;

  private:
    QPoint SavedPosition() const;

    QWidget& m_window;
    engine::TOrreryCalc& m_calc;
    QPoint m_storedPosition = DesignPosition; // kept where the window cannot read its own position
};

} // namespace window
