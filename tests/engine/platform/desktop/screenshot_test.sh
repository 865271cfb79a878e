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
# No display: the windowed game ends at once with status 1 and one line naming --headless.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game" --frames 100000 --data-dir "$tmp/nodisplay" >"$tmp/nodisplay.out" 2>"$tmp/nodisplay.err"
rc=$?
set -e
[ $rc -eq 1 ] || { cat "$tmp/nodisplay.out" "$tmp/nodisplay.err"; echo "FAIL: no-display run exited $rc, not 1"; exit 1; }
[ "$(wc -l <"$tmp/nodisplay.err")" -eq 1 ] && grep -q "^error: Ventana: no se pudo abrir (no hay pantalla.*); --headless juega sin ventana$" "$tmp/nodisplay.err" ||
  { cat "$tmp/nodisplay.err"; echo "FAIL: not one line naming --headless"; exit 1; }
[ ! -s "$tmp/nodisplay.out" ] || { cat "$tmp/nodisplay.out"; echo "FAIL: the session started"; exit 1; }
echo "screenshot test passed"
