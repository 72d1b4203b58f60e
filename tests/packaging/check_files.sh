#!/usr/bin/env bash
# Checks the desktop integration files as they stand in the source tree.
# Usage: check_files.sh <check> <packaging folder> [project version]
#   desktop-entry  the menu entry validates and starts `orrery` under the application id
#   metainfo       the AppStream metainfo validates; the one pedantic note allowed is the
#                  upper-case letter in the application id, which the id itself fixes
#   manual-page    man renders the page without a warning, with the options, keys and exit status
#   versions       metainfo, changelog and manual page name the project's version
set -euo pipefail
check=$1 dir=$2 version=${3:-}
id=org.example.Orrery
fail() { echo "FAIL: $*" >&2; exit 1; }

case "$check" in
desktop-entry)
    entry="$dir/$id.desktop"
    desktop-file-validate "$entry" || fail "desktop-file-validate reported the problems above"
    # The values launchers and taskbars match on, read as GLib reads them.
    for want in 'Exec=orrery' "Icon=$id" 'Categories=Utility;Calculator;' 'StartupWMClass=orrery' \
                'StartupNotify=true' 'Type=Application' 'Terminal=false'; do
        grep -qxF "$want" "$entry" || fail "$entry lacks the line '$want'"
    done
    echo "desktop entry valid with Exec, Icon, Categories, StartupNotify and StartupWMClass"
    ;;
metainfo)
    file="$dir/$id.metainfo.xml"
    out=$(appstreamcli validate --no-net --pedantic --strict --explain "$file" 2>&1) || {
        echo "$out"; fail "appstreamcli validate failed"; }
    echo "$out"
    others=$(grep -E '^[EWIP]: ' <<<"$out" | grep -v '^P: [^ ]* cid-contains-uppercase-letter ' || true)
    [ -z "$others" ] || fail "unexpected validator notes: $others"
    for tag in '<id>org.example.Orrery</id>' '<launchable type="desktop-id">org.example.Orrery.desktop</launchable>' \
               '<binary>orrery</binary>' '<content_rating type="oars-1.1"/>' '<url type="homepage">https://orrery.example.org</url>'; do
        grep -qF "$tag" "$file" || fail "$file lacks $tag"
    done
    grep -q '<caption>[^<]' "$file" || fail "the screenshot has no caption"
    # The screenshot's stated size is that of the picture it shows, the README's own.
    picture="$dir/../docs/screenshot.png"
    size=$(identify -format '%w %h' "$picture") || fail "cannot read $picture"
    read -r width height <<<"$size"
    grep -qF "<image type=\"source\" width=\"$width\" height=\"$height\">" "$file" ||
        fail "the screenshot's size in $file is not that of $picture (${width}x$height)"
    ;;
manual-page)
    # The same check lintian runs: groff warnings are printed on stderr.
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$dir/orrery.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man reports: $warnings"
    # mandoc's lint also sees the macros that groff renders silently, such as an empty block.
    lint=$(mandoc -Tlint "$dir/orrery.1" 2>&1) || fail "mandoc -Tlint reports: $lint"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$dir/orrery.1" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT 'EXIT STATUS'; do
        grep -qx "$section" <<<"$text" || fail "the manual page has no $section section"
    done
    grep -q 'orrery/orrery.ini' <<<"$text" || fail "the manual page does not say where the settings are kept"
    for option in '-h, --help' '-v, --version'; do
        grep -qxF "       $option" <<<"$text" || fail "the manual page does not list the option $option"
    done
    echo "manual page renders without warnings"
    ;;
versions)
    [ -n "$version" ] || fail "no project version given"
    newest=$(grep -o '<release version="[^"]*"' "$dir/$id.metainfo.xml" | head -n1 | cut -d'"' -f2)
    [ "$newest" = "$version" ] || fail "newest release in the metainfo is '$newest', the project is $version"
    logged=$(dpkg-parsechangelog -l "$dir/changelog" -S Version)
    [ "$logged" = "$version" ] || fail "newest changelog entry is '$logged', the project is $version"
    grep -q "^\.TH ORRERY 1 [^ ]* \"Orrery $version\"" "$dir/orrery.1" || fail "the manual page's header does not name Orrery $version"
    echo "metainfo, changelog and manual page all name $version"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
