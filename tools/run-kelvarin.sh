#!/usr/bin/env bash
# Installs what is missing, builds Kelvarin and starts it in its data folder
# (default ~/Kelvarin, or the folder given as the first argument), which this
# script creates with its config folder: the program itself creates none.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
data_dir=${1:-"$HOME/Kelvarin"}

"$source_dir/tools/install-deps.sh" run
cmake -S "$source_dir" -B "$source_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$source_dir/build" --target kelvarin
mkdir -p "$data_dir/config"
cd "$data_dir"
exec "$source_dir/build/app/kelvarin"
