# Shell helpers for the tests that drive the real calculator under Xvfb, sourced by their scripts.
# They expect $work (a private folder holding app/orrery) and a fail() function; they set
# $xvfb_pid, $DISPLAY, $app_pid, $window, $left and $top for the caller to use and clean up.

# A display of our own, "WIDTHxHEIGHTxDEPTH" as its screen. Xvfb's own choice of a free display
# trusts the lock files in /tmp alone, and another X server whose lock file is gone (or that lives
# where this /tmp is not) still holds its sockets: such a display is skipped, and a server that
# could not listen on all of its sockets is ended and the next display tried. Xvfb writes the
# number once it listens. It never resets: a passing client (the accessibility bus's launcher
# marks the root window and leaves) must not take the display away from the next one.
start_xvfb() {
    local first=$((20 + $$ % 400)) n
    for n in $(seq "$first" $((first + 40))); do
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] ||
            grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; then
            continue
        fi
        : >"$work/display"
        exec 3>"$work/display"
        Xvfb ":$n" -displayfd 3 -screen 0 "$1" -nolisten tcp -br -noreset >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        exec 3>&-
        for _ in $(seq 100); do
            [ -s "$work/display" ] && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        if [ -s "$work/display" ] && ! grep -q -e "already running" -e "CreateListener() failed" "$work/xvfb.log"; then
            export DISPLAY=":$n"
            return 0
        fi
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    done
    fail "Xvfb did not start"
}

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

# Starts the calculator and waits until its window is shown and has had its first frame.
start_app() {
    "$work/app/orrery" >"$work/app.log" 2>&1 &
    app_pid=$!
    window="$(wait_window '^Sextant Emulator' 100)"
    [ -n "$window" ] || fail "the window did not appear"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    left=$X top=$Y
    # Without a window manager the keyboard follows the pointer.
    xdotool mousemove $((left + 6)) $((top + 120))
    sleep 0.3  # the first frame
}
