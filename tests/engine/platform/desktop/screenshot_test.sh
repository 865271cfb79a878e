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
grep -q "Screenshot: saved to" "$tmp/out.txt" || { cat "$tmp/out.txt"; echo "FAIL: no screenshot line"; exit 1; }
"$check" "$tmp/shot.png" 1152 648
# Headless runs write no screenshot and say so.
"$game" --headless --frames 2 --screenshot "$tmp/none.png" --data-dir "$tmp/data" >"$tmp/headless.txt" 2>&1
grep -q "^warning: Screenshot: no window, so no screenshot" "$tmp/headless.txt" || { cat "$tmp/headless.txt"; echo "FAIL: headless said nothing"; exit 1; }
[ ! -e "$tmp/none.png" ] || { echo "FAIL: headless wrote a screenshot"; exit 1; }
# A display whose GL is too old for the renderer: one line naming --headless, status 1, and no
# session run unseen (no data folder made).
# The game's own status is kept in a file: a game that ends at once can race xvfb-run's clean-up,
# which then exits 5 whatever the game said.
MESA_GL_VERSION_OVERRIDE=2.1 MESA_GLES_VERSION_OVERRIDE=2.0 ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x800x24" \
  sh -c '"$@"; echo $? >"$0"' "$tmp/nogl.status" "$game" --frames 90 --data-dir "$tmp/nogl" \
  >"$tmp/nogl.out" 2>"$tmp/nogl.err" || true
status=$(cat "$tmp/nogl.status" 2>/dev/null || echo "none")
sed -i '/^xvfb-run: error: problem while cleaning up/d' "$tmp/nogl.err"
[ "$status" = 1 ] || { cat "$tmp/nogl.err"; echo "FAIL: no GL context: exit $status, not 1"; exit 1; }
[ "$(wc -l <"$tmp/nogl.err")" -eq 1 ] && grep -q '^lanekeeper: the window could not open (.*); --headless runs without one$' "$tmp/nogl.err" ||
  { cat "$tmp/nogl.err"; echo "FAIL: no GL context: not one line naming --headless"; exit 1; }
[ ! -e "$tmp/nogl" ] || { echo "FAIL: no GL context: the session ran"; exit 1; }
echo "screenshot test passed"
