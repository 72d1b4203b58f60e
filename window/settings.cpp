#include "window/settings.h"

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

TSettings::TSettings(QWidget& window, engine::TOrreryCalc& calc, std::filesystem::path settingsPath)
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

SettingsReadResult TSettings::LoadSettings()
{
    WindowSettings stored;
    stored.left = m_window.x();
    stored.top = m_window.y();
    stored.sound = Sound;
    stored.stayOnTop = StayOnTop;
    stored.zoom = Zoom;
    const SettingsReadResult result = ReadSettings(SettingsPath, stored, m_calc);
    if (result.unreadable) m_store->KeepUntouched(result.readError);
    m_storedPosition = QPoint(stored.left, stored.top);
    if (PlacesOwnWindow()) m_window.move(ReachableNow(m_storedPosition, m_window.size()));
    Sound = stored.sound;
    Zoom = stored.zoom;
    return result;
}

QPoint TSettings::SavedPosition() const
{
    return PlacesOwnWindow() ? m_window.pos() : m_storedPosition;
}

WindowSettings TSettings::Current() const
{
    WindowSettings current;
    const QPoint at = SavedPosition();
    current.left = at.x();
    current.top = at.y();
    current.sound = Sound;
    current.stayOnTop = StayOnTop;
    current.zoom = Zoom;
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
