#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo as `cmake --install` installs
# them: each passes its validator, and the metainfo's launchable names the
# installed desktop entry. Skipped (77) when appstreamcli is not installed.
# Usage: desktop_files_valid.sh BUILD_DIR
set -euo pipefail
build_dir=$1

command -v appstreamcli >/dev/null || { echo "appstreamcli not installed"; exit 77; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || { echo "no metainfo installed"; exit 1; }
appstreamcli validate --no-net "${metainfo[@]}"
# Run on the tree it also checks that the launchable's desktop entry is there.
appstreamcli validate-tree --no-net "$prefix"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix"/share/applications/*.desktop
fi
