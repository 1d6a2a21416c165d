#!/usr/bin/env bash
# One deep fuzz run whose finds are kept: builds build-asan/fuzz_TARGET the way tools/test.sh does
# (and the release build's resource compiler it takes), fuzzes it for MINUTES with the options of
# the tests' fuzz phase over a scratch folder seeded with fuzz/corpus/TARGET, prints the inputs run
# and the coverage at the start and at the end, and merges what the run found into
# fuzz/corpus/TARGET, minimised again: the inputs written by hand stay, and of the fuzzer's own (old
# and new, none larger than the file cap) a small set that reaches the same code, the smallest
# first while the folder stays within its cap. The short runs of tools/test.sh then start where the last deep
# run ended; commit the folder to keep it.
#   tools/fuzz.sh TARGET [MINUTES]   TARGET as in fuzz/TARGET.cpp; MINUTES defaults to 10
#   TARKO_FUZZ_FILE_BYTES=N          the largest input kept (default 4096)
#   TARKO_FUZZ_CORPUS_BYTES=N        a target's corpus folder grows no larger (default 131072)
#   TARKO_FUZZ_NO_MERGE=1            fuzz only, the corpus folder is left as it is
#   TARKO_JOBS=N                     parallel build jobs (default: the number of processors)
# Runs of different targets may go in parallel: their builds take turns. Exit status 0: the run
# ended cleanly (and the corpus was merged); 1: the target crashed, leaked, hung, ran out of
# memory or hit undefined behaviour: the input is kept under build-asan/fuzz-runs/ (never in the
# corpus) and its path printed; 2: bad use or a failed build.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/fuzz_common.sh

usage() {
  echo "usage: tools/fuzz.sh TARGET [MINUTES]   (targets: fuzz/*.cpp)" >&2
  exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
name=${1#fuzz_}
minutes=${2:-10}
[ -f "fuzz/$name.cpp" ] || { echo "no fuzz target fuzz/$name.cpp" >&2; usage; }
[[ $minutes =~ ^[0-9]+$ ]] && [ "$minutes" -gt 0 ] || usage
jobs=${TARKO_JOBS:-$(nproc)}
file_cap=${TARKO_FUZZ_FILE_BYTES:-4096}
corpus_cap=${TARKO_FUZZ_CORPUS_BYTES:-131072}
bin=build-asan/fuzz_$name
seeds=fuzz/corpus/$name

run=build-asan/fuzz-runs/$name-$(date +%Y%m%d-%H%M%S)-$$
mkdir -p "$run/new" "$run/faults"

# Parallel runs share both build trees: one builds at a time.
build_target() {
  flock 9 || return 1
  if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || return 1
  fi
  cmake --build build --target rescomp -j "$jobs" || return 1
  configure_sanitizer_build || return 1
  cmake --build build-asan --target "fuzz_$name" -j "$jobs"
}
if ! build_target 9>build-asan/.fuzz_build.lock >"$run/build.log" 2>&1; then
  tail -n 20 "$run/build.log" >&2
  echo "building $bin failed; the log: $run/build.log" >&2
  exit 2
fi
seed_dirs=()
[ -d "$seeds" ] && seed_dirs=("$seeds")
seconds=$((minutes * 60))
echo "== $name for $minutes min (log: $run/fuzz.log)"
# New inputs go to the scratch folder only; the corpus folder is read. The fuzzer stops itself at
# its time; the outer limit only catches a target that will not stop.
status=0
env "${fuzz_env[@]}" timeout -k 10 $((seconds + 60)) "$bin" -max_total_time="$seconds" "${fuzz_options[@]}" \
  -print_final_stats=1 -artifact_prefix="$run/faults/" "$run/new" "${seed_dirs[@]}" >"$run/fuzz.log" 2>&1 ||
  status=$?

stat_cov() { sed -E -n 's/.*(cov: [0-9]+ ft: [0-9]+).*/\1/p' <<<"$1"; }
first=$(grep -m 1 -E '^#[0-9]+[[:space:]]+INITED' "$run/fuzz.log" || true)
last=$(grep -E '^#[0-9]+[[:space:]]+(INITED|NEW|REDUCE|pulse|DONE|RELOAD)' "$run/fuzz.log" | tail -n 1 || true)
inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/fuzz.log")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$run/fuzz.log")
[ -z "$inputs" ] && inputs=$(sed -E -n 's/^#([0-9]+).*/\1/p' <<<"$last")
echo "-- inputs run: ${inputs:-?} (${rate:-?}/s)"
echo "-- coverage at the start: $(stat_cov "$first")"
echo "-- coverage at the end:   $(stat_cov "$last")"

faults=("$run"/faults/*)
if [ "$status" -ne 0 ] || [ -e "${faults[0]}" ]; then
  grep -m 5 -E 'ERROR: |runtime error:|SUMMARY: |ALARM: |out-of-memory' "$run/fuzz.log" || true
  [ "$status" -eq 124 ] && echo "the target did not stop at its time"
  if [ -e "${faults[0]}" ]; then
    for f in "${faults[@]}"; do echo "-- fault input kept: $f"; done
  fi
  echo "-- $name FAILED (exit $status); the log: $run/fuzz.log; the corpus was left as it is"
  exit 1
fi

if [ "${TARKO_FUZZ_NO_MERGE:-0}" = "1" ]; then
  echo "-- not merged (TARKO_FUZZ_NO_MERGE=1); the finds: $run/new"
  exit 0
fi

# The corpus is minimised again with the finds no larger than the file cap: the inputs written by
# hand (any name but the fuzzer's 40 hex digits) all stay, and of the fuzzer's own, old and new,
# a small set that reaches all the code they reach (coverage without counters), the smallest first.
found=$(find "$run/new" -type f | wc -l)
find "$run/new" -type f -size +"${file_cap}"c -delete
mkdir -p "$run/merged" "$run/old" "$seeds"
is_ours() { [[ $(basename "$1") =~ ^[0-9a-f]{40}$ ]]; }
for f in "$seeds"/*; do
  [ -f "$f" ] || continue
  if is_ours "$f"; then cp -p "$f" "$run/old/"; else cp -p "$f" "$run/merged/"; fi
done
if ! env "${fuzz_env[@]}" "$bin" -set_cover_merge=1 -use_counters=0 "${fuzz_options[@]}" \
  "$run/merged" "$run/old" "$run/new" >"$run/merge.log" 2>&1; then
  echo "-- the merge failed; its log: $run/merge.log; the corpus was left as it is"
  exit 1
fi
bytes() { find "$1" -maxdepth 1 -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }
before_files=$(find "$seeds" -maxdepth 1 -type f | wc -l)
for f in "$seeds"/*; do
  if [ -f "$f" ] && is_ours "$f"; then rm -f "$f"; fi
done
total=$(bytes "$seeds")
kept=0
capped=0
while read -r size f; do
  if [ $((total + size)) -gt "$corpus_cap" ]; then
    capped=$((capped + 1))
    continue
  fi
  cp -p "$f" "$seeds/"
  total=$((total + size))
  kept=$((kept + 1))
done < <(for f in "$run"/merged/*; do
  if [ -f "$f" ] && is_ours "$f"; then echo "$(stat -c %s "$f") $f"; fi
done | sort -n)
files=$(find "$seeds" -maxdepth 1 -type f | wc -l)
echo "-- $found inputs found; the fuzzer's inputs kept in the corpus: $kept, $capped left out by the cap"
echo "-- $seeds: $before_files files before, $files now, $total bytes" \
  "(cap $corpus_cap, files at most $file_cap bytes)"
rm -rf "$run"
