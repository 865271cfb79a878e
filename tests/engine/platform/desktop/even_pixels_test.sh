#!/usr/bin/env bash
# Pixels stay even at every window size: fullscreen on screens that are not a whole multiple of the
# 1152x648 view must show the view at a whole scale, barred, never stretched by a fraction.
# At 1280x720 (1.11 times the view) the picture must be the very same as in a 1152x648 window;
# at 2400x1400 (2.16 times) it must be exactly twice the view.
#   even_pixels_test.sh LANEKEEPER PNG_CHECK
set -euo pipefail
game=$1
check=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shoot() {  # SCREEN OUT.png [OPTIONS...]
  local screen=$1 out=$2
  shift 2
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 ${screen}x24" \
    "$game" --gallery arena --frames 120 --seed 1 --screenshot "$out" --data-dir "$tmp/data" "$@" >"$tmp/out.txt" 2>&1 || {
    cat "$tmp/out.txt"; echo "FAIL: the game exited with an error on a $screen screen"; exit 1; }
}
shoot 1600x900 "$tmp/window.png"
"$check" "$tmp/window.png" 1152 648
shoot 1280x720 "$tmp/full.png" --fullscreen --verbose
"$check" "$tmp/full.png" 1152 648
grep -q '^info: Render: 1280x720 shows the view at 1152x648 from 64,36$' "$tmp/out.txt" || {
  cat "$tmp/out.txt"; echo "FAIL: the view is not centred at 1:1 with bars"; exit 1; }
cmp -s "$tmp/window.png" "$tmp/full.png" || { echo "FAIL: fullscreen at 1280x720 differs from the view at 1:1"; exit 1; }
shoot 2400x1400 "$tmp/twice.png" --fullscreen
"$check" "$tmp/twice.png" 2304 1296
echo "even pixels test passed"
