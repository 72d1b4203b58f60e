#!/usr/bin/env bash
# Installs what is missing, builds Orrery with warnings as errors and runs every test through CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="$(nproc 2>/dev/null || echo 2)"

stage() { printf '\n=== %s ===\n' "$*"; stage_start=$(date +%s); }
stage_done() { printf '=== done in %ss ===\n' "$(( $(date +%s) - stage_start ))"; }

stage "setup"
bash tools/setup.sh
stage_done

# The sources' form and shape, before anything is built: clang-format, and the includes against the
# table of which folder may use which.
stage "format and include checks"
bash tools/check_format.sh
bash tools/check_includes.sh --self-test
bash tools/check_includes.sh
stage_done

# Tests never see the real home, desktop or settings: everything they write lands in a scratch folder.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/orrery-test.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
. tests/support/private_home.sh
use_private_home "$scratch"
unset DISPLAY WAYLAND_DISPLAY

stage "configure and build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORRERY_WERROR=ON -DBUILD_TESTING=ON
cmake --build build/test -j "$jobs"
stage_done

stage "tests"
ctest --test-dir build/test --output-on-failure --timeout 300 -j "$jobs"
stage_done

stage "sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer) and its tests"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORRERY_WERROR=ON -DBUILD_TESTING=ON \
    -DORRERY_BENCH=OFF -DORRERY_SANITIZE=ON
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0" \
    ctest --test-dir build/asan --output-on-failure --timeout 300 -j "$jobs"
stage_done

stage "fuzzing (libFuzzer, bounded runs of every target)"
bash tools/fuzz.sh
stage_done
