#!/usr/bin/env bash
# Runs a Qt program (a test) on an X display of its own, Xvfb with the openbox
# window manager at the given density, on Qt's X platform, and returns its
# exit status.
#
# Usage: run_on_xvfb.sh DPI PROGRAM [ARGUMENTS...]
set -euo pipefail

dpi=$1
shift

. "$(dirname "$0")/xvfb_display.sh"
start_x_display "$dpi"

status=0
env -u QT_QPA_PLATFORM -u QT_FONT_DPI QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
