#!/usr/bin/env bash
# The startup notification ids that reach the window manager: a launch's own id and the ids that
# later starts hand over are passed on only when they are short and printable; a long or odd one
# is dropped, and the window still comes forward for its start.
# Usage: startup_ids_e2e.sh <orrery executable> <x11 probe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary=$1
probe=$2
begin_session startupids "$binary"
probe_pid=""
end_at_exit probe_pid
unset DESKTOP_STARTUP_ID

start_xvfb 1280x1024x24
"$probe" startup-messages >"$work/startup.log" 2>&1 &
probe_pid=$!
for _ in $(seq 100); do grep -qx listening "$work/startup.log" && break; sleep 0.05; done
grep -qx listening "$work/startup.log" || fail "the startup message probe did not start"

time_now() { "$probe" time; }
# 8 KB of an id, as a broken launcher or a hostile start may hand over; one byte over the length
# that is still passed on; a tab and an escape inside; a byte that is no ASCII.
long_id="$(printf 'x%.0s' $(seq 8192))_TIME$(time_now)"
just_too_long="$(printf 'y%.0s' $(seq 251))_TIME1"
[ "${#just_too_long}" = 257 ] || fail "the id one byte too long has ${#just_too_long} bytes"
longest_ok="$(printf 'z%.0s' $(seq 250))_TIME1"
[ "${#longest_ok}" = 256 ] || fail "the longest id has ${#longest_ok} bytes"

env DESKTOP_STARTUP_ID="$long_id" "$work/app/orrery" >"$work/app.log" 2>&1 &
app_pid=$!
[ -n "$(wait_window '^Sextant Emulator' 100)" ] || fail "the first start with an 8 KB id did not show its window"
pass "a first start with an 8 KB startup id shows its window"

hand_over() {
    local status=0
    env DESKTOP_STARTUP_ID="$1" timeout 20 "$work/app/orrery" >"$work/second.log" 2>&1 || status=$?
    [ "$status" = 0 ] || { cat "$work/second.log" >&2; fail "$2: the second start ended with status $status"; }
}
hand_over "$long_id" "an 8 KB id"
pass "a second start with an 8 KB id was answered"

# What any program of the user may send down the socket itself, the id as given.
socket="$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'orrery-*.socket' | head -n1)"
[ -n "$socket" ] || fail "no instance socket in $XDG_RUNTIME_DIR"
send_request() {
    python3 - "$socket" "$1" <<'PY' || fail "$2: the running calculator did not answer"
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.settimeout(10)
s.connect(sys.argv[1])
s.sendall(b"activate\nstartup-id=" + sys.argv[2].encode("utf-8", "surrogateescape") + b"\n\n")
sys.exit(0 if s.recv(16) == b"ok\n" else 1)
PY
}
send_request "$(printf 'w%.0s' $(seq 8000))_TIME1" "an id of 8000 bytes"
send_request "$just_too_long" "a 257-byte id"
send_request "$(printf 'tab\there_TIME1')" "an id with a tab"
send_request "$(printf 'esc\033[2J_TIME1')" "an id with an escape"
send_request "$(printf 'caf\xc3\xa9_TIME1')" "an id with a byte that is no ASCII"
pass "requests with unfit ids were each answered"
# The last two are passed on, and since one connection sends everything in order, every message
# that the ones before would have caused has come by the time theirs has.
hand_over "$longest_ok" "a 256-byte id"
ok_id="orrery-ok_TIME$(time_now)"
hand_over "$ok_id" "an ordinary id"
for _ in $(seq 100); do grep -qxF "remove: ID=$ok_id" "$work/startup.log" && break; sleep 0.05; done
grep -qxF "remove: ID=$ok_id" "$work/startup.log" || fail "the ordinary id's notification was not ended"

relayed="$(grep -c '^remove:' "$work/startup.log" || true)"
if [ "$relayed" != 2 ] || ! grep -qxF "remove: ID=$longest_ok" "$work/startup.log"; then
    cut -c1-80 "$work/startup.log" >&2
    fail "$relayed startup messages reached the root window, not those of the two fit ids"
fi
pass "only the 256-byte and the ordinary id reached the window manager"
kill -TERM "$app_pid"
wait_exit "SIGTERM"
echo "all startup id checks passed"
