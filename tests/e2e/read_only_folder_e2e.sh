#!/usr/bin/env bash
# The real calculator under Xvfb, run by an ordinary user, with its settings file in a folder that
# takes no new files: a writable file keeps the session from one run to the next; a read-only one
# is left as it was. Everything lives in a temporary folder; processes end by their ids.
# Usage: read_only_folder_e2e.sh <orrery executable>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary="$1"

# Root writes into any folder, so the program runs as nobody; a user other than root is one already.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || { echo "SKIP: setpriv is needed to run as an ordinary user"; exit 0; }
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

begin_session rofolder "$binary"
chmod 755 "$work" "$work/app" "$work/app/orrery"
[ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$HOME" "$XDG_RUNTIME_DIR"

start_xvfb 1280x1024x24

click_at() { xdotool mousemove $((left + $1)) $((top + $2)) click 1; sleep 0.08; }

close_with_g_exit() {
    click_at 32 340
    click_at 36 374
    wait_exit "g EXIT"
}

# A session: the stored X is shown, 42 is keyed and entered, g EXIT stores and ends; the next
# start shows the 42 that the file then holds.
session() {
    start_app "${as_user[@]}"
    expect_x_within "5.000000000" 3000 "$1: the start" >/dev/null
    xdotool type --delay 50 42; xdotool key Return; sleep 0.1
    close_with_g_exit
    start_app "${as_user[@]}"
    expect_x_within "42.000000000" 3000 "$1: after a restart" >/dev/null
    close_with_g_exit
}

stored='[OrreryMain]\r\nOrrery.Stack[0]=5\r\nStayOnTop=1\r\n'

# A writable file in a read-only folder: written in place, the session is kept.
printf "$stored" >"$work/app/orrery.ini"
chmod 666 "$work/app/orrery.ini"
inode_before="$(stat -c %i "$work/app/orrery.ini")"
chmod 555 "$work/app"
session "writable file"
[ "$(stat -c %i "$work/app/orrery.ini")" = "$inode_before" ] || fail "the file was replaced, not written"
tr -d '\r' <"$work/app/orrery.ini" | grep -q '^Orrery.Stack\[0\]=42$' || fail "the file lacks X = 42"
[ "$(ls -A "$work/app")" = "$(printf 'orrery\norrery.ini')" ] || fail "the folder holds $(ls -A "$work/app")"
pass "a writable settings file in a read-only folder kept the session (42 after a restart)"

# Neither the folder nor the file takes writes: the file stays as it was, and the sessions go to the
# user's configuration folder, which starts from what the file held.
chmod 755 "$work/app"
printf "$stored" >"$work/app/orrery.ini"
chmod 444 "$work/app/orrery.ini"
chmod 555 "$work/app"
session "read-only file"
[ "$(cat "$work/app/orrery.ini")" = "$(printf "$stored")" ] || fail "the read-only file changed"
fallback="$XDG_CONFIG_HOME/orrery/orrery.ini"
tr -d '\r' <"$fallback" | grep -q '^Orrery.Stack\[0\]=42$' || fail "the user's settings file lacks X = 42"
pass "a read-only settings file in a read-only folder stayed as it was; the session went to $fallback"
echo "all read-only folder checks passed"
