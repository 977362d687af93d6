#!/usr/bin/env bash
# Soak run of the crash-safety test: kills the saver KILLS times in all (half
# with plain files, half with the settings file and the project index as
# symbolic links) and prints what the files were found in after the kills.
#
# Usage: bench/crash_soak.sh [KILLS] [SEED]     (default 1000 kills, seed 20261215)
#   KELVARIN_CRASH_BUILD: the build folder (default: build-crash in the source tree)
set -euo pipefail

kills=${1:-1000}
seed=${2:-20261215}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${KELVARIN_CRASH_BUILD:-$source_dir/build-crash}

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target tst_crash_safety crash_saver -- -j2 >/dev/null

start=$(date +%s)
status=0
KELVARIN_CRASH_KILLS=$((kills / 2)) KELVARIN_CRASH_SEED=$seed \
  "$build_dir/tests/crash/tst_crash_safety" >"$build_dir/crash_soak.log" 2>&1 || status=$?
grep -E 'QINFO|FAIL|Loc:|Totals' "$build_dir/crash_soak.log" | sed 's/^QINFO  : TestCrashSafety:://'
echo "$kills kills in $(($(date +%s) - start)) s: $([ $status -eq 0 ] && echo passed || echo FAILED)"
exit $status
