#!/usr/bin/env bash
# Writes cmake/startup_order.txt, the functions of the calculator that a start runs until a while
# after its first frame, by their linker names (see cmake/startup_order.cmake). Two starts under
# callgrind on a private Xvfb display: a first start (Sound on, no settings file), and a start with
# Sound off from a settings file. Needs Xvfb, valgrind and python3.
# Usage: tools/startup_order.sh [BUILD]   (an optimised build; default build/test)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
program="$build/app/orrery"
[ -x "$program" ] || { echo "startup_order: no program at $program" >&2; exit 1; }
# Under callgrind a start takes a few seconds; this is well past the first frame.
seconds="${STARTUP_ORDER_SECONDS:-20}"

work="$(mktemp -d "${TMPDIR:-/tmp}/orrery-startup-order.XXXXXX")"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "startup_order: $*" >&2
    exit 1
}
. "$root/tests/support/x_server.sh"
. "$root/tests/support/private_home.sh"
start_xvfb 1280x1024x24
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

run() { # a name, then the settings file's text (empty: none)
    local folder="$work/$1"
    mkdir -p "$folder"
    cp "$program" "$folder/orrery"
    [ -n "$2" ] && printf '%b' "$2" >"$folder/orrery.ini"
    (
        use_private_home "$folder/home"
        exec valgrind --tool=callgrind --callgrind-out-file="$work/$1.callgrind" "$folder/orrery"
    ) >"$work/$1.log" 2>&1 &
    local pid=$!
    sleep "$seconds"
    callgrind_control --dump "$pid" >/dev/null 2>&1
    sleep 2
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    ls "$work/$1.callgrind".* >/dev/null 2>&1 || fail "no profile of the $1 start (see $work/$1.log)"
}
run first ""
run quiet '[OrreryMain]\r\nSound=0\r\n'

nm --defined-only "$program" >"$work/names"
nm --defined-only -C "$program" >"$work/readable"
python3 - "$work" "$root/cmake/startup_order.txt" <<'EOF'
import glob, re, sys
work, out = sys.argv[1], sys.argv[2]
# A readable function name for each linker name, by the two listings' common order.
linker = {}
for raw, readable in zip(open(work + "/names"), open(work + "/readable")):
    kind_raw, kind = raw.split(" ", 2), readable.split(" ", 2)
    if len(kind_raw) == 3 and kind_raw[1] in "tTwW":
        linker.setdefault(kind[2].rstrip("\n"), []).append(kind_raw[2].rstrip("\n"))
run = set()
for profile in glob.glob(work + "/*.callgrind.*"):
    objects, functions, current = {}, {}, None
    lines = open(profile, errors="replace").read().split("\n")
    for line in lines:  # callgrind names each object and function once, by number, where first met
        for kind, table in (("ob", objects), ("fn", functions)):
            m = re.match(r"^c?%s=\((\d+)\) (.*)$" % kind, line)
            if m: table[m.group(1)] = m.group(2)
    for line in lines:
        m = re.match(r"^ob=\((\d+)\)", line)
        if m: current = objects[m.group(1)]
        m = re.match(r"^fn=\((\d+)\)", line)
        if m and current and current.endswith("/orrery"): run.add(functions[m.group(1)])
names = sorted({n for f in run for n in linker.get(f, [])})
if len(names) < 100: sys.exit("startup_order: only %d functions found; is the program built with symbols?" % len(names))
open(out, "w").write("".join(n + "\n" for n in names))
print("startup_order: %d functions written to %s" % (len(names), out))
EOF
