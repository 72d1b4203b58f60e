#!/usr/bin/env bash
# Checks every C++ source of the tree against the repository's .clang-format with clang-format 14,
# the version the style is written for, and fails on any difference, naming the files.
#   tools/check_format.sh          check
#   tools/check_format.sh --fix    rewrite the files that differ instead
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fix=0
case "${1:-}" in
--fix) fix=1 ;;
"") ;;
*) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac

formatter=""
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q 'version 14\.'; then
        formatter="$candidate"
        break
    fi
done
if [ -z "$formatter" ]; then
    echo "check_format: clang-format 14 is not installed (Debian package clang-format-14)" >&2
    exit 2
fi

mapfile -d '' sources < <(bash "$(dirname "${BASH_SOURCE[0]}")/cpp_sources.sh" "$root")
if [ "$fix" = 1 ]; then
    "$formatter" -i "${sources[@]}"
    exit 0
fi

report="$("$formatter" --dry-run -Werror "${sources[@]}" 2>&1)" && status=0 || status=$?
if [ "$status" -ne 0 ]; then
    differing="$(printf '%s\n' "$report" | grep -oE '^[^:]+\.(cpp|h|hpp|cc):[0-9]+:[0-9]+: error:' |
        sed -E "s|:[0-9]+:[0-9]+: error:$||; s|^$root/||" | sort -u || true)"
    if [ -n "$differing" ]; then
        printf '  differs from .clang-format: %s\n' $differing >&2
        echo "check_format: run 'bash tools/check_format.sh --fix' to reformat them" >&2
    else
        printf '%s\n' "$report" >&2
    fi
    exit 1
fi
echo "check_format: ${#sources[@]} sources match .clang-format"
