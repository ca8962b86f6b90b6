#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, QUORVEX_FUZZ=ON, in build-fuzz) and runs each one
# for the given number of seconds, 600 by default, printing its executions. Any finding
# (a crash, a sanitizer report, a broken property, a timeout) fails the run; its input is
# left in build-fuzz/findings/.
#
#   scripts/fuzz.sh [seconds]
#
# QUORVEX_FUZZERS="name ..." runs only those harnesses (e.g. quorvex_raster_canvas_fuzz);
# QUORVEX_FUZZ_PARALLEL=N runs N at a time (1 by default). The corpora grow in
# build-fuzz/corpus/<harness>/ from run to run.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

seconds=${1:-600}
root=$QUORVEX_ROOT
build=${QUORVEX_FUZZ_BUILD_DIR:-$root/build-fuzz}
parallel=${QUORVEX_FUZZ_PARALLEL:-1}

quorvex_install_packages clang libclang-rt-14-dev cmake make zlib1g-dev

# The harnesses need neither Qt nor GoogleTest.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DQUORVEX_FUZZ=ON -DQUORVEX_BUILD_APP=OFF -DBUILD_TESTING=OFF -DQUORVEX_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

if [ -n "${QUORVEX_FUZZERS:-}" ]; then
  read -r -a names <<<"$QUORVEX_FUZZERS"
else
  mapfile -t names < <(find "$build" -type f -perm -u+x -name '*_fuzz' -printf '%f\n' | sort)
fi
[ ${#names[@]} -gt 0 ] || { echo "no fuzz harness was built" >&2; exit 1; }

mkdir -p "$build/findings" "$build/logs"

run_one() {
  local name=$1 exe
  exe=$(find "$build" -type f -perm -u+x -name "$name" | head -n 1)
  [ -n "$exe" ] || { echo "$name: not built" >&2; return 1; }
  local corpus="$build/corpus/$name" log="$build/logs/$name.log" args=()
  mkdir -p "$corpus"
  # A harness's dictionary, when it has one, is made by the build beside its target.
  local dict
  for dict in "$build"/*/"${name#quorvex_}.dict"; do
    [ -f "$dict" ] && args+=("-dict=$dict")
  done
  # -timeout: every call of a harness is bounded by its small bitmap or input, so an
  # input that needs seconds is a finding (a walk along an unclipped line, a loop).
  local status=0
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name-" "${args[@]}" \
    "$corpus" >"$log" 2>&1 || status=$?
  local execs
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -ne 0 ]; then
    echo "$name: FINDING after ${execs:-?} executions (exit $status); log: $log"
    grep -m 5 -E "ERROR|runtime error|Fail|differ|^[A-Za-z].*: " "$log" | sed 's/^/    /' || true
    return 1
  fi
  echo "$name: ${execs:-?} executions in ${seconds} s, no finding (corpus: $(ls "$corpus" | wc -l) inputs)"
}

failed=0
pids=()
for name in "${names[@]}"; do
  run_one "$name" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

if [ "$failed" -ne 0 ]; then
  echo "fuzzing found a problem: inputs in $build/findings/" >&2
  exit 1
fi
echo "fuzzing: no finding"
