# Shell helpers for the tests that drive the real calculator under Xvfb, sourced by their scripts.
# begin_session lays out what each of them starts from; the others set $xvfb_pid, $DISPLAY,
# $app_pid, $window, $left and $top for the caller to use, and the exit ends what they started.
. "$(dirname "${BASH_SOURCE[0]}")/private_home.sh"
. "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

# A private folder $work named after $1 (removed at exit, with whatever was made read-only in it),
# the private home inside it, a copy of the program $2 at $work/app/orrery, the C locale, no sound
# server, and the plain X11 platform at scale 1. A script changes what it needs after this.
begin_session() {
    work="$(mktemp -d "${TMPDIR:-/tmp}/orrery-$1.XXXXXX")"
    xvfb_pid="" app_pid="" session_pid_names=()
    trap end_session EXIT
    use_private_home "$work"
    mkdir -p "$work/app" "$HOME/Desktop"
    cp "$2" "$work/app/orrery"
    export LC_ALL=C.UTF-8 PULSE_SERVER=unix:/nonexistent
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
}

# Names the variables that hold the ids of further processes (a window manager, a clipboard owner)
# for the exit to end, whatever they hold by then.
end_at_exit() { session_pid_names+=("$@"); }

# The calculator is killed outright: it stores its state on SIGTERM, and that save must not race
# the removal of its folder.
end_session() {
    local name pid
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
    for name in "${session_pid_names[@]}"; do
        pid="${!name:-}"
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}

fail() { echo "FAIL: $*" >&2; [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" >&2; exit 1; }
pass() { echo "ok: $*"; }
now_ms() { date +%s%3N; }

# Prints the id of the first shown window whose name matches the pattern, waiting up to the given
# number of tenths of a second; prints nothing when none appears in that time.
wait_window() {
    local found=""
    for _ in $(seq $(( $2 * 2 ))); do
        found="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
        [ -n "$found" ] && break
        sleep 0.05
    done
    printf '%s' "$found"
}

# Starts the calculator, behind the command and arguments given (none: as it is), and waits until
# its window is shown and has had its first frame.
start_app() {
    "$@" "$work/app/orrery" >"$work/app.log" 2>&1 &
    app_pid=$!
    window="$(wait_window '^Sextant Emulator' 100)"
    [ -n "$window" ] || fail "the window did not appear"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    left=$X top=$Y
    # Without a window manager the keyboard follows the pointer.
    xdotool mousemove $((left + 6)) $((top + 120))
    sleep 0.3  # the first frame
}

# The clipboard's text. Bounded, so that an owner that never answers (or quits while it hands over
# a large selection) fails a check instead of hanging it.
clipboard() { timeout 2 xclip -selection clipboard -o 2>/dev/null || true; }

# Waits at most the given milliseconds for the X line, as Copy gives it, to read as expected and
# prints how long that took; $3, when given, names the step in the failure. Copy makes the
# calculator the clipboard's owner.
expect_x_within() {
    local expected="$1" limit="$2" step="${3:+$3: }" start seen=""
    start=$(now_ms)
    while [ $(( $(now_ms) - start )) -le "$limit" ]; do
        xdotool key ctrl+c
        seen="$(clipboard)"
        [ "$seen" = "$expected" ] && { echo $(( $(now_ms) - start )); return 0; }
        sleep 0.02
    done
    fail "${step}X line '$seen' after ${limit} ms, expected '$expected'"
}

# The calculator's window as a picture, into the screenshot folder $shots when the run names one;
# $scale is the scale the window is drawn at.
shot() {
    [ -n "${shots:-}" ] || return 0
    mkdir -p "$shots"
    import -window root "$work/root.png"
    convert "$work/root.png" -crop "$((244 * ${scale:-1}))x$((415 * ${scale:-1}))+$left+$top" +repage "$shots/$1"
    pass "screenshot $shots/$1"
}

# Waits up to five seconds for the calculator to end of itself, successfully ($1 names the step).
wait_exit() {
    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$app_pid" 2>/dev/null; then fail "$1: the program is still running"; fi
    wait "$app_pid" || fail "$1: the program ended with a failure"
    app_pid=""
}
