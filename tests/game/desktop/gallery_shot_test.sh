#!/usr/bin/env bash
# Runs both gallery views in a real window under Xvfb and checks colours at known places of their
# screenshots: the arena's floor in the corners, the avatar's robe at the centre, the gold clock,
# nothing black inside the visible area; on the review screen, a rich-text label's colour tags.
#   gallery_shot_test.sh LANEKEEPER PNG_PROBE
set -euo pipefail
game=$1
probe=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shoot() {  # NAME-OR-EMPTY OUT.png
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x800x24" \
    "$game" --gallery $1 --frames 120 --seed 1 --screenshot "$2" --data-dir "$tmp/data" >"$tmp/out.txt" 2>&1 || {
    cat "$tmp/out.txt"; echo "FAIL: the gallery '$1' exited with an error"; exit 1; }
  grep -q "Captura: guardada" "$tmp/out.txt" || { cat "$tmp/out.txt"; echo "FAIL: no screenshot of '$1'"; exit 1; }
}

shoot arena "$tmp/arena.png"
"$probe" "$tmp/arena.png" \
  near 30 530 110 80 504E62 10 \
  near 1030 530 100 80 636279 10 \
  near 566 326 20 24 2F4A8C 8 \
  near 426 14 300 64 FFD65C 12 \
  lit 0 0 1152 648 10

shoot "" "$tmp/review.png"
# The record label: "[color=#FFD65C]Record 01:42", "[color=#FF0000]-1125", "[color=#C0C0C0]2nd".
"$probe" "$tmp/review.png" \
  near 526 532 180 30 FFD65C 12 \
  near 700 532 100 30 FF0000 16 \
  near 526 560 120 30 C0C0C0 12 \
  lit 0 0 1152 648 5

# A name the gallery does not have is refused before anything opens.
if "$game" --headless --gallery nowhere --data-dir "$tmp/data" >"$tmp/bad.txt" 2>&1; then
  echo "FAIL: an unknown gallery name was accepted"; exit 1
fi
grep -q "not 'nowhere'" "$tmp/bad.txt" || { cat "$tmp/bad.txt"; echo "FAIL: no reason given"; exit 1; }
echo "gallery screenshot test passed"
