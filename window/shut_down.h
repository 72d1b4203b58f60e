// Every way of ending the calculator stores its settings as the close key does: the signals that ask
// the program to end, the end of the desktop session, and a quit that closes no window.
#pragma once

#include <QObject>

namespace window {

class TOrreryMain;

class TShutDown : public QObject
{
    Q_OBJECT
  public:
    // `signalPipe` is the read end that platform::CatchEndSignals gave, or -1. `window` must outlive
    // this object.
    TShutDown(TOrreryMain& window, int signalPipe);

  private:
    void EndSignalled();

    TOrreryMain& m_window;
    int m_signalPipe;
};

} // namespace window
