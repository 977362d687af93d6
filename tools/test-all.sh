#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build-test"

"$source_dir/tools/install-deps.sh" test
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIN_WERROR=ON
cmake --build "$build_dir"
cd "$build_dir"
ctest --output-on-failure --timeout 600
