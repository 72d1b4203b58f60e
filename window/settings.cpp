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
    // No offered size is 0: a Zoom key that the reading leaves at 0 was not there.
    constexpr int NoZoom = 0;
    stored.zoom = NoZoom;
    const SettingsReadResult result = ReadSettings(SettingsPath, stored, m_calc);
    m_storedPosition = QPoint(stored.left, stored.top);
    if (PlacesOwnWindow()) m_window.move(ReachableNow(m_storedPosition, m_window.size()));
    Sound = stored.sound;
    StoredZoom = stored.zoom == NoZoom ? std::nullopt : std::optional<int>(stored.zoom);
    Zoom = StoredZoom.value_or(Zoom);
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
    WriteSettings(SettingsPath, current, m_calc);
}

} // namespace window
