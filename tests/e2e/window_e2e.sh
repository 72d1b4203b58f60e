#!/usr/bin/env bash
# Drives a copy of the real calculator under Xvfb as a person would: clicks on keys, typed keys,
# the pop-up menu, the clipboard, g EXIT. Everything lives in a temporary folder; the X server and
# the program are ended by their process ids.
# Usage: window_e2e.sh <orrery executable> [folder for screenshots]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary="$1"
shots="${2:-}"
begin_session e2e "$binary"

# With no display at all the program says so and fails, rather than aborting.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$work/app/orrery" >"$work/nodisplay.log" 2>&1
status=$?
set -e
[ "$status" -ne 0 ] || fail "started without a display"
grep -q "no display found" "$work/nodisplay.log" || fail "no clear message without a display: $(cat "$work/nodisplay.log")"
pass "without a display: a clear message and exit status $status"

# A display of our own; Xvfb writes its number once it listens.
start_xvfb 2400x1800x24

# Positions are the middle of a key in design pixels, scaled to the window's width in device pixels
# (244 at 100 % on a screen of ratio 1).
key() { xdotool mousemove $((left + $1 * width / 244)) $((top + $2 * width / 244)) click "${3:-1}"; sleep 0.08; }
k7() { key 79 266; }
k8() { key 123 266; }
kadd() { key 213 374; }
kshift() { key 32 340; }
kexit() { key 36 374; }

start_app
width=$WIDTH
[ "$left,$top" = "517,169" ] || fail "first start at $left,$top, not 517,169"
pass "first start at the design position"
# 150 % is 623 pixels, 34.6 % of the 1800-pixel screen; 200 % would take 46.1 %.
[ "$WIDTH x $HEIGHT" = "366 x 623" ] || fail "first start at $WIDTH x $HEIGHT, not 150 %"
pass "first start at 150 %, the largest size within 45 % of the screen's height"
[ -f "$HOME/Desktop/Orrery.desktop" ] || fail "no desktop shortcut after the first start"
pass "first start put the shortcut on the desktop"
[ ! -e "$work/app/orrery.ini" ] || fail "a settings file exists before the first store"

# The window icon, set once the first frame is up: every size the build rendered from the icon's
# vector source reaches the window system.
want="Icon (16 x 16) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) Icon (256 x 256) "
icons=""
for _ in $(seq 40); do
    icons="$(xprop -len 1000000 -id "$window" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ' || true)"
    [ "$icons" = "$want" ] && break
    sleep 0.05
done
[ "$icons" = "$want" ] || fail "the window icon holds '$icons'"
pass "the window icon holds every rendered size"

# Mouse and keyboard together: 7 8 clicked, 3 typed, Enter typed, + clicked: 783 + 783.
k7; k8
xdotool type --delay 50 3; xdotool key Return; sleep 0.1
kadd
xdotool key ctrl+Insert; sleep 0.2
[ "$(clipboard)" = "1566.000000000" ] || fail "Copy gave '$(clipboard)'"
pass "clicks and typed keys computed 1566, Ctrl+Insert copied it"

# The pop-up menu: a right click on the bare skin, then its sixth item, Copy, from the keyboard.
xdotool type --delay 50 9; sleep 0.1
key 6 120 3; sleep 0.4
shot "popup-menu.png"
xdotool key Down Down Down Down Down Down Return; sleep 0.3
[ "$(clipboard)" = "9_" ] || fail "Copy from the pop-up menu gave '$(clipboard)'"
pass "the pop-up menu's Copy took the entry with its cursor"

# Paste with Shift+Insert: blanks, sign and exponent.
printf ' -2.5E3 ' | xclip -selection clipboard -i; sleep 0.2
xdotool key shift+Insert; sleep 0.2
xdotool key ctrl+c; sleep 0.2
[ "$(clipboard)" = "-2500.000000000" ] || fail "Paste then Copy gave '$(clipboard)'"
pass "Shift+Insert pasted -2500"

# Dragging the bare skin moves the window by the pointer's movement.
xdotool mousemove $((left + 6)) $((top + 120)) mousedown 1 mousemove $((left + 46)) $((top + 150)) \
    mousemove $((left + 66)) $((top + 160)) mouseup 1
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X,$Y" = "$((left + 60)),$((top + 40))" ] || fail "drag moved the window to $X,$Y"
left=$X top=$Y
pass "dragging moved the window by (60, 40)"
shot "calculator-scale1.png"

# The pop-up menu's About opens the About box over the calculator; its OK button closes it.
key 6 120 3; sleep 0.4
xdotool key Down Down Down Down Down Down Down Down Return
about="$(wait_window 'orrery.example.org Orrery' 50)"
[ -n "$about" ] || fail "the About box did not open"
eval "$(xdotool getwindowgeometry --shell "$about")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); sleep 0.3
if [ -n "$shots" ]; then import -window "$about" "$shots/about-box.png"; pass "screenshot $shots/about-box.png"; fi
xdotool key Return
for _ in $(seq 100); do xdotool search --onlyvisible --name 'orrery.example.org Orrery' >/dev/null 2>&1 || break; sleep 0.05; done
if xdotool search --onlyvisible --name 'orrery.example.org Orrery' >/dev/null 2>&1; then fail "OK left the About box open"; fi
pass "About opened the About box and OK closed it"
xdotool mousemove $((left + 6)) $((top + 120))

# g EXIT stores the settings and ends the program.
kshift; kexit
wait_exit "g EXIT"
tr -d '\r' <"$work/app/orrery.ini" >"$work/settings.txt"  # the profile format ends lines with CR LF
grep -q '^Orrery.Stack\[0\]=-2500$' "$work/settings.txt" || fail "settings file lacks X: $(cat "$work/app/orrery.ini")"
grep -q "^Left=$left$" "$work/settings.txt" || fail "settings file lacks the new position"
pass "g EXIT stored the settings beside the executable and ended the program"

# Twice the scale: the stored state comes back; "Close" from the pop-up menu ends the program.
export QT_SCALE_FACTOR=2
start_app
width=$WIDTH
# The keyboard alone, before any click. A slow machine may still be mapping the window when the
# first key arrives, so the copy is asked for again until it answers or three seconds have passed.
expect_x_within "-2500.000000000" 3000 "the restart" >/dev/null
pass "a restart at scale 2 shows the stored X"
shot "calculator-scale2.png"
key 6 120 3; sleep 0.4
xdotool key Up Return
wait_exit "Close"
pass "Close from the pop-up menu ended the program"
echo "all end-to-end checks passed"
