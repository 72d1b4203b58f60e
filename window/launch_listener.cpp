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

// One second start's connection, from its first byte to the answer.
class TVisit : public QObject
{
  public:
    TVisit(std::unique_ptr<platform::InstanceConnection> connection, QWidget& window, QObject* parent)
        : QObject(parent), m_connection(std::move(connection)), m_window(window),
          m_readable(m_connection->fd(), QSocketNotifier::Read)
    {
        connect(&m_readable, &QSocketNotifier::activated, this, &TVisit::Read);
        QTimer::singleShot(RequestPatienceMs, this, &QObject::deleteLater);
    }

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

TInstanceServer::~TInstanceServer() = default;

void TInstanceServer::AcceptWaiting()
{
    while (auto connection = m_claim.Accept())
        new TVisit(std::move(connection), m_window, this);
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
