#!/usr/bin/env bash
# Screenshots in a real window under Xvfb, with colours checked at known places. A seeded bot run
# of survival with both tutorials done and no record (so the HUD is gold): the arena's floor, the
# avatar's robe at the centre, and the score, clock, accuracy and combo at the top, each at least
# as tall on screen as the HUD promises; just after the 15 s tick, the speed-up badge large at the
# centre. A charged power-up: its gold meter around the avatar and the key's name under it. The
# results screen after the bot's run ends in a death. The tutorial's first lit key.
# The gallery's review screen: a rich-text label's colour tags.
#   screenshot_test.sh LANEKEEPER PNG_PROBE
set -euo pipefail
game=$1
probe=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shoot() {  # NAME-OR-EMPTY OUT.png
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x800x24" \
    "$game" --gallery $1 --frames 120 --seed 1 --screenshot "$2" --data-dir "$tmp/data" >"$tmp/out.txt" 2>&1 || {
    cat "$tmp/out.txt"; echo "FAIL: the gallery '$1' exited with an error"; exit 1; }
  grep -q "Screenshot: saved to" "$tmp/out.txt" || { cat "$tmp/out.txt"; echo "FAIL: no screenshot of '$1'"; exit 1; }
}

# The splash screen's frames before the run starts (5.5 s of 1/60 s frames and the play field's first).
splash_frames=331
run_shot() {  # FRAMES-OF-THE-RUN OUT.png [BOT OPTIONS...]
  # Both tutorials done: a normal survival run from its start.
  local frames=$1 out=$2
  shift 2
  rm -rf "$tmp/run" && mkdir -p "$tmp/run"
  printf '[tutorial]\ntimer_completed=true\nconstant_completed=true\n' >"$tmp/run/saves.ini"
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" \
    "$game" --start timer --bot "$@" --seed 7 --fixed-delta 0.0166666667 --frames "$((frames + splash_frames))" \
    --screenshot "$out" --data-dir "$tmp/run" >"$tmp/out.txt" 2>&1 || {
    cat "$tmp/out.txt"; echo "FAIL: the bot run of $frames frames exited with an error"; exit 1; }
  grep -q "Screenshot: saved to" "$tmp/out.txt" || { cat "$tmp/out.txt"; echo "FAIL: no screenshot at frame $frames"; exit 1; }
}

# Mid-run, 21 s into the clock. Digits of a 28 px number are well over 20 rows tall.
run_shot 1500 "$tmp/run.png"
"$probe" "$tmp/run.png" \
  near 30 560 110 80 212438 6 \
  near 1030 560 100 80 1A1B2C 6 \
  near 566 326 20 24 2F4A8C 8 \
  tall 10 0 300 80 FFD65C 40 28 \
  tall 440 0 272 70 FFD65C 40 28 \
  tall 420 60 312 45 FFD65C 40 14 \
  tall 840 0 312 80 FFD65C 40 28 \
  lit 0 100 1152 500 10

# A few frames after the first speed-up: its badge stands large at the centre, above the avatar.
run_shot 1095 "$tmp/speed_up.png"
"$probe" "$tmp/speed_up.png" \
  tall 430 170 300 90 F26A2E 30 22 \
  tall 440 0 272 70 FFD65C 40 28

# The power-up charged, 27.5 s into the clock: the bot looks away at 26.8 s, before the charge
# completes, so it is not released. The meter's gold segments ring the avatar, and under it a
# cap names the key, its letters over 24 rows tall.
run_shot 1832 "$tmp/charged.png" --bot-lapse 26.8
"$probe" "$tmp/charged.png" \
  near 556 250 40 20 FFD65C 30 \
  near 505 300 20 40 FFD65C 30 \
  near 628 300 20 40 FFD65C 30 \
  near 556 372 40 24 FFD65C 30 \
  tall 510 395 130 60 FFEBB4 30 24

# The results after a death: the bot stops answering 8 s into the clock, the run ends, and the
# session ends on the results screen, its first one. A first run is a new record; Play again has
# the focus (its gold ring), Back is beside it, the numbers are gold and readable; all of it above
# the fallen avatar.
rm -rf "$tmp/end" && mkdir -p "$tmp/end"
printf '[tutorial]\ntimer_completed=true\nconstant_completed=true\n' >"$tmp/end/saves.ini"
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --start timer --bot --bot-lapse 8 --seed 7 --fixed-delta 0.0166666667 --frames 5000 \
  --screenshot "$tmp/results.png" --data-dir "$tmp/end" >"$tmp/out.txt" 2>&1 || {
  cat "$tmp/out.txt"; echo "FAIL: the bot run to its results exited with an error"; exit 1; }
grep -q "Screenshot: saved to" "$tmp/out.txt" || { cat "$tmp/out.txt"; echo "FAIL: no screenshot of the results"; exit 1; }
"$probe" "$tmp/results.png" \
  near 0 0 40 40 000000 4 \
  tall 230 240 160 30 FFD65C 40 14 \
  tall 60 170 500 40 FFD700 40 20 \
  near 62 246 3 56 E8B847 10 \
  near 70 255 200 40 4A78C0 12 \
  near 330 255 200 40 E04040 20

# The survival tutorial of a fresh folder, nobody pressing: the first hint lights the top-left
# lane's key, S, on a gold-ringed cap, its letter over 40 rows tall (the frame falls in the
# blink's full phase).
rm -rf "$tmp/first" && mkdir -p "$tmp/first"
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --start timer --seed 7 --fixed-delta 0.0166666667 --frames 900 \
  --screenshot "$tmp/first.png" --data-dir "$tmp/first" >"$tmp/out.txt" 2>&1 || {
  cat "$tmp/out.txt"; echo "FAIL: the tutorial run exited with an error"; exit 1; }
"$probe" "$tmp/first.png" \
  tall 196 72 72 72 F4EEDC 30 40 \
  near 186 64 8 88 FFD65C 40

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
