#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test, each benchmark once among them; then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test once
# more, leaks reported. Where clang is installed, each libFuzzer target then
# runs for a short while (KELVARIN_FUZZ_SECONDS, default 20), so that every
# change meets inputs no test wrote down; a finding fails the run.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

"$source_dir/tools/install-deps.sh" test

run_suite() {
  local build_dir=$1
  shift
  cmake -S "$source_dir" -B "$build_dir" -G Ninja -DKELVARIN_WERROR=ON "$@"
  cmake --build "$build_dir"
  (cd "$build_dir" && ctest --output-on-failure --timeout 600)
}

run_suite "$source_dir/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$source_dir/tests/lsan.supp
run_suite "$source_dir/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DKELVARIN_SANITIZE=ON \
  -DKELVARIN_BENCHMARKS=OFF

if command -v clang++ >/dev/null; then
  KELVARIN_FUZZ_BUILD=$source_dir/build-fuzz \
    "$source_dir/tests/fuzz/run_fuzzers.sh" "${KELVARIN_FUZZ_SECONDS:-20}"
fi
