#!/usr/bin/env bash
# Builds the libFuzzer targets in a clang build folder of their own and runs
# each for the given time, two at a time, then prints executions and findings.
#
# Usage: tests/fuzz/run_fuzzers.sh SECONDS [TARGET...]
#   TARGET: ini, list_file, autoexec, conf_reading, bundle_order, learned_keys,
#           version_text, archive_unpack (default: all)
#   KELVARIN_FUZZ_BUILD: the build folder (default: build-fuzz in the source tree)
#   KELVARIN_FUZZ_JOBS: targets run at the same time (default: 2)
#
# New inputs the fuzzers find grow a corpus in the build folder; the seeds in
# tests/fuzz/corpus stay as committed. A failing input lands in
# <build>/fuzz-findings/<target>/; minimise it with
#   <build>/tests/fuzz/fuzz_<target> -minimize_crash=1 -runs=100000 <input>
# and, once mended, keep it in tests/fuzz/regressions/<target>/, which ctest
# replays (tst_fuzz_checks).
set -euo pipefail

seconds=${1:?usage: $0 SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(ini list_file autoexec conf_reading bundle_order learned_keys version_text archive_unpack)
fuzz_dir=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$fuzz_dir/../.." && pwd)
build_dir=${KELVARIN_FUZZ_BUILD:-$source_dir/build-fuzz}
jobs=${KELVARIN_FUZZ_JOBS:-2}

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIN_FUZZ=ON -DKELVARIN_BENCHMARKS=OFF >/dev/null
ninja -C "$build_dir" -j2 "${targets[@]/#/fuzz_}"

run_target() {
  local target=$1
  local work=$build_dir/fuzz-corpus/$target findings=$build_dir/fuzz-findings/$target
  mkdir -p "$work" "$findings" "$build_dir/fuzz-logs"
  # The list file and archive targets write in a temporary folder: keep it in memory.
  TMPDIR=/dev/shm "$build_dir/tests/fuzz/fuzz_$target" "$work" "$fuzz_dir/corpus/$target" \
    -max_total_time="$seconds" -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$build_dir/fuzz-logs/$target.log" 2>&1 || true
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$target" &
done
wait

failed=0
printf '%-14s %12s %8s %8s %9s\n' target executions seconds corpus findings
for target in "${targets[@]}"; do
  log=$build_dir/fuzz-logs/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  corpus=$(find "$build_dir/fuzz-corpus/$target" -type f | wc -l)
  findings=$(find "$build_dir/fuzz-findings/$target" -type f | wc -l)
  printf '%-14s %12s %8s %8s %9s\n' "$target" "${runs:-?}" "${time:-?}" "$corpus" "$findings"
  [ "$findings" -eq 0 ] || failed=1
done
exit "$failed"
