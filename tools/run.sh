#!/usr/bin/env bash
# Builds the whole system (release) into build/ and runs the main program.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
TARKO_HEADLESS=1 ./build/tarko "$@"
