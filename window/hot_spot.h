// One key hot spot of the skin: an invisible control over a key that shows the key pressed and
// released and hands its presses, releases and clicks to the calculator window.
#pragma once

#include "window/hot_spot_table.h"

#include <QImage>
#include <QWidget>

namespace window {

class TOrreryMain;

class THotSpot : public QWidget
{
    Q_OBJECT
  public:
    THotSpot(const HotSpotEntry& entry, TOrreryMain* owner);

    int Tag; // key code dispatched on release; the soft menus change it on the top-row keys

    const HotSpotEntry& Entry() const { return m_entry; }
    // Empty until the first press; then the pressed or the normal image of the key.
    const QImage& Picture() const { return m_picture; }
    bool IsPressed() const { return m_pressed; }

    // The key's face copied from the skin one pixel higher and stretched by one pixel each way.
    void ShowPressed(const QImage& skin);
    // The key exactly as the skin shows it.
    void ShowReleased(const QImage& skin);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void EnsurePicture(qreal devicePixelRatio);

    const HotSpotEntry& m_entry;
    TOrreryMain* m_owner;
    QImage m_picture;
    bool m_pressed = false;
};

} // namespace window
