#!/usr/bin/env bash
# Checks every #include "folder/..." of every C++ source against the table of cmake/layers.txt,
# which the build reads too: a file includes headers of its own folder and of the folders that its
# folder's row names, never a path that climbs out with "..", and every folder that holds sources
# has a row. The table itself must be closed (a row names everything that the folders it names
# use) and free of circles. Prints every violation and fails if there is one.
#   tools/check_includes.sh [--root <tree>]   check a tree (default: this repository)
#   tools/check_includes.sh --self-test       show that the check finds each kind of violation
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"

self_test() {
    local work status=0
    work="$(mktemp -d "${TMPDIR:-/tmp}/orrery-include-check.XXXXXX")"
    trap 'rm -rf "$work"' RETURN
    # A tree that keeps to its table; each case below copies it and breaks one rule.
    mkdir -p "$work/good/cmake" "$work/good/low" "$work/good/high" "$work/good/tests"
    printf 'low:\nhigh: low\ntests: *\n' >"$work/good/cmake/layers.txt"
    printf '#pragma once\n#include "low/b.h"\n#include <vector>\n' >"$work/good/low/a.h"
    printf '#include "low/a.h"\n#include "c.h"\n' >"$work/good/high/d.cpp"
    printf '#include "high/d.h"\n#include "tests/e.h"\n#include "gtest/gtest.h"\n' >"$work/good/tests/f.cpp"
    expect() { # <case> <exit status wanted> <text the report must hold>
        local got=0 report
        report="$(bash "$here/check_includes.sh" --root "$work/$1" 2>&1)" || got=$?
        if [ "$got" -ne "$2" ] || ! grep -qF -- "$3" <<<"$report"; then
            printf 'self-test %s: exit %s, wanted %s with "%s"; report:\n%s\n' "$1" "$got" "$2" "$3" "$report" >&2
            status=1
        fi
    }
    variant() { cp -r "$work/good" "$work/$1"; }
    expect good 0 "keep to cmake/layers.txt"
    variant upward && printf '#include "high/d.h"\n' >"$work/upward/low/g.cpp"
    expect upward 1 "low/g.cpp:1: includes high/d.h"
    variant climbing && printf '#include "../low/a.h"\n' >"$work/climbing/high/h.cpp"
    expect climbing 1 "high/h.cpp:1: includes ../low/a.h"
    variant rowless && mkdir "$work/rowless/other" && printf '#include "low/a.h"\n' >"$work/rowless/other/i.cpp"
    expect rowless 1 "other/ holds sources but has no row"
    variant circle && printf 'low: high\nhigh: low\ntests: *\n' >"$work/circle/cmake/layers.txt"
    expect circle 1 "circle"
    variant open && printf 'low:\nhigh: low\ntop: high\ntests: *\n' >"$work/open/cmake/layers.txt"
    expect open 1 "top: names high, which uses low"
    variant unknown && printf 'low:\nhigh: low lower\ntests: *\n' >"$work/unknown/cmake/layers.txt"
    expect unknown 1 "high: names lower, which has no row"
    [ "$status" -eq 0 ] && echo "check_includes: self-test passed (7 trees)"
    return "$status"
}

case "${1:-}" in
--self-test) self_test; exit ;;
--root) root="$(cd "$2" && pwd)" ;;
"") ;;
*) echo "usage: $0 [--root <tree>] | --self-test" >&2; exit 2 ;;
esac

table="$root/cmake/layers.txt"
[ -f "$table" ] || { echo "check_includes: no table at $table" >&2; exit 2; }
mapfile -d '' sources < <(bash "$(dirname "${BASH_SOURCE[0]}")/cpp_sources.sh" "$root")
folders="$(find "$root" -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f\n')"

# One awk pass: the table first, then the include lines of every source as "path:line:text".
{ printf '%s\n' "${sources[@]}" | sed "s|^$root/||" | sed 's/^/source /'
  { grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${sources[@]}" || true; } | sed "s|^$root/||" |
      sed 's/^/include /'
} | awk -v table="$table" -v folders="$folders" '
function report(text) { print text > "/dev/stderr"; failed = 1 }
BEGIN {
    split(folders, list, "\n")
    for (i in list) if (list[i] != "") isFolder[list[i]] = 1
    while ((getline row < table) > 0) {
        sub(/#.*/, "", row)
        if (row !~ /^[a-z_]+:/) continue
        name = substr(row, 1, index(row, ":") - 1)
        hasRow[name] = 1
        count = split(substr(row, index(row, ":") + 1), words, /[ \t]+/)
        uses[name] = " "
        for (j = 1; j <= count; j++) if (words[j] != "") uses[name] = uses[name] words[j] " "
    }
    for (f in hasRow) {
        if (index(uses[f], " " f " ")) report("cmake/layers.txt: " f ": names itself")
        count = split(uses[f], used, " ")
        for (j = 1; j <= count; j++) {
            g = used[j]
            if (g == "*") continue
            if (!(g in hasRow)) { report("cmake/layers.txt: " f ": names " g ", which has no row"); continue }
            if (index(uses[g], " " f " ")) report("cmake/layers.txt: " f " and " g " use each other: a circle")
            more = split(uses[g], further, " ")
            for (k = 1; k <= more; k++)
                if (further[k] != f && !index(uses[f], " " further[k] " "))
                    report("cmake/layers.txt: " f ": names " g ", which uses " further[k] ", so it must name that too")
        }
    }
}
$1 == "source" {
    path = $2; top = substr(path, 1, index(path, "/") - 1)
    if (top != "" && !(top in hasRow) && !(top in told)) {
        report(top "/ holds sources but has no row in cmake/layers.txt"); told[top] = 1
    }
    sources++
    next
}
$1 == "include" {
    line = substr($0, 9)
    split(line, at, ":"); path = at[1]; number = at[2]
    included = line; sub(/^[^"]*"/, "", included); sub(/".*$/, "", included)
    folder = substr(path, 1, index(path, "/") - 1)
    if (included ~ /(^|\/)\.\.(\/|$)/) { report(path ":" number ": includes " included ", a path out of its folder"); next }
    if (index(included, "/") == 0) next
    target = substr(included, 1, index(included, "/") - 1)
    if (!(target in isFolder) || target == folder || !(folder in hasRow)) next
    if (index(uses[folder], " * ") || index(uses[folder], " " target " ")) next
    allowed = uses[folder]; gsub(/^ | $/, "", allowed)
    report(path ":" number ": includes " included ", but cmake/layers.txt lets " folder "/ use " \
           (allowed == "" ? "no other folder" : allowed))
}
END {
    if (failed) { print "check_includes: the sources do not keep to cmake/layers.txt" > "/dev/stderr"; exit 1 }
    print "check_includes: the includes of " sources " sources keep to cmake/layers.txt"
}'
