#!/bin/sh
# Starts Kelvarin in its data folder. Kelvarin keeps its files in the folder it
# is started in and creates no folder itself, so this creates the data folder
# and its config folder when they are missing.
set -e
data_dir=${KELVARIN_DATA_DIR:-"$HOME/Kelvarin"}
mkdir -p "$data_dir/config"
cd "$data_dir"
exec "$(dirname "$0")/kelvarin" "$@"
