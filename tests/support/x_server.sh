# The X server and the window manager of the tests that run the real program under Xvfb, sourced
# by tests/support/x_session.sh and by the tests of the installed program. Both expect $work (a
# private folder for the servers' logs) and a fail() function; they set $xvfb_pid and $DISPLAY,
# and $wm_pid, for the caller to end.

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

# Openbox on that display, with the given options; returns once it manages the screen.
start_openbox() {
    openbox "$@" >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    local deadline=$((SECONDS + 10))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$wm_pid" 2>/dev/null || { cat "$work/openbox.log" >&2; fail "openbox did not start"; }
        ((SECONDS < deadline)) || fail "openbox did not take the display within 10 s"
        sleep 0.05
    done
}
