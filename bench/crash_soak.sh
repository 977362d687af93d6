#!/usr/bin/env bash
# Soak runs of the crash tests, KILLS kills each:
#  1. the saver killed KILLS times in all (half with plain files, half with
#     the settings file and the project index as symbolic links), with what
#     the files were found in after the kills;
#  2. the actions that change several files (Save, New and its Save, Rename,
#     Duplicate, Delete, a small import), KILLS kills shared out among them,
#     each followed by a start-up, with how many left each action undone and
#     how many done (never half done).
#
# Usage: bench/crash_soak.sh [KILLS] [SEED]     (default 1000 kills, seed 20261215)
#   KELVARIN_CRASH_BUILD: the build folder (default: build-crash in the source tree)
set -euo pipefail

kills=${1:-1000}
seed=${2:-20261215}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${KELVARIN_CRASH_BUILD:-$source_dir/build-crash}

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target tst_crash_safety crash_saver tst_change_soak crash_actor \
  sync_recorder -- -j2 >/dev/null

status=0
run() {
  local name=$1
  shift
  local start
  start=$(date +%s)
  local result=0
  env "$@" "$build_dir/tests/crash/$name" >"$build_dir/$name.log" 2>&1 || result=$?
  grep -E 'QINFO|FAIL|Loc:|Totals' "$build_dir/$name.log" | sed 's/^QINFO  : Test[A-Za-z]*:://'
  echo "$name: $kills kills in $(($(date +%s) - start)) s: $([ $result -eq 0 ] && echo passed || echo FAILED)"
  [ $result -eq 0 ] || status=$result
}
run tst_crash_safety KELVARIN_CRASH_KILLS=$((kills / 2)) KELVARIN_CRASH_SEED=$seed
run tst_change_soak KELVARIN_SOAK_KILLS=$kills KELVARIN_CRASH_SEED=$seed
exit $status
