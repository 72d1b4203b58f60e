#!/usr/bin/env bash
# Starts an installed Orrery as an unprivileged user under Xvfb and drives it with the mouse at its
# key hot spots, as a person would.
# Usage:
#   installed_program_test.sh settings-prefix <build folder>  install into a temporary prefix that
#                                                             stays writable, as ~/.local does
#   installed_program_test.sh settings-deb <package.deb>      unpack the package with dpkg-deb -x and
#                                                             make it read-only, as a system install is
#   installed_program_test.sh copy <build folder>             a copy of the installed program in a
#                                                             folder of its own (a USB stick)
#   installed_program_test.sh launch <build folder>           start the installed menu entry, then
#                                                             the desktop shortcut, with gio launch
#   installed_program_test.sh command-line <build folder> <version>
#                                                             --help, --version and a wrong option
#                                                             with no display at all
#   installed_program_test.sh one-per-settings <build folder> <x11 probe>
#                                                             a second start brings the first to the
#                                                             front, under a window manager
# An installed program keeps its settings in the user's configuration folder, writable or not; a
# copy that is not installed keeps them beside itself.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
# A command that fails unexpectedly says where.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
script=$(readlink -f "$0")
. "$(dirname "$script")/../support/private_home.sh"
. "$(dirname "$script")/../support/x_server.sh"
id=org.example.Orrery

# Window-relative centres of the hot spots used here.
declare -A key=([4]="79 303" [2]="123 340" [ENTER]="51 230" [+]="213 374" [g]="32 340" [EXIT]="36 374")
DesignGeometry="517 169 244 415"

# ---------------------------------------------------------------- inside the user's session

# Prints the id of the program's visible window; $1 is xdotool's search criterion.
wait_window() {
    local deadline=$((SECONDS + 15)) wid
    while ((SECONDS < deadline)); do
        wid=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1 || true)
        if [ -n "$wid" ]; then echo "$wid"; return 0; fi
        sleep 0.2
    done
    return 1
}

press() {
    local xy
    for name in "$@"; do
        xy=${key[$name]}
        # shellcheck disable=SC2086
        xdotool mousemove --window "$wid" $xy mousedown 1 sleep 0.05 mouseup 1 sleep 0.15
    done
}

expect_geometry() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$X $Y $WIDTH $HEIGHT" = "$DesignGeometry" ] ||
        fail "$1: window at $X,$Y size ${WIDTH}x$HEIGHT, expected position and size $DesignGeometry"
}

# Waits until process $1 has ended, at most 10 s.
wait_gone() {
    local deadline=$((SECONDS + 10))
    while kill -0 "$1" 2>/dev/null; do
        ((SECONDS < deadline)) || { kill "$1"; fail "$2: the program still runs 10 s after g EXIT"; }
        sleep 0.1
    done
}

# Windows profile files may end their lines with CR LF; compare without the CR.
ini_value() { tr -d '\r' <"$ini" | sed -n "s/^$1=//p"; }

expect_settings() {
    [ -f "$ini" ] || fail "$1: no settings file at $ini; files under HOME: $(cd "$HOME" && find . -type f | tr '\n' ' ')"
    tr -d '\r' <"$ini" | grep -qx '\[OrreryMain\]' || { cat "$ini"; fail "$1: $ini has no [OrreryMain] section"; }
    for k in Left Top Orrery.Mode Orrery.TrigMode Orrery.FixLen Sound Orrery.LastX StayOnTop \
             'Orrery.Stack\[0\]' 'Orrery.Stack\[3\]' 'Orrery.Reg\[0\]' 'Orrery.Reg\[9\]'; do
        [ -n "$(ini_value "$k")" ] || fail "$1: $ini lacks the key $k"
    done
    [ "$(ini_value Left) $(ini_value Top)" = "517 169" ] || fail "$1: stored position $(ini_value Left),$(ini_value Top)"
    [ "$(ini_value 'Orrery.Stack\[0\]')" = "$2" ] ||
        fail "$1: stored X is '$(ini_value 'Orrery.Stack\[0\]')', expected $2"
}

# No settings file anywhere but at $ini: not beside the program, not in the other home.
expect_only_ini() {
    local found
    found=$(find "$root" "$HOME" -name '*.ini' 2>/dev/null | grep -vxF "$ini" | head -n1 || true)
    [ -z "$found" ] || fail "a settings file appeared at $found; it belongs at $ini"
}

# Runs the executable $1 twice: the first start keys 42 ENTER and closes with g EXIT; the second
# start must find X and Y again, so + leaves 84. The settings must be at $ini and nowhere else.
two_starts() {
    local exe=$1 pid
    start_xvfb 1280x1024x24

    "$exe" >"$work/run1.log" 2>&1 &
    pid=$!
    wid=$(wait_window --pid "$pid") || { cat "$work/run1.log"; fail "first start: no window within 15 s"; }
    expect_geometry "first start"
    press 4 2 ENTER g EXIT
    wait_gone "$pid" "first start"
    expect_settings "first start" 42
    expect_only_ini

    "$exe" >"$work/run2.log" 2>&1 &
    pid=$!
    wid=$(wait_window --pid "$pid") || { cat "$work/run2.log"; fail "second start: no window within 15 s"; }
    expect_geometry "second start"
    press + g EXIT
    wait_gone "$pid" "second start"
    expect_settings "second start" 84
    expect_only_ini
    echo "settings kept in $ini across two starts of $exe"
}

inner_settings() {
    ini="$XDG_CONFIG_HOME/orrery/orrery.ini"
    if [ -w "$root/usr/bin" ]; then echo "the installed program's folder is writable"; fi
    two_starts "$root/usr/bin/orrery"
}

# The installed program copied to a folder of its own is no installation: it keeps its file there.
inner_copy() {
    local stick=$work/stick
    mkdir -p "$stick"
    cp "$root/usr/bin/orrery" "$stick/orrery"
    ini="$stick/orrery.ini"
    two_starts "$stick/orrery"
}

# Starts desktop entry $1 with gio launch; checks the window belongs to the installed binary $2.
launch_and_close() {
    local entry=$1 exe=$2 what=$3 pid
    gio launch "$entry" >"$work/launch.log" 2>&1 || { cat "$work/launch.log"; fail "gio launch $what failed"; }
    wid=$(wait_window --classname '^orrery$') || { cat "$work/launch.log"; fail "$what: no orrery window within 15 s"; }
    pid=$(xdotool getwindowpid "$wid")
    [ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$exe")" ] ||
        fail "$what started $(readlink -f "/proc/$pid/exe"), not the installed $exe"
    # The launcher's StartupWMClass must name the window's class, or docks show a second icon.
    local class wmclass
    class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$id.desktop")
    wmclass=$(xprop -id "$wid" WM_CLASS)
    grep -q "\"$class\"" <<<"$wmclass" || fail "StartupWMClass=$class does not match the window's $wmclass"
    sleep 0.3 # the first frame: a click before it may reach a window that does not take it yet
    press g EXIT
    wait_gone "$pid" "$what"
}

inner_launch() {
    local prefix=$root/usr
    export PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share:/usr/share"
    ini="$XDG_CONFIG_HOME/orrery/orrery.ini"
    start_xvfb 1280x1024x24
    grep -qx 'StartupNotify=true' "$prefix/share/applications/$id.desktop" ||
        fail "the menu entry does not ask for startup notification"
    launch_and_close "$prefix/share/applications/$id.desktop" "$prefix/bin/orrery" "the menu entry"
    [ -f "$ini" ] || fail "the program started from the menu entry stored no settings at $ini"
    # The first start puts a shortcut on the desktop; it must start the same installed binary.
    local shortcut=$HOME/Desktop/Orrery.desktop
    [ -f "$shortcut" ] || fail "the first start made no desktop shortcut at $shortcut"
    launch_and_close "$shortcut" "$prefix/bin/orrery" "the desktop shortcut"
    echo "the menu entry and the desktop shortcut both start $prefix/bin/orrery"
}

# Runs "$@" with no display; leaves its status in $status and its output in $out and $err.
without_display() {
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$work/out" 2>"$work/err"
    status=$?
    set -e
    out=$(cat "$work/out") err=$(cat "$work/err")
}

inner_command_line() {
    local version=$1 exe=$root/usr/bin/orrery stick=$work/stick
    without_display "$exe" --help
    [ "$status" = 0 ] || fail "--help ended with status $status: $err"
    [ -z "$err" ] || fail "--help wrote to stderr: $err"
    grep -q '^Usage: orrery' <<<"$out" || fail "--help does not begin with the usage: $out"
    for needed in --version -platform XDG_CONFIG_HOME XDG_RUNTIME_DIR QT_QPA_PLATFORM QT_LOGGING_RULES \
                  QT_SCALE_FACTOR 'Exit status'; do
        grep -qF -- "$needed" <<<"$out" || fail "--help does not mention $needed"
    done
    grep -qxF "  This copy: $XDG_CONFIG_HOME/orrery/orrery.ini" <<<"$out" ||
        fail "--help of the installed program names another settings file: $(grep 'This copy' <<<"$out")"
    [ ! -e "$XDG_CONFIG_HOME/orrery" ] || fail "--help made the configuration folder"
    echo "--help: status 0, $(wc -l <<<"$out") lines, settings at $XDG_CONFIG_HOME/orrery/orrery.ini"

    mkdir -p "$stick"
    cp "$exe" "$stick/orrery"
    without_display "$stick/orrery" -h
    grep -qxF "  This copy: $stick/orrery.ini" <<<"$out" ||
        fail "-h of a copy names another settings file: $(grep 'This copy' <<<"$out")"

    without_display "$exe" --version
    [ "$status" = 0 ] && [ "$out" = "orrery $version" ] && [ -z "$err" ] ||
        fail "--version: status $status, output '$out', errors '$err'"
    echo "--version: status 0, '$out'"

    # An answer that cannot be written is a failure, told on stderr.
    for answer in --help --version; do
        status=0
        err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$exe" "$answer" 2>&1 >/dev/full) || status=$?
        [ "$status" = 1 ] && [ -n "$err" ] || fail "$answer >/dev/full: status $status, errors '$err'"
        echo "$answer >/dev/full: status 1, '$err'"
    done

    for wrong in --frobnicate -x stray; do
        without_display "$exe" "$wrong"
        [ "$status" = 2 ] || fail "$wrong ended with status $status"
        [ -z "$out" ] || fail "$wrong wrote to stdout: $out"
        [ "$(wc -l <<<"$err")" = 1 ] || fail "$wrong gave more than one line: $err"
        grep -qF "'$wrong'" <<<"$err" && grep -qF -- "--help" <<<"$err" ||
            fail "$wrong: the line neither names it nor points to --help: $err"
        echo "$wrong: status 2, '$err'"
    done
    without_display "$exe" -platform
    [ "$status" = 2 ] || fail "-platform without its value ended with status $status"
    [ ! -e "$XDG_CONFIG_HOME/orrery" ] || fail "the command line made the configuration folder"
}

# The pids of running processes whose executable is $1.
processes_of() {
    local exe
    exe=$(readlink -f "$1")
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/exe" 2>/dev/null || true)" = "$exe" ] && echo "${proc#/proc/}"
    done
    return 0
}

active_window() { printf '%d' "$(xdotool getactivewindow 2>/dev/null || echo 0)"; }

# Activates window $1 as a click would, and waits until the window manager reports it active.
activate() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    local deadline=$((SECONDS + 5))
    until [ "$(active_window)" = "$1" ]; do
        ((SECONDS < deadline)) || fail "$2: could not activate window $1"
        sleep 0.1
    done
}

# Waits up to 5 s for the startup message "remove: ID=$1" on the root window.
expect_startup_removed() {
    local deadline=$((SECONDS + 5))
    until grep -qxF "remove: ID=$1" "$work/startup.log"; do
        ((SECONDS < deadline)) || fail "$2: no end of the startup notification for $1; seen: $(cat "$work/startup.log")"
        sleep 0.1
    done
}

# A second start while the installed calculator runs brings it to the front, ends its own launch's
# startup notification and leaves; a copy with its own settings runs beside it; a calculator that
# was killed leaves nothing that delays the next start.
inner_one_per_settings() {
    local probe=$1 exe=$root/usr/bin/orrery stick=$work/stick first second copy copy_pid started
    start_xvfb 1280x1024x24
    start_openbox
    "$probe" startup-messages >"$work/startup.log" 2>&1 &
    local probe_pid=$!
    local deadline=$((SECONDS + 5))
    until grep -qx listening "$work/startup.log"; do
        ((SECONDS < deadline)) || fail "the startup message probe did not start"
        sleep 0.05
    done

    # The first start's own launch, as a launcher with StartupNotify=true hands it over.
    local first_id
    first_id="orrery-first_TIME$("$probe" time)"
    DESKTOP_STARTUP_ID=$first_id "$exe" >"$work/first.log" 2>&1 &
    first=$!
    wid=$(wait_window --pid "$first") || { cat "$work/first.log"; fail "first start: no window"; }
    local first_window=$wid
    expect_startup_removed "$first_id" "first start"
    # Once: the About box and the desktop shortcut, which follow the first frame, send none.
    sleep 1
    local ends
    ends=$(grep -cxF "remove: ID=$first_id" "$work/startup.log" || true)
    [ "$ends" = 1 ] || fail "first start: $ends ends of its startup notification: $(cat "$work/startup.log")"
    echo "first start: window $first_window ended the startup notification of its launch, once"

    mkdir -p "$stick"
    cp "$exe" "$stick/orrery"
    "$stick/orrery" >"$work/copy.log" 2>&1 &
    copy_pid=$!
    copy=$(wait_window --pid "$copy_pid") || { cat "$work/copy.log"; fail "a copy with its own settings did not start"; }
    echo "a copy with its own settings file runs beside it: window $copy"

    local attempt id
    for attempt in with-startup-id plain; do
        activate "$copy" "$attempt"
        id=""
        [ "$attempt" = with-startup-id ] && id="orrery-second_TIME$("$probe" time)"
        started=$SECONDS
        set +e
        if [ -n "$id" ]; then
            DESKTOP_STARTUP_ID=$id timeout 20 "$exe" >"$work/second.log" 2>&1
        else
            env -u DESKTOP_STARTUP_ID timeout 20 "$exe" >"$work/second.log" 2>&1
        fi
        local status=$?
        set -e
        [ "$status" = 0 ] || { cat "$work/second.log"; fail "second start ($attempt) ended with status $status"; }
        ((SECONDS - started <= 5)) || fail "second start ($attempt) took $((SECONDS - started)) s to hand over"
        deadline=$((SECONDS + 5))
        until [ "$(active_window)" = "$first_window" ]; do
            ((SECONDS < deadline)) ||
                fail "second start ($attempt): window $(active_window) is active, not the first calculator's $first_window"
            sleep 0.1
        done
        [ "$(processes_of "$exe" | wc -l)" = 1 ] || fail "second start ($attempt): $(processes_of "$exe" | wc -l) calculators run"
        kill -0 "$first" 2>/dev/null || fail "second start ($attempt): the first calculator ended"
        [ -z "$id" ] || expect_startup_removed "$id" "second start"
        # The first window is above the copy's now: last in the stacking order of the two.
        local stacking
        stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x' |
            while read -r w; do printf '%d\n' "$w"; done | grep -xE "$first_window|$copy" | tail -n1)
        [ "$stacking" = "$first_window" ] || fail "second start ($attempt): the first calculator was not raised"
        echo "second start ($attempt): ended with status 0 at once; the first calculator is active and on top"
    done
    kill -0 "$copy_pid" 2>/dev/null || fail "the copy ended"

    # Killed: its socket stays behind, and must not delay the next start.
    kill -KILL "$first"
    wait "$first" 2>/dev/null || true
    local socket
    socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'orrery-*.socket' | head -n2)
    [ "$(wc -l <<<"$socket")" = 2 ] || fail "expected the sockets of the killed calculator and of the copy: $socket"
    local before_ms after_ms
    before_ms=$(date +%s%3N)
    "$exe" >"$work/again.log" 2>&1 &
    local again=$!
    wid=$(wait_window --pid "$again") || { cat "$work/again.log"; fail "no window after the killed calculator"; }
    after_ms=$(date +%s%3N)
    ((after_ms - before_ms < 5000)) || fail "the start after a killed calculator took $((after_ms - before_ms)) ms"
    echo "a start after the killed calculator: window after $((after_ms - before_ms)) ms"
    # And it holds the settings file now: one more start hands over to it.
    timeout 20 "$exe" >"$work/third.log" 2>&1 || { cat "$work/third.log"; fail "the start after that did not hand over"; }
    [ "$(processes_of "$exe" | wc -l)" = 1 ] || fail "after the killed calculator two calculators run"

    kill "$again" "$copy_pid" "$probe_pid" 2>/dev/null || true
    wait "$again" "$copy_pid" 2>/dev/null || true
}

inner() {
    local mode=$1
    root=$2 work=$3
    shift 3
    [ "$(id -u)" -ne 0 ] || fail "the program must not run as root here"
    # A private session bus, so nothing reaches a bus outside the test and nothing is left behind.
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
        exec dbus-run-session -- bash "$script" __inner "$mode" "$root" "$work" "$@"
    fi
    trap 'for p in ${wm_pid:-} ${xvfb_pid:-}; do kill "$p" 2>/dev/null; done; true' EXIT
    case "$mode" in
    settings) inner_settings ;;
    copy) inner_copy ;;
    launch) inner_launch ;;
    command-line) inner_command_line "$@" ;;
    one-per-settings) inner_one_per_settings "$@" ;;
    esac
}

# ---------------------------------------------------------------- outside: prepare and switch user

outer() {
    local mode=$1 source=$2
    shift 2
    work=$(mktemp -d "${TMPDIR:-/tmp}/orrery-installed.XXXXXX")
    chmod 755 "$work"
    trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
    root=$work/root
    local extra=()
    case "$mode" in
    settings-prefix | copy | launch | command-line) cmake --install "$source" --prefix "$root/usr" --component Unspecified >/dev/null ;;
    one-per-settings)
        cmake --install "$source" --prefix "$root/usr" --component Unspecified >/dev/null
        install -m 755 "$1" "$work/x11_probe"
        extra=("$work/x11_probe")
        ;;
    settings-deb) dpkg-deb -x "$source" "$root" ;;
    *) fail "unknown mode $mode" ;;
    esac
    [ "$mode" = command-line ] && extra=("$1")
    [ -x "$root/usr/bin/orrery" ] || fail "no executable at $root/usr/bin/orrery"
    # A system installation cannot be written; a prefix in the user's home can.
    if [ "$mode" = settings-deb ]; then chmod -R a-w "$root"; fi

    # The user the program runs as may not reach the source tree (a checkout in a private folder):
    # it runs a copy of this script and of the helpers that it sources.
    local copy=$work/scripts/packaging/${script##*/} helper
    install -D -m 755 "$script" "$copy"
    for helper in private_home.sh x_server.sh; do
        install -D -m 644 "$(dirname "$script")/../support/$helper" "$work/scripts/support/$helper"
    done

    local home=$work/home variables envs
    variables=$(private_home_variables "$work")
    mapfile -t envs <<<"$variables"
    envs+=(PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 PULSE_SERVER=unix:/nonexistent)
    mkdir -p "$home/Desktop" "$home/.config" "$work/session"
    local inner_mode=${mode%-prefix}
    inner_mode=${inner_mode%-deb}
    if [ "$(id -u)" -eq 0 ]; then
        # The user owns its home and session; the installation stays root's, as a package's is.
        chown -R nobody:nogroup "$home" "$work/runtime" "$work/session"
        if [ "$mode" != settings-deb ]; then chown -R nobody:nogroup "$root"; fi
        setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env -i "${envs[@]}" USER=nobody bash "$copy" __inner "$inner_mode" "$root" "$work/session" "${extra[@]}"
    else
        env -i "${envs[@]}" USER="$(id -un)" bash "$copy" __inner "$inner_mode" "$root" "$work/session" "${extra[@]}"
    fi
}

if [ "${1:-}" = __inner ]; then
    shift
    inner "$@"
else
    outer "$@"
fi
