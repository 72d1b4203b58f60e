#include "window/settings.h"

#include "settings/window_placement.h"
#include "window/settings_store.h"

#include <QWidget>

#include <atomic>
#include <cstdlib>

namespace window {
namespace {

// The settings that a call of exit() stores: Qt's X11 platform ends the program that way when the
// display goes away, without closing any window.
std::atomic<TSettings*> g_storedAtExit{nullptr};

} // namespace

TSettings::TSettings(QWidget& window, engine::TOrreryCalc& calc, std::string settingsPath)
    : SettingsPath(std::move(settingsPath)), m_window(window), m_calc(calc),
      m_store(std::make_unique<TSettingsStore>(SettingsPath))
{
    static const bool registered = std::atexit(&TSettings::StoreAtExit) == 0;
    (void)registered;
    g_storedAtExit = this;
}

TSettings::~TSettings()
{
    TSettings* self = this;
    g_storedAtExit.compare_exchange_strong(self, nullptr);
}

void TSettings::StoreAtExit()
{
    // Only what the program holds itself is read: the window's last known position, the options
    // and the engine; nothing asks the display, which may be gone.
    if (TSettings* settings = g_storedAtExit.exchange(nullptr)) settings->SaveSettings();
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
    if (result.unreadable) m_store->KeepUntouched(result.readError);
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

settings::WindowSettings TSettings::Current() const
{
    settings::WindowSettings current = m_values;
    const QPoint at = SavedPosition();
    current.left = at.x();
    current.top = at.y();
    return current;
}

void TSettings::SaveSettings()
{
    m_store->SaveNow(Current(), m_calc);
}

void TSettings::SaveSettingsInBackground()
{
    m_store->SaveLater(Current(), m_calc);
}

void TSettings::WaitForSaves()
{
    m_store->Wait();
}

} // namespace window
