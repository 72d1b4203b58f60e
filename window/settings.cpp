#include "window/settings.h"

#include "settings/window_placement.h"

#include <QWidget>

namespace window {

TSettings::TSettings(QWidget& window, engine::TOrreryCalc& calc, std::filesystem::path settingsPath)
    : SettingsPath(std::move(settingsPath)), m_window(window), m_calc(calc)
{
}

settings::SettingsReadResult TSettings::LoadSettings()
{
    m_values.left = m_window.x();
    m_values.top = m_window.y();
    // No offered size is 0: a size that the reading leaves at 0 was not in the file.
    constexpr int NoZoom = 0;
    const int current = m_values.zoom;
    m_values.zoom = NoZoom;
    const settings::SettingsReadResult result = settings::ReadSettings(SettingsPath, m_values, m_calc);
    StoredZoom = m_values.zoom == NoZoom ? std::nullopt : std::optional<int>(m_values.zoom);
    m_values.zoom = StoredZoom.value_or(current);
    return result;
}

void TSettings::PlaceWindow()
{
    if (settings::PlacesOwnWindow())
        m_window.move(settings::ReachableNow(QPoint(m_values.left, m_values.top), m_window.size()));
}

QPoint TSettings::SavedPosition() const
{
    return settings::PlacesOwnWindow() ? m_window.pos() : QPoint(m_values.left, m_values.top);
}

void TSettings::SaveSettings()
{
    settings::WindowSettings current = m_values;
    const QPoint at = SavedPosition();
    current.left = at.x();
    current.top = at.y();
    settings::WriteSettings(SettingsPath, current, m_calc);
}

} // namespace window
