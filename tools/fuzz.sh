#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build/fuzz and runs each, from its committed seed corpus, for a bounded time. Any crash, hang,
# failed check or sanitizer report fails the run and leaves the input under build/fuzz/artifacts.
#   FUZZ_SECONDS  seconds per target (default 20)
#   FUZZ_TARGETS  the targets to run (default: all)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-20}"
targets="${FUZZ_TARGETS:-profile_file settings_file lang_file number_text}"
jobs="$(nproc 2>/dev/null || echo 2)"

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

# The runs grow a working corpus of their own; the committed seeds stay as they are.
work="$(mktemp -d "${TMPDIR:-/tmp}/orrery-fuzz-run.XXXXXX")"
trap 'rm -rf "$work"' EXIT
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/artifacts"

run_one() {
    local target="$1" log="$work/$1.log"
    mkdir -p "$work/$target"
    # libFuzzer stops itself after max_total_time; the outer timeout catches a driver that cannot.
    if timeout --kill-after=10 "$(( seconds + 60 ))" "$build/fuzz_$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$work/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
        printf '%-14s ok   %s\n' "$target" "$(grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1)"
    else
        printf '%-14s FAILED (exit %s)\n' "$target" "$?"
        tail -n 60 "$log"
        return 1
    fi
}

# One target per core at a time.
parallel=$jobs
status=0
pids=()
for target in $targets; do
    run_one "$target" &
    pids+=("$!")
    if [ "${#pids[@]}" -ge "$parallel" ]; then
        wait "${pids[0]}" || status=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit "$status"
