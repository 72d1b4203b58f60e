// The click that the window's controls give assistive technologies, alike for keys and labels.
#pragma once

#include <QPoint>
#include <QTimer>

namespace window {

// How long an assistive technology's press shows before the release, as a button's animated click.
inline constexpr int ClickHoldMs = 100;

// A click as the mouse gives it: the press in the control's middle, then, after the hold, the click
// and the release there. `Control` has the signals pressed(button, at), clicked() and
// released(button, at).
template <class Control> void ClickInTheMiddle(Control& control)
{
    const QPoint middle = control.rect().center();
    emit control.pressed(Qt::LeftButton, middle);
    QTimer::singleShot(ClickHoldMs, &control, [&control, middle] {
        emit control.clicked();
        emit control.released(Qt::LeftButton, middle);
    });
}

} // namespace window
