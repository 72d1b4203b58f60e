#!/usr/bin/env bash
# Installs what is missing, builds Orrery and starts the calculator.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/setup.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DORRERY_BENCH=OFF >/dev/null
cmake --build build/run --target orrery -j "$(nproc 2>/dev/null || echo 2)"
exec build/run/app/orrery "$@"
