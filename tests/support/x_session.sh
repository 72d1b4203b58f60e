# Shell helpers for the tests that drive the real calculator under Xvfb, sourced by their scripts.
# They expect $work (a private folder holding app/orrery) and a fail() function; they set
# $xvfb_pid, $DISPLAY, $app_pid, $window, $left and $top for the caller to use and clean up.

# A display of our own, "WIDTHxHEIGHTxDEPTH" as its screen; Xvfb writes its number once it listens.
start_xvfb() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -br >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$work/display")"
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
