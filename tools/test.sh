#!/usr/bin/env bash
# Runs every test: the release build's tests, the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer (built with clang, which also builds the fuzz targets), and the fuzz
# targets within one shared time budget. Each phase's time is printed at the end.
#   TARKO_QUICK=1 tools/test.sh     only the release build's tests
#   TARKO_FUZZ_TOTAL_SECONDS=N      the whole fuzz phase's budget of fuzzing time (default 300),
#                                   spread over TARKO_JOBS targets at a time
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
  if [ ${#shared_counts[@]} -gt 0 ]; then
    echo "== tests that skipped or left rows untried for want of ../shared (named above with their lines)"
    for c in "${shared_counts[@]}"; do echo "   $c"; done
  fi
  rm -f "$times_file"
  if command -v ccache >/dev/null 2>&1; then
    echo "   ccache, all runs so far: $(ccache -s 2>/dev/null | grep -m 1 -E "^ *Hits:" | tr -s " " || true)"
  fi
  return $status
}
trap report EXIT

# A build folder whose tests have never run gets the long tests' known times, so that ctest starts
# them first (tools/test_costs.txt).
seed_test_costs() {
  local costs=$1/Testing/Temporary/CTestCostData.txt
  if [ ! -s "$costs" ]; then
    mkdir -p "$(dirname "$costs")"
    grep -v '^#' tools/test_costs.txt >"$costs"
  fi
}

# After a test phase: every test that took 1.5 s or more and has no line in tools/test_costs.txt
# is named, so that the file keeps up with the tests (ctest would start such a test whenever its
# turn came, perhaps last, with the other processors idle).
check_test_costs() {
  local costs=$1/Testing/Temporary/CTestCostData.txt missing
  [ -s "$costs" ] || return 0
  missing=$(awk 'FNR == NR { if ($0 !~ /^#/ && NF == 3) known[$1] = 1; next }
                 /^---/ { exit }
                 NF == 3 && $3 >= 1.5 && !($1 in known) { printf "   %s %.1f s\n", $1, $3 }' \
    tools/test_costs.txt "$costs")
  if [ -n "$missing" ]; then
    echo "== tests of 1.5 s or more that tools/test_costs.txt does not list (add them to it):"
    echo "$missing"
  fi
  return 0
}

# After a test phase: every test that skipped, or left rows untried, for want of ../shared (the
# outside data and judges beside the checkout; each such test prints one line "needs ../shared/...")
# is named with its line, and their count is kept for the end of the run.
shared_counts=()
report_shared_needs() {
  local log=$1/Testing/Temporary/LastTest.log label=$2 named
  [ -s "$log" ] || return 0
  named=$(awk '/^[0-9]+\/[0-9]+ Testing: / { t = $3 }
               /^needs \.\.\/shared\// { if (!(t in seen)) { seen[t] = 1; printf "   %s: %s\n", t, $0 } }' "$log")
  if [ -n "$named" ]; then
    echo "== $label: tests that skipped or left rows untried for want of ../shared"
    echo "$named"
  fi
  shared_counts+=("$(printf '%-34s %5d tests' "$label" "$(printf '%s' "$named" | grep -c .)")")
  return 0
}

# The tests that read ../shared, run as a clone with nothing beside it runs them: TARKO_SHARED points
# at an empty folder, each of them skips with its line or runs without it, and none may fail. A
# skipped test without such a line is named (it skipped for another reason, or without saying).
# The suites are those of the test files that use tests/support/shared_data.h. The rows of a table
# over files of ../shared are listed when ctest finds the tests: the lists found with ../shared are
# put aside for the step and put back after it, as are the long tests' known times, which order
# later runs and which the skips' short times must not replace.
run_without_shared() {
  local build=$1 empty suites kept status=0 f
  empty=$(mktemp -d)
  kept=$(mktemp -d)
  suites=$(grep -rl 'Shared_\|SHARED_' tests --include=*.cpp | xargs grep -ho '^TEST\(_P\|_F\)\?([A-Za-z0-9_]*' |
    sed 's/.*(//' | sort -u | paste -sd'|')
  for f in "$build"/*"[1]_tests.cmake" "$build/Testing/Temporary/CTestCostData.txt"; do
    [ -f "$f" ] && mv "$f" "$kept/"
  done
  [ -f "$kept/CTestCostData.txt" ] && cp "$kept/CTestCostData.txt" "$build/Testing/Temporary/"
  TARKO_SHARED=$empty ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error \
    -R "(^|/)(${suites})\\." || status=1
  rm -f "$build"/*"[1]_tests.cmake"
  for f in "$kept"/*; do
    [ -f "$f" ] || continue
    case $f in
      */CTestCostData.txt) cp "$f" "$build/Testing/Temporary/" ;;
      *) cp "$f" "$build/" ;;
    esac
  done
  if [ "$status" -ne 0 ]; then
    rm -rf "$empty" "$kept"
    return 1
  fi
  awk '/^[0-9]+\/[0-9]+ Testing: / { t = $3; said = 0 }
       /^needs \.\.\/shared\// { said = 1 }
       /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ { if (!said) printf "   skipped without a line naming what it needs: %s\n", t }' \
    "$build/Testing/Temporary/LastTest.log"
  report_shared_needs "$build" "without ../shared (empty folder)"
  rm -rf "$empty" "$kept"
}

phase "release build"
# The page of the dialogs' control IDs follows the dialog templates; a stale one is named.
/usr/bin/python3 tools/dialog_controls.py --check || true
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
phase "release tests"
seed_test_costs build
ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error
check_test_costs build
report_shared_needs build "release tests"
if [ -z "${TARKO_SHARED:-}" ] && [ -d ../shared ]; then
  phase "release tests without ../shared"
  run_without_shared build
fi

if [ "${TARKO_QUICK:-0}" = "1" ]; then exit 0; fi

# The sanitizer build's configuration and the fuzz runs' options are shared with tools/fuzz.sh.
source tools/fuzz_common.sh
phase "sanitizer build (clang)"
configure_sanitizer_build
cmake --build build-asan -j "$jobs"
phase "sanitizer tests"
seed_test_costs build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure --no-tests=error
check_test_costs build-asan
report_shared_needs build-asan "sanitizer tests"

phase "fuzz targets (${fuzz_total}s in all, ${jobs} at a time)"
targets=()
for f in build-asan/fuzz_*; do [ -x "$f" ] && targets+=("$f"); done
count=${#targets[@]}
# One fuzz run of TARGET for SECONDS, its last lines (all of them up to 80 on a fault) printed.
fuzz_one() {
  local f=$1 seconds=$2 name work seeds log status=0
  name=$(basename "$f")
  name=${name#fuzz_}
  work=$(mktemp -d)
  log=$(mktemp)
  seeds=fuzz/corpus/$name
  [ -d "$seeds" ] || seeds=""
  # The fuzzer stops itself at its time; the outer limit only catches a target that will not stop.
  env "${fuzz_env[@]}" timeout -k 10 $((seconds + 30)) "$f" -max_total_time="$seconds" \
    "${fuzz_options[@]}" -print_final_stats=0 "$work" $seeds >"$log" 2>&1 || status=$?
  echo "-- $name for ${seconds}s"
  if [ "$status" -eq 0 ]; then tail -n 3 "$log"; else tail -n 80 "$log"; echo "-- $name: FAILED ($status)"; fi
  rm -rf "$work" "$log"
  return "$status"
}
# Lane LANE of LANES: every LANES-th of the RUNS targets from FIRST, each taking an even share of
# what is left of the lane's budget when its turn comes.
fuzz_lane() {
  local lane=$1 lanes=$2 runs=$3 first=$4 lane_end=$5 mine=() i seconds status=0
  for ((i = lane; i < runs; i += lanes)); do mine+=("${targets[$(((first + i) % count))]}"); done
  for ((i = 0; i < ${#mine[@]}; i++)); do
    seconds=$(((lane_end - $(date +%s)) / (${#mine[@]} - i) - allowance))
    [ "$seconds" -lt 1 ] && seconds=1
    fuzz_one "${mine[$i]}" "$seconds" || status=1
  done
  return "$status"
}
if [ "$count" -gt 0 ]; then
  # As many targets as the budget gives their least time (plus a start and stop allowance each),
  # run in as many lanes as there are jobs: the budget is fuzzing time, so on N processors the phase
  # takes about 1/N of it.
  allowance=2
  lanes=$jobs
  [ "$lanes" -gt "$count" ] && lanes=$count
  runs=$((fuzz_total / lanes / (fuzz_min + allowance) * lanes))
  [ "$runs" -lt "$lanes" ] && runs=$lanes
  [ "$runs" -gt "$count" ] && runs=$count
  round=${TARKO_FUZZ_ROUND:-$((10#$(date +%j)))}
  first=$(((round * runs) % count))
  [ "$runs" -lt "$count" ] && echo "-- $runs of $count targets this run (round $round), the others in later rounds"
  lane_end=$(($(date +%s) + fuzz_total / lanes))
  lane_logs=()
  pids=()
  for ((l = 0; l < lanes; l++)); do
    lane_logs+=("$(mktemp)")
    fuzz_lane "$l" "$lanes" "$runs" "$first" "$lane_end" >"${lane_logs[$l]}" 2>&1 &
    pids+=($!)
  done
  failed=0
  for ((l = 0; l < lanes; l++)); do
    wait "${pids[$l]}" || failed=1
    cat "${lane_logs[$l]}"
    rm -f "${lane_logs[$l]}"
  done
  [ "$failed" -eq 0 ] || { echo "fuzzing found a fault (see above)" >&2; exit 1; }
fi
echo "all tests passed"
