#!/usr/bin/env bash
# A bot session in a real window (under Xvfb) has frame times of its own every frame; its replay
# plays back to the same record headless and in a window.
#   windowed_test.sh LANEKEEPER
set -u
bin="$(realpath "$1")"
here="$(dirname "$(realpath "$0")")"
. "$here/../../support/checks.sh"
command -v xvfb-run >/dev/null || { echo "no xvfb-run: skipped"; exit 77; }
window() { ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" "$bin" "$@"; }

mkdir -p "$work/d"
printf '[tutorial]\ntimer_completed=true\nconstant_completed=true\n' >"$work/d/saves.ini"
window --data-dir "$work/d" --bot --bot-lapse 4 >"$work/rec.out" 2>&1
check "the windowed bot session exits 0" test $? -eq 0
replay="$work/d/replay-timer.lkr"
check "it left a replay" test -s "$replay"
check "with frame times that vary" test "$(sed -n 's/^deltas //p' "$replay")" -gt 1
want=$(sed -n 's/^result \([^ ]*\) \([^ ]*\) \([^ ]*\) \([^ ]*\)$/Repetición: puntos \3, tiempo \1, precisión \2, combo máximo \4/p' "$replay")
"$bin" --headless --replay "$replay" >"$work/headless.out" 2>&1
check "headless playback exits 0" test $? -eq 0
check "headless playback: $want" grep -qxF "$want" "$work/headless.out"
window --replay "$replay" >"$work/window.out" 2>&1
check "windowed playback exits 0" test $? -eq 0
check "windowed playback: $want" grep -qxF "$want" "$work/window.out"
if [ $fail -ne 0 ]; then tail -n 5 "$work"/*.out; fi
exit $fail
