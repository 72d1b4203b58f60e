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
    return settings::ReadSettings(SettingsPath, m_values, m_calc);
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
