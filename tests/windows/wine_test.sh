#!/usr/bin/env bash
# The Windows build as a player runs it, under Wine.
#   wine_test.sh CASE WINE LANEKEEPER_EXE PNG_PROBE_EXE SOURCE_DIR WORK_DIR
# WINEPREFIX and WINEDEBUG come from CTest; CASE "prefix" makes the prefix the others share.
set -euo pipefail
case=$1 wine=$2 exe=$3 probe=$4 src=$5 work=$6
tmp="$work/$case"
rm -rf "$tmp" && mkdir -p "$tmp"
fail() { echo "FAIL $case: $*"; [ -f "$tmp/out.txt" ] && cat "$tmp/out.txt"; exit 1; }
# A Unix path as Windows sees it through the Z: drive.
win() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
# The console without Windows line ends, as the Linux build writes it.
run() { "$wine" "$exe" "$@" >"$tmp/out.raw" 2>&1; local rc=$?; tr -d '\r' <"$tmp/out.raw" >"$tmp/out.txt"; return $rc; }
bot() { run --headless --seed 7 --fixed-delta 0.0166666667 --start timer --bot --frames 600 "$@"; }
# The folder of a Windows path inside the prefix (C:\a\b -> $WINEPREFIX/drive_c/a/b).
in_prefix() { local p="${1#C:\\}"; echo "$WINEPREFIX/drive_c/${p//\\//}"; }

case $case in
prefix)
  # The first start of a prefix sets it up; the game must still run and exit cleanly.
  run --headless --frames 2 --data-dir "$(win "$tmp/data")" || fail "first start exited $?"
  ;;
bot_console)
  bot --data-dir "$(win "$tmp/data")" || fail "exited $?"
  diff -u "$src/bot_seed7_600_frames.txt" "$tmp/out.txt" || fail "the console differs from the Linux build's"
  ;;
window_frame)
  # A real window with a GL 3.3 core context from Wine on Xvfb's Mesa; colours at known places
  # of the arena view, as the Linux screenshot test checks them. A prefix of its own: Wine's
  # desktop process belongs to the prefix, and in the shared one it was started without a display.
  export WINEPREFIX="$work/prefix-window"
  # Unpacked in a folder with accents, as a player may: the font beside the .exe must still load
  # (the clock's gold text below needs it).
  app="$tmp/Jeux Étoilés 日本"
  cp -r "$(dirname "$exe")" "$app"
  xvfb-run -a -s "-screen 0 1280x800x24" "$wine" "$(win "$app/lanekeeper.exe")" --gallery arena --frames 120 --seed 1 \
    --screenshot "$(win "$tmp/arena.png")" --data-dir "$(win "$tmp/data")" >"$tmp/out.txt" 2>&1 || fail "exited $?"
  grep -q "Screenshot: saved to" "$tmp/out.txt" || fail "no screenshot"
  grep -qE "^(error: |warning: )?Font:" "$tmp/out.txt" && fail "the font did not load"
  # Wine here has no sound card: the waveOut output finds no device and the game plays on silently.
  grep -qE "^(warning: )?Audio: no sound device; the game goes on without sound" "$tmp/out.txt" || fail "no silent start"
  "$wine" "$probe" "$(win "$tmp/arena.png")" \
    near 30 530 110 80 504E62 10 \
    near 1030 530 100 80 636279 10 \
    near 566 326 20 24 2F4A8C 8 \
    near 426 14 300 64 FFD65C 12 \
    lit 0 0 1152 648 10 >"$tmp/probe.txt" 2>&1 || { cat "$tmp/probe.txt"; fail "pixel checks"; }
  ;;
appdata_read_back)
  # Without --data-dir the game keeps its files in %APPDATA%\Lanekeeper, written atomically (the
  # second write leaves a .bak) and read at the next start.
  appdata=$("$wine" cmd.exe /c echo %APPDATA% 2>/dev/null | tr -d '\r')
  data="$(in_prefix "$appdata")/Lanekeeper"
  rm -rf "$data"
  bot || fail "first start exited $?"
  [ -f "$data/settings.ini" ] && [ -f "$data/saves.ini" ] || fail "nothing written in $data"
  # A GUI program shows no console of its own: what it says is also kept in lanekeeper.log there.
  [ -f "$data/lanekeeper.log" ] || fail "no lanekeeper.log in $data"
  tr -d '\r' <"$data/lanekeeper.log" | sort >"$tmp/log.sorted"
  sort "$tmp/out.txt" | comm -23 "$tmp/log.sorted" - | grep -q . && fail "the log holds lines the console did not show"
  grep -q '^World: Recibidos [0-9]* recursos precargados$' "$tmp/log.sorted" || fail "the log lacks the game's lines"
  sed -i 's/^speed=500$/speed=650/' "$data/settings.ini"
  printf '[timer]\nbest="02:10    91.25%%"\nprev="01:05    88.00%%"\nhistory=[]\n' >"$data/saves.ini"
  bot || fail "second start exited $?"
  grep -q '^speed=650$' "$data/settings.ini" || fail "the changed setting was not kept"
  grep -q 'best="{\\"accuracy\\":\\"91.25%\\",\\"max_combo\\":0,\\"score\\":0,\\"time\\":\\"02:10\\"}"' \
    "$data/saves.ini" || fail "the record was not read back"
  [ -f "$data/saves.ini.bak" ] || fail "no backup beside saves.ini"
  ls -a "$data" | grep -q '\.tmp-' && fail "a temporary file was left"
  ;;
accented_paths)
  # A data folder whose name Windows' ANSI code page cannot hold, given on the command line.
  dir='C:\Jérôme Ñandú\Łódź 日本'
  rm -rf "$(in_prefix "$dir")"
  bot --data-dir "$dir" || fail "exited $?"
  diff -q "$src/bot_seed7_600_frames.txt" "$tmp/out.txt" >/dev/null || fail "the console differs"
  grep -q '^speed=500$' "$(in_prefix "$dir")/settings.ini" || fail "settings.ini not in $(in_prefix "$dir")"
  sed -i 's/^speed=500$/speed=700/' "$(in_prefix "$dir")/settings.ini"
  # Both tutorials done, and a bot that stops answering 3 s into the clock: the run ends and its
  # record is stored over the saves.ini there, in place.
  printf '[tutorial]\ntimer_completed=true\nconstant_completed=true\n' >"$(in_prefix "$dir")/saves.ini"
  run --headless --seed 7 --fixed-delta 0.0166666667 --start timer --bot --bot-lapse 3 --frames 3000 \
    --data-dir "$dir" || fail "second start exited $?"
  grep -q '^speed=700$' "$(in_prefix "$dir")/settings.ini" || fail "settings.ini not read back"
  grep -q '^best=.*score' "$(in_prefix "$dir")/saves.ini" || fail "no record stored"
  [ -f "$(in_prefix "$dir")/saves.ini.bak" ] || fail "no atomic rewrite happened"
  # Its replay, named by a path of the same folder, plays back to the record.
  run --headless --replay "$dir\\replay-timer.lkr" || fail "the replay exited $?"
  grep -q '^Repetición: puntos [1-9]' "$tmp/out.txt" || fail "the replay said no record"
  ;;
accented_user)
  # %APPDATA% of a user whose name the ANSI code page cannot hold: Wine names the profile after
  # $USER, in a prefix of its own.
  export WINEPREFIX="$work/prefix-accented-user" USER='Jérôme Ñandú Łukasz'
  data="$WINEPREFIX/drive_c/users/$USER/AppData/Roaming/Lanekeeper"
  rm -rf "$data"
  bot || fail "first start exited $?"
  grep -q '^speed=500$' "$data/settings.ini" || fail "settings.ini not in $data"
  sed -i 's/^speed=500$/speed=550/' "$data/settings.ini"
  bot || fail "second start exited $?"
  grep -q '^speed=550$' "$data/settings.ini" || fail "settings.ini not read back"
  diff -q "$src/bot_seed7_600_frames.txt" "$tmp/out.txt" >/dev/null || fail "the console differs"
  ;;
*) fail "unknown case" ;;
esac
echo "ok $case"
