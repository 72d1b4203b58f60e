#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt that are missing, and generates
# the locales the tests run under. Safe to run again: it does nothing when all is in place.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "orrery setup: '$*' needs root, and neither root nor sudo is available." >&2
        echo "orrery setup: install these packages by hand: ${missing[*]:-}" >&2
        exit 1
    fi
}

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/debian-packages.txt" | grep -v '^$')
missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "orrery setup: installing ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The separator tests run under these locales; glibc silently falls back to C without them.
locales=(en_US.UTF-8 de_DE.UTF-8 fr_CH.UTF-8)
need_gen=0
for loc in "${locales[@]}"; do
    norm="$(echo "$loc" | sed 's/UTF-8/utf8/')"
    if ! locale -a 2>/dev/null | grep -qx "$norm"; then need_gen=1; fi
done
if [ "$need_gen" -eq 1 ]; then
    for loc in "${locales[@]}"; do
        if ! grep -q "^$loc UTF-8" /etc/locale.gen 2>/dev/null; then
            echo "$loc UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
        fi
    done
    as_root locale-gen >/dev/null
fi
