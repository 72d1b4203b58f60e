#!/usr/bin/env bash
# Starts an installed Orrery as an unprivileged user under Xvfb and drives it with the mouse at its
# key hot spots, as a person would.
# Usage:
#   installed_program_test.sh settings-prefix <build folder>  install into a temporary prefix
#   installed_program_test.sh settings-deb <package.deb>      unpack the package with dpkg-deb -x
#   installed_program_test.sh launch <build folder>           start the installed menu entry, then
#                                                             the desktop shortcut, with gio launch
# The program's folder is made read-only, as in a system installation, so the settings must go to
# the user's configuration folder.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
script=$(readlink -f "$0")
. "$(dirname "$script")/../support/private_home.sh"
id=org.example.Orrery

# Window-relative centres of the hot spots used here.
declare -A key=([4]="79 303" [2]="123 340" [ENTER]="51 230" [+]="213 374" [g]="32 340" [EXIT]="36 374")
DesignGeometry="517 169 244 415"

# ---------------------------------------------------------------- inside the user's session

start_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local deadline=$((SECONDS + 10))
    until [ -s "$work/display" ]; do
        kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
        ((SECONDS < deadline)) || fail "Xvfb gave no display number within 10 s"
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$work/display")"
}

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

expect_no_ini_beside() {
    local found
    found=$(find "$root" -name '*.ini' | head -n1)
    [ -z "$found" ] || fail "a settings file appeared inside the installation: $found"
}

# Runs the installed executable $1 twice: the first start keys 42 ENTER and closes with g EXIT;
# the second start must find X and Y again, so + leaves 84.
inner_settings() {
    local exe=$1 pid
    ini="$XDG_CONFIG_HOME/orrery/orrery.ini"
    start_display

    "$exe" >"$work/run1.log" 2>&1 &
    pid=$!
    wid=$(wait_window --pid "$pid") || { cat "$work/run1.log"; fail "first start: no window within 15 s"; }
    expect_geometry "first start"
    press 4 2 ENTER g EXIT
    wait_gone "$pid" "first start"
    expect_settings "first start" 42
    expect_no_ini_beside

    "$exe" >"$work/run2.log" 2>&1 &
    pid=$!
    wid=$(wait_window --pid "$pid") || { cat "$work/run2.log"; fail "second start: no window within 15 s"; }
    expect_geometry "second start"
    press + g EXIT
    wait_gone "$pid" "second start"
    expect_settings "second start" 84
    expect_no_ini_beside
    echo "settings kept in $ini across two starts of $exe"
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
    press g EXIT
    wait_gone "$pid" "$what"
}

inner_launch() {
    local prefix=$root/usr
    export PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share:/usr/share"
    ini="$XDG_CONFIG_HOME/orrery/orrery.ini"
    start_display
    launch_and_close "$prefix/share/applications/$id.desktop" "$prefix/bin/orrery" "the menu entry"
    [ -f "$ini" ] || fail "the program started from the menu entry stored no settings at $ini"
    # The first start puts a shortcut on the desktop; it must start the same installed binary.
    local shortcut=$HOME/Desktop/Orrery.desktop
    [ -f "$shortcut" ] || fail "the first start made no desktop shortcut at $shortcut"
    launch_and_close "$shortcut" "$prefix/bin/orrery" "the desktop shortcut"
    echo "the menu entry and the desktop shortcut both start $prefix/bin/orrery"
}

inner() {
    local mode=$1
    root=$2 work=$3
    [ "$(id -u)" -ne 0 ] || fail "the program must not run as root here"
    # A private session bus, so nothing reaches a bus outside the test and nothing is left behind.
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
        exec dbus-run-session -- bash "$script" __inner "$@"
    fi
    trap '[ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null; true' EXIT
    case "$mode" in
    settings) inner_settings "$root/usr/bin/orrery" ;;
    launch) inner_launch ;;
    esac
}

# ---------------------------------------------------------------- outside: prepare and switch user

outer() {
    local mode=$1 source=$2
    work=$(mktemp -d "${TMPDIR:-/tmp}/orrery-installed.XXXXXX")
    chmod 755 "$work"
    trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
    root=$work/root
    case "$mode" in
    settings-prefix | launch) cmake --install "$source" --prefix "$root/usr" --component Unspecified >/dev/null ;;
    settings-deb) dpkg-deb -x "$source" "$root" ;;
    *) fail "unknown mode $mode" ;;
    esac
    [ -x "$root/usr/bin/orrery" ] || fail "no executable at $root/usr/bin/orrery"
    chmod -R a-w "$root"

    local home=$work/home variables envs
    variables=$(private_home_variables "$work")
    mapfile -t envs <<<"$variables"
    envs+=(PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8)
    mkdir -p "$home/Desktop" "$home/.config" "$work/session"
    local inner_mode=${mode%-*}
    [ "$mode" = launch ] && inner_mode=launch
    if [ "$(id -u)" -eq 0 ]; then
        chown -R nobody:nogroup "$home" "$work/runtime" "$work/session"
        setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env -i "${envs[@]}" USER=nobody bash "$script" __inner "$inner_mode" "$root" "$work/session"
    else
        env -i "${envs[@]}" USER="$(id -un)" bash "$script" __inner "$inner_mode" "$root" "$work/session"
    fi
}

if [ "${1:-}" = __inner ]; then
    shift
    inner "$@"
else
    outer "$@"
fi
