#!/usr/bin/env bash
# The display goes away under the running calculator (the X server ends, as at a logout without a
# session manager): the state keyed in is stored all the same, and no socket file is left behind
# for the next start. A new display then shows the stored X again.
# Usage: display_loss_e2e.sh <orrery executable>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

begin_session display_loss "$1"
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
ini="$work/app/orrery.ini"
stored() { tr -d '\r' <"$ini" 2>/dev/null | sed -n "s/^$1=//p"; }
sockets() { find "$XDG_RUNTIME_DIR" -type s 2>/dev/null; }

for value in 777 31337; do
    start_xvfb 1024x768x24
    start_app
    [ -n "$(sockets)" ] || fail "the calculator listens on no socket"
    xdotool type --delay 60 "$value"
    xdotool key Return
    sleep 0.5
    kill -KILL "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$app_pid" 2>/dev/null && fail "the calculator still runs without its display"
    wait "$app_pid" || true
    app_pid=""
    [ "$(stored 'Orrery\.Stack\[0\]')" = "$value" ] || fail "X stored as '$(stored 'Orrery\.Stack\[0\]')', not $value"
    [ -z "$(sockets)" ] || fail "a socket file is left: $(sockets)"
    pass "the display went away: X = $value stored, no socket left"
done

start_xvfb 1024x768x24
start_app
expect_x_within "31337.000000000" 3000 "the next start" >/dev/null
pass "the next start shows the stored X"
