#!/usr/bin/env bash
# The About box under a real window manager (openbox): a fixed-size dialog, transient for the
# calculator, offering neither minimising nor maximising, and kept above the calculator, and above
# the other windows, while the calculator stays on top.
# Usage: about_wm_e2e.sh <orrery executable> [folder for screenshots]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary="$1"
shots="${2:-}"
begin_session about-wm "$binary"
wm_pid="" rival_pid=""
end_at_exit rival_pid wm_pid

start_xvfb 1280x1024x24
start_openbox --sm-disable

# Window properties, one value a line. Atoms as names, windows as decimal ids.
atoms() { xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^=]*= //p' | tr -d ' ' | tr ',' '\n'; }
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/^.*# //p' | tr -d ' ' | tr ',' '\n' | while read -r w; do printf '%d\n' "$w"; done; }
# Position of a window in the stacking order, bottom first.
stack_index() { stacking | grep -n -x "$1" | cut -d: -f1; }
# The n-th field of _MOTIF_WM_HINTS (1 flags, 2 functions, 3 decorations), as a number.
motif() { printf '%d' "$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/^.*= //p' | tr -d ' ' | cut -d, -f"$2")"; }

menu() { xdotool mousemove $((left + 6)) $((top + 120)) click 3; sleep 0.4; xdotool key "$@"; }
open_about() {
    menu Down Down Down Down Down Down Down Down Return
    about="$(wait_window 'orrery.example.org Orrery' 50)"
    [ -n "$about" ] || fail "the About box did not open"
    sleep 0.5 # the window manager's answer to the new window
}
close_about() {
    xdotool windowactivate "$about" 2>/dev/null || true
    sleep 0.2
    xdotool key Return
    for _ in $(seq 100); do xdotool search --onlyvisible --name 'orrery.example.org Orrery' >/dev/null 2>&1 || break; sleep 0.05; done
    xdotool search --onlyvisible --name 'orrery.example.org Orrery' >/dev/null 2>&1 && fail "OK left the About box open"
    return 0
}

start_app
atoms "$window" _NET_WM_STATE | grep -qx _NET_WM_STATE_ABOVE || fail "the calculator does not stay on top at its first start"
pass "the calculator stays on top"

# Another program's window where the About box will open, active and raised over everything in its layer.
xmessage -geometry 420x360+440+330 "another program" >/dev/null 2>&1 &
rival_pid=$!
rival="$(wait_window '^xmessage$' 50)"
[ -n "$rival" ] || fail "the other program's window did not appear"
xdotool windowactivate "$rival"; sleep 0.3

open_about
[ "$(xprop -id "$about" WM_TRANSIENT_FOR | sed -n 's/^.*# //p' | xargs printf '%d')" = "$window" ] \
    || fail "the About box is not transient for the calculator: $(xprop -id "$about" WM_TRANSIENT_FOR)"
pass "the About box is transient for the calculator"
atoms "$about" _NET_WM_STATE | grep -qx _NET_WM_STATE_ABOVE || fail "the About box is not kept above: $(atoms "$about" _NET_WM_STATE | tr '\n' ' ')"
# The other program becomes active again: it must not come over the box.
xdotool windowactivate "$rival"; sleep 0.3
[ "$(stack_index "$about")" -gt "$(stack_index "$window")" ] || fail "the About box lies under the calculator: $(stacking | tr '\n' ' ')"
[ "$(stack_index "$about")" -gt "$(stack_index "$rival")" ] || fail "the About box lies under another window: $(stacking | tr '\n' ' ')"
pass "with the calculator on top, the About box is stacked above it and above another active window"

# Fixed size: openbox takes resizing and maximising away itself.
hints="$(xprop -id "$about" WM_NORMAL_HINTS)"
echo "$hints" | grep -q 'minimum size: 345 by 311' && echo "$hints" | grep -q 'maximum size: 345 by 311' \
    || fail "the About box is not of a fixed size: $hints"
allowed="$(atoms "$about" _NET_WM_ALLOWED_ACTIONS | tr '\n' ' ')"
case "$allowed" in *MAXIMIZE*|*ACTION_RESIZE*) fail "the window manager lets the About box be maximised or resized: $allowed" ;; esac
case "$allowed" in *ACTION_CLOSE*) ;; *) fail "the window manager offers no close for the About box: $allowed" ;; esac
# Minimising: the box asks for a caption with a close button only (Motif hints, which most window
# managers follow). Openbox itself keeps its minimise action for every dialog whatever a window
# asks for, and minimises the calculator together with its box.
[ $(( $(motif "$about" 1) & 3 )) -eq 3 ] || fail "the About box sets no Motif functions and decorations"
[ $(( $(motif "$about" 2) & (8 | 16) )) -eq 0 ] || fail "the About box asks for minimise or maximise functions"
[ $(( $(motif "$about" 2) & 32 )) -eq 32 ] || fail "the About box asks for no close function"
[ $(( $(motif "$about" 3) & (32 | 64) )) -eq 0 ] || fail "the About box asks for minimise or maximise buttons"
pass "the About box has a fixed size and a close button, cannot be maximised and asks not to be minimised: $allowed"

if [ -n "$shots" ]; then
    mkdir -p "$shots"
    import -window root "$shots/about-above-calculator.png"
    pass "screenshot $shots/about-above-calculator.png"
fi
close_about
pass "OK closed the About box"

# Stay On Top switched off: the box is no longer kept above other programs, but still opens over the
# calculator, whose transient it is.
xdotool windowactivate "$window" 2>/dev/null || true
menu Down Down Down Return; sleep 0.3
atoms "$window" _NET_WM_STATE | grep -qx _NET_WM_STATE_ABOVE && fail "Stay On Top did not switch off"
open_about
atoms "$about" _NET_WM_STATE | grep -qx _NET_WM_STATE_ABOVE && fail "the About box stays on top without the calculator"
[ "$(stack_index "$about")" -gt "$(stack_index "$window")" ] || fail "the About box lies under the calculator: $(stacking | tr '\n' ' ')"
pass "without Stay On Top the About box opens over the calculator and is not kept above other windows"
close_about

menu Up Return
wait_exit "Close"
echo "all About box window-manager checks passed"
