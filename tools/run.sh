#!/usr/bin/env bash
# Builds the whole system (release) into build/ and runs the main program without a display: it
# plays the example program file examples/tour.prg, a whole analysis session (geometry, mesh, loads,
# NASTRAN and ABAQUS decks, a CalculiX solve, its results as deformed and contour pictures), which
# writes everything to build/tour/ and its messages to build/tour/tour.log as well as to the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
TARKO_HEADLESS=1 ./build/tarko -P examples/tour.prg "$@"
echo "The run's decks, pictures and messages (tour.log) were written to $(pwd)/build/tour/"
