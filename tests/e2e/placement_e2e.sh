#!/usr/bin/env bash
# Where the real calculator opens under Xvfb: stored positions at the ends of the integer range
# and a scale at which the design position reaches off the screen give a window that lies on the
# screen as far as it fits. Everything lives in a temporary folder; processes end by their ids.
# Usage: placement_e2e.sh <orrery executable>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary="$1"
begin_session place "$binary"

stop_app() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

# Starts the program with the given settings lines (none: no file) and sets the window's
# geometry in screen pixels: $left, $top, $width, $height.
start_with() {
    rm -f "$work/app/orrery.ini"
    [ -z "$1" ] || printf '[OrreryMain]\r\n%b' "$1" >"$work/app/orrery.ini"
    start_app
    eval "$(xdotool getwindowgeometry --shell "$window")"
    width=$WIDTH height=$HEIGHT
}

# The window lies wholly on a screen of the given size.
expect_wholly_on() {
    local w="$1" h="$2"
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le "$w" ] && [ $((top + height)) -le "$h" ] ||
        fail "$3: window ${width}x${height} at $left,$top on a ${w}x${h} screen"
}

start_xvfb 1280x1024x24
for stored in 'Left=100\r\nTop=2147483647\r\n' 'Left=2147483403\r\nTop=100\r\n' \
    'Left=2147483647\r\nTop=2147483647\r\n' 'Left=-2147483648\r\nTop=-2147483648\r\n' \
    'Left=1200\r\nTop=900\r\n'; do
    start_with "$stored"
    expect_wholly_on 1280 1024 "stored $(printf '%b' "$stored" | tr -d '\r' | tr '\n' ' ')"
    pass "stored $(printf '%b' "$stored" | tr -d '\r' | tr '\n' ' ')gives ${width}x${height} at $left,$top"
    stop_app
done
# A window that fits where it was stored stays there.
start_with 'Left=1000\r\nTop=600\r\n'
[ "$left,$top" = "1000,600" ] || fail "a window wholly on the screen moved from 1000,600 to $left,$top"
pass "a window wholly on the screen stays at 1000,600"
stop_app
kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""

# At twice the scale the design position reaches past the bottom of a 1600 x 1000 screen; at three
# times the window is taller than the screen and goes to its top, with all of its width shown.
start_xvfb 1600x1000x24
export QT_SCALE_FACTOR=2
start_with ""
expect_wholly_on 1600 1000 "scale 2"
pass "at scale 2 the window ${width}x${height} at $left,$top lies wholly on the 1600x1000 screen"
stop_app
export QT_SCALE_FACTOR=3
start_with ""
[ "$height" -gt 1000 ] || fail "at scale 3 the window is only $height pixels tall"
[ "$top" -eq 0 ] && [ "$left" -ge 0 ] && [ $((left + width)) -le 1600 ] ||
    fail "at scale 3 the window ${width}x${height} is at $left,$top"
pass "at scale 3 the window ${width}x${height} taller than the screen is at $left,$top: its top and full width shown"
stop_app
echo "all placement checks passed"
