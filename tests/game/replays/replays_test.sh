#!/usr/bin/env bash
# The stored replays of seeded bot runs, played back: each must reach the same record again.
#   replays_test.sh LANEKEEPER
set -u
bin="$(realpath "$1")"
here="$(dirname "$(realpath "$0")")"
. "$here/../../support/checks.sh"

cases=(
  # replay file|the line its playback must print
  "survival_tutorial.lkr|Repetición: puntos 26900, tiempo 00:37, precisión 100.00%, combo máximo 82"
  "training_800_3.lkr|Repetición: puntos 5050, tiempo 00:13, precisión 97.22%, combo máximo 25"
)
for row in "${cases[@]}"; do
  IFS='|' read -r file want <<<"$row"
  "$bin" --headless --replay "$here/$file" >"$work/out.txt" 2>"$work/err.txt"
  got=$?
  check "$file: exit 0" test "$got" -eq 0
  check "$file: $want" grep -qxF "$want" "$work/out.txt"
  check "$file: nothing on stderr" test ! -s "$work/err.txt"
  if [ "$got" -ne 0 ]; then tail -n 3 "$work/out.txt" "$work/err.txt"; fi
done

if [ $fail -ne 0 ]; then
  cat <<MSG
A stored replay no longer reaches its record. If the game's behaviour changed on purpose, write
the replays again and put the lines they print into the table above:
  tests/game/replays/make_replays.sh build/desktop/src/game/lanekeeper
MSG
fi
exit $fail
