#!/usr/bin/env bash
# Runs every test: the release build's tests, the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer (built with clang, which also builds the fuzz targets), and each
# fuzz target for a short time.
#   TARKO_QUICK=1 tools/test.sh     only the release build's tests
#   TARKO_FUZZ_SECONDS=N            how long each fuzz target runs (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

echo "== release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error

if [ "${TARKO_QUICK:-0}" = "1" ]; then exit 0; fi

echo "== debug build with address and undefined-behaviour sanitizers (clang), tests and fuzz targets"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARKO_SANITIZE=ON \
  -DTARKO_FUZZ=ON -DTARKO_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure --no-tests=error

echo "== fuzz targets"
seconds=${TARKO_FUZZ_SECONDS:-20}
for f in build-asan/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  name=${name#fuzz_}
  work=$(mktemp -d)
  seeds=fuzz/corpus/$name
  [ -d "$seeds" ] || seeds=""
  echo "-- $name for ${seconds}s"
  "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$work" $seeds 2>&1 | tail -n 3
  rm -rf "$work"
done
echo "all tests passed"
