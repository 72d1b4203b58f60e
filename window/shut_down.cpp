#include "window/shut_down.h"

#include "platform/end_signals.h"
#include "window/orrery_main.h"
#include "window/settings.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

namespace window {

TShutDown::TShutDown(TOrreryMain& window, int signalPipe) : m_window(window), m_signalPipe(signalPipe)
{
    if (m_signalPipe >= 0) {
        auto* arrived = new QSocketNotifier(m_signalPipe, QSocketNotifier::Read, this);
        connect(arrived, &QSocketNotifier::activated, this, &TShutDown::EndSignalled);
    }
    // The session manager asks for the data before it ends the session, which it may still cancel:
    // store now, and leave the close that follows to store again only what changed since.
    connect(
        qGuiApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager&) {
            m_window.EndEntryForStore();
            m_window.Guarded([this] { m_window.Settings().SaveSettings(); });
        },
        Qt::DirectConnection);
    // A quit that closed no window (the session manager's last word) still stores, once.
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] { m_window.StoreOnClose(); });
}

void TShutDown::EndSignalled()
{
    // Several signals may have come at once, and more may follow while the settings are stored:
    // the first one closes the window, which stores them; the others find the close under way.
    if (platform::TakeEndSignals(m_signalPipe).empty()) return;
    platform::EndingUnderWay();
    m_window.close();
    QCoreApplication::quit();
}

} // namespace window
