#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its control fields and contents.
# Usage: deb_build.sh <build folder> <output folder> <project version>
set -euo pipefail
build=$1 out=$2 version=$3
id=org.example.Orrery
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
# cpack rewrites the build folder's install_manifest.txt with the package's /usr paths; keep the
# one a person's own `cmake --install` left there, which the README's uninstall step may use.
manifest="$build/install_manifest.txt"
if [ -f "$manifest" ]; then cp -p "$manifest" "$out/install_manifest.kept"; fi
restore_manifest() {
    if [ -f "$out/install_manifest.kept" ]; then mv -f "$out/install_manifest.kept" "$manifest"; else rm -f "$manifest"; fi
}
trap restore_manifest EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"; fail "cpack failed"; }
deb="$out/orrery_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$out"; fail "no package named $(basename "$deb")"; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orrery ] || fail "package name is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version is $(field Version)"
depends=$(field Depends)
echo "Depends: $depends"
echo "Recommends: $(field Recommends)"
# The fonts and the run-time loaded sound library are named by hand; the others come from shlibdeps.
for dep in fonts-dejavu-core fonts-dejavu-extra fonts-liberation libpulse0 libc6 libqt6widgets6; do
    grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep"
done
# The program paints its pictures itself; only the build renders the icon theme from SVG.
! grep -qE "(^|, )libqt6svg6( |,|$)" <<<"$depends" || fail "Depends names libqt6svg6, which the program does not load"
grep -qE '(^|, )xdg-utils( |,|$)' <<<"$(field Recommends)" || fail "Recommends lacks xdg-utils"
# The description reaches apt and the package managers as written, with no markup entities.
if dpkg-deb -f "$deb" Description | grep -qE "&[a-z]+;"; then
    fail "the description holds markup entities: $(dpkg-deb -f "$deb" Description)"
fi

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/orrery "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
            "./usr/share/icons/hicolor/scalable/apps/$id.svg" "./usr/share/icons/hicolor/16x16/apps/$id.png" \
            "./usr/share/icons/hicolor/256x256/apps/$id.png" ./usr/share/man/man1/orrery.1.gz \
            ./usr/share/doc/orrery/copyright ./usr/share/doc/orrery/changelog.gz; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
outside=$(grep -vE '^\./(usr/.*)?$' <<<"$contents" || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
# Every dependency names a package apt knows and can satisfy on this system (a dry run only).
apt-get install --simulate --no-install-recommends "$deb" >"$out/apt-simulate.log" 2>&1 || {
    cat "$out/apt-simulate.log"; fail "apt cannot satisfy the package's dependencies"; }
grep -q "^Inst orrery " "$out/apt-simulate.log" || { cat "$out/apt-simulate.log"; fail "apt would not install orrery"; }
echo "built $deb"
