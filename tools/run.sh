#!/usr/bin/env bash
# Builds the whole system (release) into build/ and runs the main program without a display: it
# plays the example program file examples/tour.prg, which drives menus, dialogs and the program-file
# language, and writes its messages to build/tour.log as well as to the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
TARKO_HEADLESS=1 ./build/tarko -P examples/tour.prg "$@"
echo "The run's messages were written to $(pwd)/build/tour.log"
