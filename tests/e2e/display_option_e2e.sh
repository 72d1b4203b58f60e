#!/usr/bin/env bash
# Qt's -display option under two Xvfb servers: without DISPLAY the calculator starts on the display
# it names, and with DISPLAY naming the other one it still shows there and pastes from that
# display's clipboard. Everything lives in a temporary folder; processes are ended by their ids.
# Usage: display_option_e2e.sh <orrery executable>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary="$1"
begin_session display-option "$binary"
other_pid=""
end_at_exit other_pid

# Two displays.
start_xvfb 1024x768x24
other=$DISPLAY other_pid=$xvfb_pid
start_xvfb 1024x768x24
target=$DISPLAY

# Starts the calculator with -display $target under the given DISPLAY (empty: none) and waits for
# its window on $target; xdotool works on $target.
start_on_target() {
    if [ -n "$1" ]; then
        DISPLAY=$1 "$work/app/orrery" -display "$target" >"$work/app.log" 2>&1 &
    else
        env -u DISPLAY "$work/app/orrery" -display "$target" >"$work/app.log" 2>&1 &
    fi
    app_pid=$!
    window="$(wait_window '^Sextant Emulator' 100)"
    [ -n "$window" ] || { kill -0 "$app_pid" 2>/dev/null || wait "$app_pid" || true; fail "no window on $target"; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    left=$X top=$Y
    xdotool mousemove $((left + 6)) $((top + 120))
    sleep 0.3
}
# g EXIT: the shift key, then EXIT.
close_app() {
    xdotool mousemove $((left + 32)) $((top + 340)) click 1
    sleep 0.08
    xdotool mousemove $((left + 36)) $((top + 374)) click 1
    wait_exit "$1"
}

start_on_target ""
pass "without DISPLAY, -display $target shows the window there"
close_app "g EXIT after a start without DISPLAY"

start_on_target "$other"
# Each display's clipboard holds a number of its own.
printf '111' | DISPLAY=$other xclip -selection clipboard -i
printf '222' | DISPLAY=$target xclip -selection clipboard -i
[ -z "$(DISPLAY=$other xdotool search --onlyvisible --name '^Sextant Emulator' 2>/dev/null || true)" ] ||
    fail "a window appeared on DISPLAY ($other) too"
xdotool key shift+Insert
expect_x_within "222.000000000" 3000 "paste under DISPLAY=$other" >/dev/null
pass "with DISPLAY=$other, the window is on $target and pastes $target's clipboard"
close_app "g EXIT after a start with DISPLAY set elsewhere"
echo "all -display checks passed"
