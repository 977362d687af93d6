#!/usr/bin/env bash
# The README's install commands work as root on a machine without sudo: each
# command line that installs (the package through apt-get, or straight from
# the build with cmake --install) is run by bash with a search path that holds
# only stand-ins for apt-get and cmake, which record that they were called.
#
# Usage: readme_install_lines.sh README
set -euo pipefail

readme=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir "$work/bin"
for tool in apt-get cmake; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/called"\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done

# Indented code lines, and code spans in the text, that install.
mapfile -t lines < <(
  { grep -E '^    ' "$readme" | sed -E 's/^    //'; grep -oE '`[^`]*`' "$readme" | tr -d '`'; } |
    grep -E 'apt-get install \./|cmake --install'
)
[ "${#lines[@]}" -ge 2 ] || fail "found ${#lines[@]} install lines in $readme"

for line in "${lines[@]}"; do
  rm -f "$work/called"
  env -i PATH="$work/bin" /bin/bash -c "$line" >"$work/out" 2>&1 ||
    fail "as root without sudo, '$line' failed: $(cat "$work/out")"
  [ -s "$work/called" ] || fail "'$line' did not run its tool"
  echo "ran: $line -> $(cat "$work/called")"
done
