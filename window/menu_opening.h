// When the pop-up menu opens: at a right-button release anywhere on the window, after the control
// under the pointer has had its own release, and at the keyboard's menu key.
#pragma once

#include <QObject>

class QWidget;

namespace window {

class TPopupMenu;

class TMenuOpening : public QObject
{
  public:
    // Watches the window and every control on it now except the menu itself; both must outlive it.
    TMenuOpening(QWidget& window, TPopupMenu& menu);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& m_window;
    TPopupMenu& m_menu;
};

} // namespace window
