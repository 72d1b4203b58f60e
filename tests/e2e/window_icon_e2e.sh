#!/usr/bin/env bash
# The window icon as the window system holds it (_NET_WM_ICON), at a scale of 1 and of 2: every
# picture of a size the build rendered carries exactly the pixels of the installed theme icon of
# that size (straight-alpha words, as the PNG holds them), and the sizes in between that a scaled
# screen asks for are there too.
# Usage: window_icon_e2e.sh <orrery executable> <theme icon folder (<n>x<n>/apps/*.png)>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary="$1"
theme="$2"
begin_session window-icon "$binary"
start_xvfb 1280x1024x24

# The icon is set after the first frame, all its pictures in one request: wait until it is there.
read_icon() {
    for _ in $(seq 100); do
        xprop -len 100000000 -notype -id "$window" -f _NET_WM_ICON 32c _NET_WM_ICON >"$1" 2>/dev/null || true
        grep -q '=' "$1" && return 0
        sleep 0.05
    done
    fail "the window has no icon: $(cat "$1")"
}

# Splits the property into its pictures; writes <side>.bgra for each (the words as little-endian
# bytes, blue, green, red, alpha) and prints the sides in order.
split_icon() {
    python3 - "$1" "$2" <<'EOF'
import struct, sys
words = [int(w) for w in open(sys.argv[1]).read().split("=", 1)[1].replace("\n", " ").split(",")]
at, sides = 0, []
while at < len(words):
    side, height = words[at], words[at + 1]
    assert side == height, f"picture of {side} x {height}"
    pixels = words[at + 2:at + 2 + side * side]
    assert len(pixels) == side * side, f"picture of {side} cut short"
    with open(f"{sys.argv[2]}/{side}-{len(sides)}.bgra", "wb") as out:
        out.write(struct.pack(f"<{len(pixels)}I", *pixels))
    sides.append(side)
    at += 2 + side * side
print(" ".join(map(str, sides)))
EOF
}

for scale in 1 2; do
    export QT_SCALE_FACTOR=$scale
    start_app
    unset QT_SCALE_FACTOR
    mkdir -p "$work/icon-$scale"
    read_icon "$work/icon-$scale.txt"
    sides="$(split_icon "$work/icon-$scale.txt" "$work/icon-$scale")"
    # Qt asks for each size the icon offers, in device pixels.
    want="$(for n in 16 24 32 48 64 128 256; do echo $((n * scale > 256 ? 256 : n * scale)); done | tr '\n' ' ')"
    [ "$sides " = "$want" ] || fail "at scale $scale the window icon holds sizes '$sides', not '$want'"
    compared=0
    for file in "$work/icon-$scale"/*.bgra; do
        side="$(basename "$file" | cut -d- -f1)"
        png="$theme/${side}x${side}/apps/org.example.Orrery.png"
        [ -f "$png" ] || continue
        convert "$png" -depth 8 bgra:"$work/theme.bgra"
        cmp -s "$file" "$work/theme.bgra" || fail "at scale $scale the ${side}-pixel window icon differs from the theme icon"
        compared=$((compared + 1))
    done
    [ "$compared" -ge 6 ] || fail "at scale $scale only $compared pictures had a theme icon to compare with"
    pass "at scale $scale the window icon holds sizes $sides, $compared of them the theme icon's exact pixels"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
done
