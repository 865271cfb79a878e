#!/usr/bin/env bash
# Writes the stored replays that replays_test.sh plays back, from seeded bot runs of the game:
#   make_replays.sh LANEKEEPER [FOLDER]   (FOLDER: this script's own by default)
# Each run's replay is the one the game stores beside saves.ini when the run sets a best.
set -euo pipefail
bin="$(realpath "$1")"
out="${2:-$(dirname "$(realpath "$0")")}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() {  # NAME CHAIN SETUP ARGS...: a session in a folder of its own, its replay kept as NAME.lkr
  local name=$1 chain=$2 setup=$3
  shift 3
  mkdir -p "$tmp/$name"
  eval "$setup"
  "$bin" --headless --seed 7 --fixed-delta 0.0166666667 --data-dir "$tmp/$name" "$@" >"$tmp/$name.out" 2>&1
  cp "$tmp/$name/replay-$chain.lkr" "$out/$name.lkr"
  echo "$name.lkr: $(tail -n 1 "$tmp/$name.out")"
}
# A fresh folder: the survival tutorial, completed with the power-up, then the run goes on as a
# normal one until the bot stops answering 36 s into its clock.
run survival_tutorial timer ':' --bot --bot-lapse 36
# Training at 800 pixels per second and 3 enemies a second, one press in twenty wrong.
run training_800_3 constant_800_3 \
  'printf "[tutorial]\ntimer_completed=true\nconstant_completed=true\n" >"$tmp/$name/saves.ini";
   printf "[enemy]\nspeed=800\nspawnrate=3\n" >"$tmp/$name/settings.ini"' \
  --bot --start constant --bot-lapse 12 --bot-miss 0.05
