#!/usr/bin/env bash
# The real calculator under Xvfb with a clipboard owner that never answers: a paste leaves the
# window answering the next key at once, pushes nothing, and two pastes in a row wait no longer
# than one; an owner that answers is still pasted from. Everything lives in a temporary folder;
# processes are ended by their ids.
# Usage: hung_clipboard_e2e.sh <orrery executable> <hung_clipboard_owner executable>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary="$1"
owner_binary="$2"
begin_session hungclip "$binary"
owner_pid=""
end_at_exit owner_pid

start_xvfb 1280x1024x24

# A new owner that takes the clipboard and never answers (its arguments: none, or --incr).
hang_clipboard() {
    [ -n "$owner_pid" ] && kill "$owner_pid" 2>/dev/null || true
    "$owner_binary" "$@" >"$work/owner.log" 2>&1 &
    owner_pid=$!
    for _ in $(seq 100); do grep -q '^owner$' "$work/owner.log" 2>/dev/null && break; sleep 0.02; done
    grep -q '^owner$' "$work/owner.log" || fail "the hung owner did not take the clipboard"
}
requests() { grep -c '^request$' "$work/owner.log" || true; }

start_app
xdotool type --delay 50 7; xdotool key Return
expect_x_within "7.000000000" 2000 >/dev/null

# One paste from the hung owner, then a digit: the digit shows at once, and once the paste has
# given up it has pushed nothing (7 + 5 = 12 shows that Y is still the 7).
hang_clipboard
start=$(now_ms)
xdotool key ctrl+v
xdotool type 5
took="$(expect_x_within "5_" 1000)"
since_paste=$(( $(now_ms) - start ))
[ "$(requests)" -eq 1 ] || fail "the paste sent $(requests) requests to the owner"
pass "after a paste from a hung owner the next key showed ${took} ms later (${since_paste} ms after Ctrl+V)"
sleep 1.3
expect_x_within "5_" 300 >/dev/null
xdotool type +
expect_x_within "12.000000000" 1000 >/dev/null
pass "the paste that got no answer left the stack as it was (7 + 5 = 12)"

# Two pastes in a row: the second is dropped while the first waits, so neither holds the keys up
# and the owner is asked once.
hang_clipboard
start=$(now_ms)
xdotool key ctrl+v
xdotool key shift+Insert
xdotool type 3
took="$(expect_x_within "3_" 1000)"
since_paste=$(( $(now_ms) - start ))
[ "$(requests)" -eq 1 ] || fail "two pastes sent $(requests) requests to the owner"
pass "two pastes in a row: the next key showed ${since_paste} ms after the first, one request asked"
sleep 1.3
expect_x_within "3_" 300 >/dev/null
pass "neither paste pushed anything"

# An owner that begins an incremental transfer and never sends a piece.
xdotool key Return
hang_clipboard --incr
start=$(now_ms)
xdotool key ctrl+v
xdotool type 4
took="$(expect_x_within "4_" 1000)"
pass "a stalled incremental transfer: the next key showed $(( $(now_ms) - start )) ms after Ctrl+V"
sleep 1.3
expect_x_within "4_" 300 >/dev/null
pass "the stalled transfer pushed nothing"

# An owner that answers is pasted from as before, in UTF-8 and with a large text alike.
xdotool key Return
printf ' -2.5E3 ' | xclip -selection clipboard -i
sleep 0.2
xdotool key ctrl+v
expect_x_within "-2500.000000000" 1000 >/dev/null
pass "a paste from an owner that answers pushed -2500"
xdotool key Return
hang_clipboard --pieces ' 61.25 '
xdotool key ctrl+v
expect_x_within "61.250000000" 1000 >/dev/null
pass "a text handed over in pieces (an incremental transfer) pushed 61.25"
xdotool key Return
hang_clipboard --latin1 '-0.125'
xdotool key ctrl+v
expect_x_within "-0.125000000" 1000 >/dev/null
[ "$(requests)" -eq 2 ] || fail "the STRING owner got $(requests) requests, not UTF8_STRING then STRING"
pass "an owner that offers only STRING was asked again for it and pushed -0.125"

# Closing while a paste still waits: the program ends at once and stores the settings.
hang_clipboard
xdotool key ctrl+v
sleep 0.1
xdotool mousemove $((left + 32)) $((top + 340)) click 1
sleep 0.08
start=$(now_ms)
xdotool mousemove $((left + 36)) $((top + 374)) click 1
while kill -0 "$app_pid" 2>/dev/null && [ $(( $(now_ms) - start )) -le 3000 ]; do sleep 0.02; done
kill -0 "$app_pid" 2>/dev/null && fail "the program still runs 3 s after g EXIT with a paste waiting"
wait "$app_pid" || fail "the program ended with a failure while a paste was waiting"
app_pid=""
tr -d '\r' <"$work/app/orrery.ini" | grep -q '^Orrery.Stack\[0\]=-0.125$' || fail "the settings lack X = -0.125"
pass "g EXIT with a paste waiting ended the program $(( $(now_ms) - start )) ms after the click and stored X"
echo "all hung clipboard checks passed"
