#!/usr/bin/env bash
# SIGTERM ends the real calculator within a second while its display does not answer: an X server
# that takes the connection and never replies, so that the program still waits to start; and
# Xvfb stopped while the calculator runs, after a number was keyed in and copied, so that its
# ending waits for replies that never come. The second still stores the number.
# Usage: unanswering_display_e2e.sh <orrery executable>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary=$1
begin_session unanswering "$binary"
mute_pid=""
end_at_exit mute_pid
unset DESKTOP_STARTUP_ID

# Sends SIGTERM and waits for the program to end by itself; sets $status to its exit status and
# $took to the milliseconds the end took, or fails after 5 s.
ended() { [ "$(cut -d' ' -f3 "/proc/$app_pid/stat" 2>/dev/null || echo Z)" = Z ]; }
terminate() {
    local start
    start=$(now_ms)
    kill -TERM "$app_pid"
    for _ in $(seq 500); do ended && break; sleep 0.01; done
    took=$(($(now_ms) - start))
    if ! ended; then
        [ -z "$xvfb_pid" ] || kill -CONT "$xvfb_pid" 2>/dev/null || true
        fail "$1: the program still runs 5 s after SIGTERM"
    fi
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
}

# An X server of its own that accepts every connection and never writes a byte.
n=$((500 + $$ % 300))
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
mkdir -p /tmp/.X11-unix
python3 - "/tmp/.X11-unix/X$n" "$work/mute.log" <<'PY' &
import os, signal, socket, sys
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(8)
held = []
with open(sys.argv[2], "a", buffering=1) as log:
    log.write("listening\n")
    try:
        while True:
            held.append(server.accept()[0])
            log.write("accepted\n")
    finally:
        os.unlink(sys.argv[1])
PY
mute_pid=$!
for _ in $(seq 100); do grep -qx listening "$work/mute.log" 2>/dev/null && break; sleep 0.05; done
grep -qx listening "$work/mute.log" || fail "the mute X server did not start"

DISPLAY=":$n" "$work/app/orrery" >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 100); do grep -qx accepted "$work/mute.log" && break; sleep 0.05; done
grep -qx accepted "$work/mute.log" || fail "the calculator did not connect to the mute X server"
sleep 0.3
terminate "waiting for the mute X server"
[ "$status" = 143 ] || fail "waiting for the mute X server: the program ended with status $status, not by SIGTERM"
((took < 1000)) || fail "waiting for the mute X server: the program ended $took ms after SIGTERM"
pass "waiting for an X server that never answers, SIGTERM ended the program after $took ms"
kill "$mute_pid" 2>/dev/null || true
wait "$mute_pid" 2>/dev/null || true
mute_pid=""

# Xvfb stopped under a running calculator that owns the clipboard.
start_xvfb 1280x1024x24
start_app
xdotool type --delay 60 64
xdotool key Return
expect_x_within "64.000000000" 2000 >/dev/null
kill -STOP "$xvfb_pid"
terminate "the stopped Xvfb"
kill -CONT "$xvfb_pid"
[ "$status" = 0 ] || fail "under the stopped Xvfb the program ended with status $status"
((took < 1000)) || fail "under the stopped Xvfb the program ended $took ms after SIGTERM"
tr -d '\r' <"$work/app/orrery.ini" | grep -qx 'Orrery.Stack\[0\]=64' || fail "under the stopped Xvfb X = 64 was not stored"
pass "under a stopped Xvfb, SIGTERM stored X = 64 and ended the program after $took ms"
echo "all unanswering display checks passed"
