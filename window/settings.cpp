#include "window/settings.h"

#include <QGuiApplication>
#include <QWidget>

namespace window {
namespace {

bool PlacesOwnWindow()
{
    // A Wayland compositor neither tells a client where its window is nor lets it choose.
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

} // namespace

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
    const SettingsReadResult result = ReadSettings(SettingsPath, stored, m_calc);
    m_storedPosition = QPoint(stored.left, stored.top);
    if (PlacesOwnWindow()) {
        const QList<ScreenArea> screens = CurrentScreens();
        m_window.move(screens.isEmpty() ? m_storedPosition
                                        : ReachablePosition(m_storedPosition, m_window.size(), screens,
                                                            PrimaryAvailableArea()));
    }
    Sound = stored.sound;
    Zoom = stored.zoom;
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
