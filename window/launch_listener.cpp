#include "window/launch_listener.h"

#include "platform/x11_activation.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace window {
namespace {

// A second start is given this long to send its request; one that stops half-way is dropped.
constexpr int RequestPatienceMs = 2000;
// A real second start sends a few dozen bytes and is gone; a flood of connections must neither
// hold the keys up (so few are taken per turn of the event loop) nor pile up descriptors and
// memory (so few are served at once, and the rest are closed as soon as they are taken).
constexpr std::size_t AcceptsPerTurn = 16;
constexpr std::size_t MostVisits = 16;

// One second start's connection, from its first byte to the answer.
class TVisit : public QObject
{
  public:
    // `open` counts the visits under way; each counts itself for as long as it lives.
    TVisit(std::unique_ptr<platform::InstanceConnection> connection, QWidget& window, std::size_t& open,
           QObject* parent)
        : QObject(parent), m_connection(std::move(connection)), m_window(window), m_open(open),
          m_readable(m_connection->fd(), QSocketNotifier::Read)
    {
        ++m_open;
        connect(&m_readable, &QSocketNotifier::activated, this, &TVisit::Read);
        QTimer::singleShot(RequestPatienceMs, this, &QObject::deleteLater);
    }
    ~TVisit() override { --m_open; }

  private:
    void Read()
    {
        switch (m_connection->ReadAvailable()) {
        case platform::InstanceConnection::State::Waiting:
            return;
        case platform::InstanceConnection::State::Complete:
            // The answer first: the second start ends at once, whatever the window manager does.
            m_connection->Answer();
            BringForward(m_window, m_connection->Request());
            break;
        case platform::InstanceConnection::State::Broken:
            break;
        }
        deleteLater();
    }

    std::unique_ptr<platform::InstanceConnection> m_connection;
    QWidget& m_window;
    std::size_t& m_open;
    QSocketNotifier m_readable; // goes before the connection closes what it watches
};

} // namespace

TInstanceServer::TInstanceServer(platform::InstanceClaim claim, QWidget& window)
    : m_claim(std::move(claim)), m_window(window)
{
    const int fd = m_claim.Listen();
    if (fd < 0) return;
    m_listening = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_listening.get(), &QSocketNotifier::activated, this, &TInstanceServer::AcceptWaiting);
}

TInstanceServer::~TInstanceServer()
{
    // The visits count themselves in m_visits, so they go while it still lives.
    qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly));
}

void TInstanceServer::AcceptWaiting()
{
    // More waiting wake the listener again on the next turn, after the keys that came meanwhile.
    for (std::size_t taken = 0; taken < AcceptsPerTurn; ++taken) {
        auto connection = m_claim.Accept();
        if (!connection) return;
        // Closed unread as it goes: the second start behind it tries again.
        if (m_visits < MostVisits) new TVisit(std::move(connection), m_window, m_visits, this);
    }
}

void BringForward(QWidget& window, const platform::InstanceRequest& request)
{
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    if (!window.isVisible()) window.show();
    window.raise();
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Without a window manager this alone gives the window the focus; with one, Qt asks it
        // with the time of the last event the calculator saw, which it may refuse as too old, so
        // the request follows again with the launch's own time.
        window.activateWindow();
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            platform::ActivateX11Window(x11->connection(), static_cast<std::uint32_t>(window.winId()),
                                        request.startupId);
        return;
    }
#endif
    // Qt's Wayland platform takes the token from the environment for its next activation, once.
    if (!request.activationToken.empty())
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(request.activationToken));
    window.activateWindow();
}

} // namespace window
