#include "window/single_instance.h"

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
        : QObject(parent), m_connection(std::move(connection)), m_window(window)
    {
        auto* readable = new QSocketNotifier(m_connection->fd(), QSocketNotifier::Read, this);
        connect(readable, &QSocketNotifier::activated, this, &TVisit::Read);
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
};

} // namespace

TInstanceServer::TInstanceServer(platform::InstanceClaim claim, QWidget& window)
    : m_claim(std::move(claim)), m_window(window)
{
    const int fd = m_claim.Listen();
    if (fd < 0) return;
    m_listening = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &TInstanceServer::AcceptWaiting);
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
    // Without a window manager this alone gives the window the focus; with one, Qt asks it with the
    // time of the last event the calculator saw, which a window manager may refuse as too old.
    if (!request.activationToken.empty())
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(request.activationToken));
    window.activateWindow();
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            platform::ActivateX11Window(x11->connection(), static_cast<std::uint32_t>(window.winId()),
                                        request.startupId);
    }
#endif
}

} // namespace window
