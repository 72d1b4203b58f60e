#!/usr/bin/env bash
# Every way of ending the real calculator under Xvfb and a window manager keeps the state, as g EXIT
# does: SIGTERM, SIGINT and SIGHUP, a flood of SIGTERMs during the save, the window manager's close
# (Alt+F4, and a task bar's close request), a signal while the About box is open, a close while a
# number is still being keyed. And a copy in a
# folder whose name is not valid UTF-8 finds its settings again when started from another folder.
# Usage: closing_e2e.sh <orrery executable> <x11 probe>
set -euo pipefail
# Job control: a background job of a shell without it starts with SIGINT ignored, and the program
# rightly keeps a signal ignored that its starter chose to ignore.
set -m
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary=$1
probe=$2
begin_session closing "$binary"
wm_pid=""
end_at_exit wm_pid
# A command that fails unexpectedly says where.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
mkdir -p "$work/elsewhere"
unset DESKTOP_STARTUP_ID

start_xvfb 1280x1024x24
start_openbox

ini="$work/app/orrery.ini"
stored_x() { tr -d '\r' <"$1" 2>/dev/null | sed -n 's/^Orrery\.Stack\[0\]=//p'; }

# Starts the executable $1 from folder $2 and gives its window the focus, as a click would.
start_from() {
    (cd "$2" && exec "$1") >"$work/app.log" 2>&1 &
    app_pid=$!
    # This process's window: the one of the calculator that just ended may linger for a moment.
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Sextant Emulator' 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "the window did not appear"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && break; sleep 0.1; done
    sleep 0.3 # the first frame
}

# Types a number and ENTER, as a person at the keyboard.
key_in() { xdotool type --delay 60 "$1"; xdotool key Return; sleep 0.3; }

# Waits for the program to end by itself; its exit status must be 0, not a signal's.
expect_clean_end() {
    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app_pid" 2>/dev/null; then
        echo "  window $window: $(xprop -id "$window" WM_STATE _NET_WM_STATE 2>&1 | tr '\n' ' ')" >&2
        echo "  the program's windows: $(xdotool search --pid "$app_pid" 2>/dev/null | tr '\n' ' ')" >&2
        echo "  active: $(xdotool getactivewindow 2>&1)" >&2
        fail "$1: the program still runs"
    fi
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" = 0 ] || fail "$1: the program ended with status $status"
}

# A restart from folder $2 shows X = $3 on the display: Ctrl+C copies it.
expect_restart_shows() {
    start_from "$1" "$2"
    expect_x_within "$3.000000000" 3000 "the restart" >/dev/null
    kill -TERM "$app_pid"
    expect_clean_end "the restart"
}

values=(42 4243 4244)
signals=(TERM INT HUP)
for i in 0 1 2; do
    start_from "$work/app/orrery" "$work/app"
    key_in "${values[$i]}"
    kill "-${signals[$i]}" "$app_pid"
    expect_clean_end "SIG${signals[$i]}"
    [ "$(stored_x "$ini")" = "${values[$i]}" ] || fail "SIG${signals[$i]} stored X = '$(stored_x "$ini")'"
    expect_restart_shows "$work/app/orrery" "$work/app" "${values[$i]}"
    pass "SIG${signals[$i]} stored ${values[$i]} and a restart shows it"
done

# A number still being keyed goes in before the state is stored, whatever ends the program.
typed=(555 556)
for i in 0 1; do
    start_from "$work/app/orrery" "$work/app"
    xdotool type --delay 60 "${typed[$i]}"
    sleep 0.3
    if [ "$i" = 0 ]; then kill -TERM "$app_pid"; else xdotool key alt+F4; fi
    expect_clean_end "the close while ${typed[$i]} was keyed"
    [ "$(stored_x "$ini")" = "${typed[$i]}" ] || fail "the keyed ${typed[$i]} stored X = '$(stored_x "$ini")'"
    expect_restart_shows "$work/app/orrery" "$work/app" "${typed[$i]}"
done
pass "SIGTERM and Alt+F4 while 555 and 556 were keyed stored them and a restart shows them"

# Signals keep coming while the settings are stored: none may end the program before the file is
# whole, and no temporary file may stay behind.
start_from "$work/app/orrery" "$work/app"
key_in 7
sent=0
while kill -TERM "$app_pid" 2>/dev/null && ((sent < 400)); do sent=$((sent + 1)); done
expect_clean_end "a flood of $sent SIGTERMs"
[ "$(stored_x "$ini")" = 7 ] || fail "the flood of SIGTERMs stored X = '$(stored_x "$ini")'"
[ "$(tr -d '\r' <"$ini" | grep -c '=')" = 23 ] || fail "the file after the flood is not whole: $(cat "$ini")"
leftover=$(find "$work/app" -name '.orrery.ini.save-*' | head -n1)
[ -z "$leftover" ] || fail "a temporary file stayed behind: $leftover"
pass "$sent SIGTERMs in a row: status 0, the file whole, nothing left behind"

# The window manager's close: its key binding, then a task bar's request.
start_from "$work/app/orrery" "$work/app"
key_in 31
xdotool key alt+F4
expect_clean_end "Alt+F4"
[ "$(stored_x "$ini")" = 31 ] || fail "Alt+F4 stored X = '$(stored_x "$ini")'"
pass "Alt+F4 through openbox stored 31"
start_from "$work/app/orrery" "$work/app"
key_in 32
"$probe" close "$window"
expect_clean_end "the task bar's close"
[ "$(stored_x "$ini")" = 32 ] || fail "the task bar's close stored X = '$(stored_x "$ini")'"
expect_restart_shows "$work/app/orrery" "$work/app" 32
pass "a task bar's close (_NET_CLOSE_WINDOW) stored 32 and a restart shows it"

# A signal while the About box is open: its own event loop runs, and still the program ends storing.
start_from "$work/app/orrery" "$work/app"
key_in 33
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 6)) $((Y + 120)) click 3; sleep 0.4
xdotool key Down Down Down Down Down Down Down Down Return
[ -n "$(wait_window 'orrery.example.org Orrery' 50)" ] || fail "the About box did not open"
kill -TERM "$app_pid"
expect_clean_end "SIGTERM over the About box"
[ "$(stored_x "$ini")" = 33 ] || fail "SIGTERM over the About box stored X = '$(stored_x "$ini")'"
pass "SIGTERM with the About box open stored 33"

# A folder whose name is not valid UTF-8 (Latin-1 and stray bytes): the settings stay beside the
# executable, named in bytes, and a start from another folder finds them.
odd="$work/$(printf 'Rechner \xfc \xff\xfe')"
mkdir -p "$odd"
cp "$binary" "$odd/orrery"
start_from "$odd/orrery" "$work/elsewhere"
key_in 42
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 32)) $((Y + 340)) click 1 sleep 0.1 mousemove $((X + 36)) $((Y + 374)) click 1
expect_clean_end "g EXIT in the odd folder"
[ "$(stored_x "$odd/orrery.ini")" = 42 ] || fail "no settings beside the executable in the odd folder: $(ls -A "$odd" | od -c | head)"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "a file landed in the working folder: $(ls -A "$work/elsewhere")"
[ ! -e "$XDG_CONFIG_HOME/orrery" ] || fail "the settings went to the configuration folder"
expect_restart_shows "$odd/orrery" / 42
pass "a copy in a folder named in non-UTF-8 bytes kept 42 beside itself across starts from elsewhere"
echo "all closing checks passed"
