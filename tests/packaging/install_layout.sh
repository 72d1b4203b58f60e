#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what lands where.
# Usage: install_layout.sh <build folder> <stage folder> <source folder>
set -euo pipefail
build=$1 stage=$2 src=$3
id=org.example.Orrery
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$stage"
prefix="$stage/usr"
# The component keeps the build folder's install_manifest.txt as a person's own install left it.
cmake --install "$build" --prefix "$prefix" --component Unspecified >/dev/null

share="$prefix/share"
for f in "applications/$id.desktop" "metainfo/$id.metainfo.xml" "icons/hicolor/scalable/apps/$id.svg" \
         man/man1/orrery.1.gz doc/orrery/copyright doc/orrery/changelog.gz; do
    [ -f "$share/$f" ] || fail "share/$f was not installed"
    [ "$(stat -c %a "$share/$f")" = 644 ] || fail "share/$f has mode $(stat -c %a "$share/$f"), not 644"
done
# The language folder that the installed program looks in, with every language the build packs.
for packed in "$build"/app/languages/*; do
    f="orrery/languages/$(basename "$packed")"
    cmp -s "$packed" "$share/$f" || fail "share/$f is missing or differs from the build's"
    [ "$(stat -c %a "$share/$f")" = 644 ] || fail "share/$f has mode $(stat -c %a "$share/$f"), not 644"
done
[ -f "$share/orrery/languages/de.lan" ] || fail "no German language file in share/orrery/languages"
cmp -s "$src/assets/icon/$id.svg" "$share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon differs from its source"

# Every PNG is square at the size its folder names, and not blank.
for size in 16 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    read -r w h colours <<<"$(identify -format '%w %h %k' "$png")"
    [ "$w $h" = "$size $size" ] || fail "${size}x${size} icon is ${w}x${h}"
    [ "$colours" -ge 4 ] || fail "${size}x${size} icon has only $colours colours"
done

# gzip -9n: no file name and no time stamp in the header (flags and mtime bytes are zero).
for gz in man/man1/orrery.1.gz doc/orrery/changelog.gz; do
    header=$(od -An -tx1 -N8 "$share/$gz" | tr -d ' \n')
    [ "$header" = 1f8b080000000000 ] || fail "$gz header is $header: not made with gzip -n"
done
zcat "$share/man/man1/orrery.1.gz" | cmp -s - "$src/packaging/orrery.1" || fail "the installed manual page differs from its source"
zcat "$share/doc/orrery/changelog.gz" | cmp -s - "$src/packaging/changelog" || fail "the installed changelog differs from its source"

[ -x "$prefix/bin/orrery" ] || fail "bin/orrery was not installed as an executable"
echo "installed layout complete under $prefix, with the program"
