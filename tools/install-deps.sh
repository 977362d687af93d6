#!/usr/bin/env bash
# Installs the Debian packages Kelvarin needs that are not installed yet.
# Usage: tools/install-deps.sh [run|test]
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-tools-dev
  qt6-l10n-tools libgl-dev libbenchmark-dev libarchive-dev)
run_packages=(dosbox qt6-translations-l10n)
test_packages=(dosbox qt6-translations-l10n xvfb openbox x11-utils xdotool appstream
  desktop-file-utils xorriso mtools dosfstools)

case "${1:-test}" in
  run) wanted=("${build_packages[@]}" "${run_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
