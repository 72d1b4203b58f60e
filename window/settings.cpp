#include "window/settings.h"

#include <QWidget>

namespace window {

TSettings::TSettings(QWidget& window, engine::TOrreryCalc& calc, std::filesystem::path settingsPath)
    : SettingsPath(std::move(settingsPath)), m_window(window), m_calc(calc)
{
}

SettingsReadResult TSettings::LoadSettings()
{
    WindowSettings stored;
    stored.left = m_window.x();
    stored.top = m_window.y();
    stored.sound = Sound;
    stored.stayOnTop = StayOnTop;
    stored.zoom = Zoom;
    stored.language = Language;
    const SettingsReadResult result = ReadSettings(SettingsPath, stored, m_calc);
    m_storedPosition = QPoint(stored.left, stored.top);
    if (PlacesOwnWindow()) m_window.move(ReachableNow(m_storedPosition, m_window.size()));
    Sound = stored.sound;
    Zoom = stored.zoom;
    Language = stored.language;
    return result;
}

QPoint TSettings::SavedPosition() const
{
    return PlacesOwnWindow() ? m_window.pos() : m_storedPosition;
}

void TSettings::SaveSettings()
{
    WindowSettings current;
    const QPoint at = SavedPosition();
    current.left = at.x();
    current.top = at.y();
    current.sound = Sound;
    current.stayOnTop = StayOnTop;
    current.zoom = Zoom;
    current.language = Language;
    WriteSettings(SettingsPath, current, m_calc);
}

} // namespace window
