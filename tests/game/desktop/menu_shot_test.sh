#!/usr/bin/env bash
# Starts the real game in a real window under Xvfb and checks that it opens on the splash screen (the
# logo and its gold title on the dark backdrop) and then on the main menu: the black background,
# the gold title, the Play button with the focus ring, the other buttons below it and the avatar in
# the middle. A fixed frame time makes the splash screen last the same frames on every machine.
#   menu_shot_test.sh LANEKEEPER PNG_PROBE
set -euo pipefail
game=$1
probe=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
LANG=C LC_ALL=C ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x800x24" \
  "$game" --frames 150 --fixed-delta 0.0166666667 --seed 1 --screenshot "$tmp/splash.png" --data-dir "$tmp/data" \
  >"$tmp/out.txt" 2>&1 || { cat "$tmp/out.txt"; echo "FAIL: the game exited with an error"; exit 1; }
grep -q "Screenshot: saved to" "$tmp/out.txt" || { cat "$tmp/out.txt"; echo "FAIL: no splash screenshot"; exit 1; }
"$probe" "$tmp/splash.png" \
  near 0 0 40 40 0D0D17 4 \
  near 430 450 290 50 FFD65C 12 \
  near 520 200 140 180 2F4A8C 30

rm -rf "$tmp/data"
LANG=C LC_ALL=C ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x800x24" \
  "$game" --frames 400 --fixed-delta 0.0166666667 --seed 1 --screenshot "$tmp/menu.png" --data-dir "$tmp/data" \
  >"$tmp/out.txt" 2>&1 || { cat "$tmp/out.txt"; echo "FAIL: the game exited with an error"; exit 1; }
grep -q "Screenshot: saved to" "$tmp/out.txt" || { cat "$tmp/out.txt"; echo "FAIL: no screenshot"; exit 1; }

"$probe" "$tmp/menu.png" \
  near 0 0 40 40 000000 4 \
  near 1100 600 52 48 000000 4 \
  near 48 150 370 60 FFD65C 12 \
  near 46 290 8 60 E8B847 10 \
  near 60 300 340 40 4A78C0 12 \
  near 60 370 340 120 2E4A8E 30 \
  near 500 230 150 190 2F4A8C 30
echo "menu screenshot test passed"
