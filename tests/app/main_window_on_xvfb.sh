#!/usr/bin/env bash
# Starts the built program on an X display of its own (Xvfb with the openbox
# window manager) in an empty working folder, finds its top-level window
# titled "Kelvarin", checks that its client area is the main window's design
# size 812 x 577 and the menu bar's 24 design units above it, scaled to the
# display's density (design units are pixels of a 120 dpi screen), closes it with Alt+F4 and checks that the program ended
# with 0.
#
# Usage: main_window_on_xvfb.sh PROGRAM DPI
set -euo pipefail

program=$1
dpi=$2
design_width=812
design_height=$((577 + 24)) # the client area and the menu bar above it

. "$(dirname "$0")/xvfb_display.sh"
start_x_display "$dpi"

mkdir "$work/data"
(cd "$work/data" && exec env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb "$program") \
  >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kelvarin$' | head -n 1) ||
  fail "no window titled Kelvarin appeared; program output: $(cat "$work/program.log")"

size=$(xwininfo -id "$window" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }')
read -r width height <<<"$size"
# Qt rounds twice on the way (design units to its own pixels, those to the
# screen's), so one pixel either way is the same size.
expected_width=$(( (design_width * dpi + 60) / 120 ))
expected_height=$(( (design_height * dpi + 60) / 120 ))
within_one() { [ $(( $1 - $2 )) -ge -1 ] && [ $(( $1 - $2 )) -le 1 ]; }
within_one "$width" "$expected_width" && within_one "$height" "$expected_height" ||
  fail "window is ${width} x ${height}, expected ${expected_width} x ${expected_height} at ${dpi} dpi"
echo "window ${window}: ${width} x ${height} at ${dpi} dpi"

# On a loaded machine (a sanitizer build, other jobs) the window may not have
# the keyboard yet when the first key arrives; the key is sent again every
# five seconds until the program has ended, for at most half a minute.
status=0
for attempt in $(seq 300); do
  if [ $(( (attempt - 1) % 50 )) -eq 0 ]; then
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null || true
  fi
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end after Alt+F4"
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with $status; output: $(cat "$work/program.log")"
[ -z "$(ls -A "$work/data")" ] || fail "the program wrote into its working folder: $(ls -A "$work/data")"
echo "closed, exit status 0"
