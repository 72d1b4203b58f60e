#!/usr/bin/env bash
# Prints every C++ source of the tree under ROOT, NUL-separated and sorted: everything but the build
# folders and hidden folders. The one list that check_format.sh and check_includes.sh both read.
#   tools/cpp_sources.sh ROOT
set -euo pipefail
root="$1"
find "$root" \( -path "$root/build*" -o -path "$root/out" -o -name '.*' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0 | sort -z
