#!/usr/bin/env bash
# Runs the game in a real window under Xvfb for 90 frames (the splash screen's logo fading in)
# and checks its screenshot.
#   screenshot_test.sh LANEKEEPER PNG_CHECK
set -euo pipefail
game=$1
check=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x800x24" \
  "$game" --frames 90 --fixed-delta 0.0166666667 --seed 1 --screenshot "$tmp/shot.png" --data-dir "$tmp/data" >"$tmp/out.txt" 2>&1 || {
  cat "$tmp/out.txt"; echo "FAIL: the game exited with an error"; exit 1; }
grep -q "Captura: guardada" "$tmp/out.txt" || { cat "$tmp/out.txt"; echo "FAIL: no screenshot line"; exit 1; }
"$check" "$tmp/shot.png" 1152 648
# Headless runs write no screenshot and say so.
"$game" --headless --frames 2 --screenshot "$tmp/none.png" --data-dir "$tmp/data" >"$tmp/headless.txt" 2>&1
grep -q "sin ventana no hay captura" "$tmp/headless.txt" || { cat "$tmp/headless.txt"; echo "FAIL: headless said nothing"; exit 1; }
[ ! -e "$tmp/none.png" ] || { echo "FAIL: headless wrote a screenshot"; exit 1; }
# No display: one console line, then the run carries on headless.
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --frames 2 --data-dir "$tmp/data" >"$tmp/nodisplay.txt" 2>&1 ||
  { cat "$tmp/nodisplay.txt"; echo "FAIL: no-display run failed"; exit 1; }
grep -q "se juega sin ventana" "$tmp/nodisplay.txt" || { cat "$tmp/nodisplay.txt"; echo "FAIL: no fallback line"; exit 1; }
echo "screenshot test passed"
