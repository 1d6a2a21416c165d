#!/usr/bin/env bash
# Runs every test: the release build's tests, the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer (built with clang, which also builds the fuzz targets), and the fuzz
# targets within one shared time budget. Each phase's time is printed at the end.
#   TARKO_QUICK=1 tools/test.sh     only the release build's tests
#   TARKO_FUZZ_TOTAL_SECONDS=N      the whole fuzz phase's budget (default 300)
#   TARKO_FUZZ_MIN_SECONDS=N        no target runs shorter (default 10); when the budget cannot give
#                                   every target that much, each run takes the next share of the
#                                   targets in turn (TARKO_FUZZ_ROUND picks the share; default: the
#                                   day of the year), so all are fuzzed over successive runs
#   TARKO_JOBS=N                    parallel build and test jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TARKO_JOBS:-$(nproc)}
fuzz_total=${TARKO_FUZZ_TOTAL_SECONDS:-300}
fuzz_min=${TARKO_FUZZ_MIN_SECONDS:-10}

# Phase times, wall and processor (user and system time of everything the phase ran), printed
# however the run ends, so that growth shows in every log.
phases=()
phase_name=""
phase_start=0
phase_cpu=0
run_start=$(date +%s)
# Processor seconds used so far by the commands this script has run and waited for (in cpu). The
# shell's own "times" is read in this shell: a command substitution would report its own children.
times_file=$(mktemp)
cpu=0
children_cpu() {
  times >"$times_file"
  cpu=$(tail -n 1 "$times_file" | awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } printf "%d", t }')
}
phase() {
  local now
  now=$(date +%s)
  children_cpu
  if [ -n "$phase_name" ]; then
    phases+=("$(printf '%-34s %5ds  %6ds cpu' "$phase_name" $((now - phase_start)) $((cpu - phase_cpu)))")
  fi
  phase_name=$1
  phase_start=$now
  phase_cpu=$cpu
  [ -n "$phase_name" ] && echo "== $phase_name"
  return 0
}
report() {
  local status=$?
  phase ""
  echo "== phase times (wall, processor)"
  for p in "${phases[@]}"; do echo "   $p"; done
  printf '   %-34s %5ds  %6ds cpu\n' "total" $(($(date +%s) - run_start)) "$cpu"
  rm -f "$times_file"
  if command -v ccache >/dev/null 2>&1; then
    echo "   ccache, all runs so far: $(ccache -s 2>/dev/null | grep -m 1 -E "^ *Hits:" | tr -s " " || true)"
  fi
  return $status
}
trap report EXIT

phase "release build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
phase "release tests"
ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error

if [ "${TARKO_QUICK:-0}" = "1" ]; then exit 0; fi

# The sanitizer build's configuration and the fuzz runs' options are shared with tools/fuzz.sh.
source tools/fuzz_common.sh
phase "sanitizer build (clang)"
configure_sanitizer_build
cmake --build build-asan -j "$jobs"
phase "sanitizer tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure --no-tests=error

phase "fuzz targets (${fuzz_total}s in all)"
targets=()
for f in build-asan/fuzz_*; do [ -x "$f" ] && targets+=("$f"); done
count=${#targets[@]}
if [ "$count" -gt 0 ]; then
  # As many targets as the budget gives their least time (plus a start and stop allowance each);
  # each takes an even share of what is left of the budget when its turn comes.
  allowance=2
  runs=$((fuzz_total / (fuzz_min + allowance)))
  [ "$runs" -lt 1 ] && runs=1
  [ "$runs" -gt "$count" ] && runs=$count
  round=${TARKO_FUZZ_ROUND:-$((10#$(date +%j)))}
  first=$(((round * runs) % count))
  [ "$runs" -lt "$count" ] && echo "-- $runs of $count targets this run (round $round), the others in later rounds"
  fuzz_end=$(($(date +%s) + fuzz_total))
  for ((i = 0; i < runs; i++)); do
    seconds=$(((fuzz_end - $(date +%s)) / (runs - i) - allowance))
    [ "$seconds" -lt 1 ] && seconds=1
    f=${targets[$(((first + i) % count))]}
    name=$(basename "$f")
    name=${name#fuzz_}
    work=$(mktemp -d)
    seeds=fuzz/corpus/$name
    [ -d "$seeds" ] || seeds=""
    echo "-- $name for ${seconds}s"
    # The fuzzer stops itself at its time; the outer limit only catches a target that will not stop.
    env "${fuzz_env[@]}" timeout -k 10 $((seconds + 30)) "$f" -max_total_time="$seconds" \
      "${fuzz_options[@]}" -print_final_stats=0 "$work" $seeds 2>&1 | tail -n 3
    rm -rf "$work"
  done
fi
echo "all tests passed"
