// How another start of this calculator reaches the running one: the listening end of the settings
// file's socket, and bringing the window forward for the launch that asked.
#pragma once

#include "platform/instance_lock.h"

#include <QObject>
#include <QSocketNotifier>

#include <cstddef>
#include <memory>

class QWidget;

namespace window {

class TInstanceServer : public QObject
{
    Q_OBJECT
  public:
    // Listens through the claim, which this process must own, and brings `window` forward for each
    // start that asks; `window` must outlive the server. When listening fails the calculator runs
    // on without it, as two copies always could.
    TInstanceServer(platform::InstanceClaim claim, QWidget& window);
    ~TInstanceServer() override;

  private:
    void AcceptWaiting();

    platform::InstanceClaim m_claim;
    QWidget& m_window;
    std::size_t m_visits = 0;                     // connections being read or answered
    std::unique_ptr<QSocketNotifier> m_listening; // goes before the claim closes what it watches
};

// Shows, raises and activates the window for the launch that asked, and ends that launch's startup
// notification.
void BringForward(QWidget& window, const platform::InstanceRequest& request);

} // namespace window
