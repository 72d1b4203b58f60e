#!/usr/bin/env bash
# The real calculator under Xvfb with a sound server that accepts connections and never answers:
# keys still respond at once, hostile clipboards change nothing, and g EXIT ends the process
# within a second. Everything lives in a temporary folder; processes are ended by their ids.
# Usage: hung_sound_e2e.sh <orrery executable>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary="$1"
begin_session hung "$binary"
server_pid=""
end_at_exit server_pid

# The hung sound server: takes every connection, reads nothing, answers nothing, closes nothing.
socket="$work/hung-pulse"
python3 -u - "$socket" >"$work/server.log" 2>&1 <<'PY' &
import socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(16)
print("listening", flush=True)
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)
    print("accepted", flush=True)
PY
server_pid=$!
for _ in $(seq 100); do grep -q listening "$work/server.log" 2>/dev/null && break; sleep 0.05; done
grep -q listening "$work/server.log" || fail "the hung server did not start"
export PULSE_SERVER="unix:$socket"

start_xvfb 1280x1024x24

# Hot spots by their middle, in window pixels.
click_at() { xdotool mousemove $((left + $1)) $((top + $2)) click 1; }
k5() { click_at 124 304; }
kshift() { click_at 32 340; }
kexit() { click_at 36 374; }

start_app
[ "$left,$top" = "517,169" ] || fail "first start at $left,$top, not 517,169"

# Each click asks the click thread for a sound; the thread may hang on the server, the keys may not.
for expected in "5_" "55_" "555_"; do
    k5
    took="$(expect_x_within "$expected" 500)"
    pass "digit 5 shown as '$expected' ${took} ms after the click"
done
for _ in $(seq 50); do grep -q accepted "$work/server.log" && break; sleep 0.05; done
grep -q accepted "$work/server.log" || fail "the program never connected to the hung server"
pass "the program's sound connection is held by the hung server"

# Paste works through this door: a number is pushed.
xdotool key Return; sleep 0.1
printf '2' | xclip -selection clipboard -i; sleep 0.2
xdotool key shift+Insert
expect_x_within "2.000000000" 1000 >/dev/null
pass "a pasted 2 was pushed"

# Hostile clipboards through the X selection: nothing is pushed, the X line stays, no hang. Keys are
# handled in order, so the Copy that finally shows the X line came after the paste had finished.
hostile() {
    local name="$1" file="$2" start took
    xclip -selection clipboard -i "$file"
    sleep 0.2
    start=$(now_ms)
    xdotool key shift+Insert
    expect_x_within "2.000000000" 5000 >/dev/null
    took=$(( $(now_ms) - start ))
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended on a clipboard of $name"
    pass "a clipboard of $name changed nothing (${took} ms)"
}
head -c 10485760 /dev/zero | tr '\0' 'x' >"$work/ten-megabytes.txt"
head -c 1048576 /dev/urandom >"$work/binary.bin"
head -c 4096 /dev/zero >"$work/nul.bin"
hostile "10 MB of text" "$work/ten-megabytes.txt"
hostile "binary bytes" "$work/binary.bin"
hostile "NUL characters" "$work/nul.bin"

# g EXIT while the click thread still waits on the server: the process ends within a second.
kshift; sleep 0.1
start=$(now_ms)
kexit
while kill -0 "$app_pid" 2>/dev/null && [ $(( $(now_ms) - start )) -le 1000 ]; do sleep 0.02; done
took=$(( $(now_ms) - start ))
kill -0 "$app_pid" 2>/dev/null && fail "the program still runs ${took} ms after g EXIT"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status after g EXIT"
pass "g EXIT ended the program after ${took} ms"
tr -d '\r' <"$work/app/orrery.ini" >"$work/settings.txt"
grep -q '^Orrery.Stack\[0\]=2$' "$work/settings.txt" && grep -q '^Orrery.Stack\[1\]=555$' "$work/settings.txt" ||
    fail "the settings lack the stack 2, 555: $(cat "$work/settings.txt")"
pass "the settings were stored on the way out"
echo "all hung-server checks passed"
