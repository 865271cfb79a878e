#!/usr/bin/env bash
# The game binary as a player or a script runs it: headless runs, input scripts, bad options.
set -u
bin="$(realpath "$1")"
. "$(dirname "$0")/../support/checks.sh"

# A headless run of 600 frames writes the defaults and prints the start-up lines.
"$bin" --headless --frames 600 --fixed-delta 0.016666 --seed 3 --data-dir "$work/d" >"$work/out.txt" 2>&1
check "headless run exits 0" test $? -eq 0
check "settings.ini written" test -f "$work/d/settings.ini"
check "fourteen keys" test "$(grep -c '=' "$work/d/settings.ini")" -eq 14
check "world announces its templates" grep -q '^World: Recibidos [0-9]* recursos precargados$' "$work/out.txt"
# The splash screen comes first: every template it preloads announced once, then the hand-over.
check "splash announces each template once" test "$(grep -c '^Recurso cargado (' "$work/out.txt")" -eq \
  "$(grep -o '^Recurso cargado ([0-9]*/[0-9]*)' "$work/out.txt" | head -n1 | sed 's/.*\/\([0-9]*\))/\1/')"
check "splash hands over after the loads" sh -c "grep -n -e '^Todos los recursos cargados, iniciando transición...$' -e '^World: Recibidos' '$work/out.txt' | cut -d: -f2- | tr '\n' '|' | grep -q '^Todos.*|World'"
# A run whose frames follow no clock hands over at the same frame every time.
"$bin" --headless --frames 330 --seed 3 --data-dir "$work/d4" >"$work/early.txt" 2>&1
"$bin" --headless --frames 332 --seed 3 --data-dir "$work/d5" >"$work/late.txt" 2>&1
check "no play field before 5.5 s of frames" sh -c "! grep -q '^World: Recibidos' '$work/early.txt'"
check "the play field at 5.5 s" grep -q '^World: Recibidos' "$work/late.txt"

# An input script is replayed and recorded back in the same format.
printf '# two taps\n0 key S down\n1 key S up\n5 mouse 1 down 100 200\n6 mouse 1 up 100 200\n7 touch 0 down 10.5 20\n' >"$work/in.txt"
"$bin" --headless --frames 20 --data-dir "$work/d" --input "$work/in.txt" --record "$work/rec.txt" >/dev/null 2>&1
check "scripted run exits 0" test $? -eq 0
check "recording holds every event" test "$(grep -vc '^#' "$work/rec.txt")" -eq 5
"$bin" --headless --frames 20 --data-dir "$work/d" --input "$work/rec.txt" --record "$work/rec2.txt" >/dev/null 2>&1
check "a recording replays to itself" cmp -s "$work/rec.txt" "$work/rec2.txt"

# A malformed script stops the run before it starts, naming the line.
printf '0 key S down\n3 key Sapce up\n' >"$work/bad.txt"
"$bin" --headless --frames 5 --data-dir "$work/d2" --input "$work/bad.txt" >"$work/bad_out.txt" 2>&1
check "malformed script exits 2" test $? -eq 2
check "error names line 2" grep -q 'line 2' "$work/bad_out.txt"
check "the run did not start" test ! -e "$work/d2/settings.ini"

# A legacy saves.ini is converted and written back at start-up.
mkdir -p "$work/legacy"
printf '[timer]\nbest="02:10    91.25%%"\nprev="01:05    88.00%%"\nhistory=["00:40    75.00%%"]\n' >"$work/legacy/saves.ini"
"$bin" --headless --frames 10 --data-dir "$work/legacy" >/dev/null 2>&1
check "legacy run exits 0" test $? -eq 0
check "legacy texts converted" grep -q 'best="{\\"accuracy\\":\\"91.25%\\",\\"max_combo\\":0,\\"score\\":0,\\"time\\":\\"02:10\\"}"' "$work/legacy/saves.ini"
check "no legacy text left" sh -c "! grep -q '    ' '$work/legacy/saves.ini'"
check "unlocked list repaired" grep -q '^unlocked=\[\]$' "$work/legacy/saves.ini"

# A garbage saves.ini survives under another name and the game still runs.
mkdir -p "$work/garbage"
printf '[timer\n\001\002 nothing like a save\n' >"$work/garbage/saves.ini"
cp "$work/garbage/saves.ini" "$work/garbage.orig"
"$bin" --headless --frames 10 --data-dir "$work/garbage" >"$work/garbage.txt" 2>&1
check "garbage run exits 0" test $? -eq 0
check "original kept aside" sh -c "cmp -s '$work/garbage.orig' \"\$(ls '$work'/garbage/saves.ini.unreadable-* | head -n1)\""
check "fresh saves.ini written" grep -q '^\[timer\]$' "$work/garbage/saves.ini"
check "the fault is on the console" grep -q '^SaveLoad: no se pudo leer saves.ini' "$work/garbage.txt"

# Special files in place of a script: refused at once, never read until memory runs out or waited on.
mkfifo "$work/fifo"
timeout 10 "$bin" --headless --frames 5 --data-dir "$work/d3" --input /dev/zero >"$work/zero.txt" 2>&1
check "a device as script exits 2" test $? -eq 2
timeout 10 "$bin" --headless --frames 5 --data-dir "$work/d3" --input "$work/fifo" >/dev/null 2>&1
check "a FIFO as script exits 2" test $? -eq 2

# Without HOME and XDG_DATA_HOME the game says where its data goes.
mkdir -p "$work/nohome"
(cd "$work/nohome" && env -u HOME -u XDG_DATA_HOME "$bin" --headless --frames 5 >"$work/nohome.txt" 2>&1)
check "no home run exits 0" test $? -eq 0
check "the data folder is said" grep -q "^warning: Data: neither HOME nor XDG_DATA_HOME is set; saving in $work/nohome/lanekeeper$" "$work/nohome.txt"

# Runs through the menus. --start presses Play, then Survival: a fresh folder's first run is the
# survival tutorial, so Training waits for it, said on standard error, and the session goes on.
# The menus come up after the splash screen's 5.5 s.
"$bin" --headless --frames 400 --data-dir "$work/fresh" --start constant >"$work/wait.out" 2>"$work/wait.err"
check "--start constant on a fresh folder exits 0" test $? -eq 0
check "training waits, said on stderr" grep -q '^warning: training waits for the survival tutorial' "$work/wait.err"
# The bot cannot play there either: it says so and its session ends with status 1.
"$bin" --headless --frames 400 --data-dir "$work/fresh" --bot --start constant >"$work/wait2.out" 2>"$work/wait2.err"
check "a bot that cannot start training exits 1" test $? -eq 1
check "the bot says why" grep -q "^warning: the bot's training run waits for the survival tutorial" "$work/wait2.err"

# The bot on a fresh folder: the survival tutorial, then deaths 40 s into each run's clock and a
# restart from each results screen but the third, after which the session ends by itself.
"$bin" --headless --seed 7 --data-dir "$work/bot" --bot --bot-runs 3 --bot-lapse 40 --frames 200000 >"$work/bot.out" 2>&1
check "three bot runs exit 0" test $? -eq 0
check "the tutorial was played" grep -q '^Tutorial timer completado - Cambiando a modo normal$' "$work/bot.out"
check "the best is the survival record" grep -q '^best=".*\\"score\\":[1-9]' "$work/bot/saves.ini"
check "with its replay beside saves.ini" test -s "$work/bot/replay-timer.lkr"
# Its replay plays the session again to the same record, and says it in one line.
best=$(sed -n 's/^best="{\\"accuracy\\":\\"\([^\\]*\)\\",\\"max_combo\\":\([0-9]*\),\\"score\\":\([0-9]*\),\\"time\\":\\"\([^\\]*\)\\"}"$/puntos \3, tiempo \4, precisión \1, combo máximo \2/p' "$work/bot/saves.ini")
# Its own temporary folder: replays of tests running beside this one leave theirs meanwhile.
mkdir -p "$work/replay_tmp"
TMPDIR="$work/replay_tmp" "$bin" --headless --replay "$work/bot/replay-timer.lkr" >"$work/replay.out" 2>&1
check "the replay exits 0" test $? -eq 0
check "the replay reaches the stored best" grep -qx "Repetición: $best" "$work/replay.out"
check "the replay leaves no folder behind" test -z "$(ls -A "$work/replay_tmp")"
# Damaged and foreign replays for the table below.
head -c 2000 "$work/bot/replay-timer.lkr" >"$work/cut.lkr"
sed 's/^seed 7$/seed 8/' "$work/bot/replay-timer.lkr" >"$work/changed.lkr"
sed '1s/^lanekeeper replay 2$/lanekeeper replay 1/' "$work/bot/replay-timer.lkr" >"$work/old.lkr"
good_replay="$work/bot/replay-timer.lkr"

# Options as a Linux user tries them: exit status, the stream that speaks, and what it says.
# A refusal is one line on standard error naming the option and pointing to --help, with nothing
# on standard output and no session run (no data folder made).
touch "$work/plain"
mkdir -p "$work/tmp"
printf '0 key S down\n' >"$work/ok.txt"
cases=(
  # exit|stream|pattern|arguments (tab-separated)
  "0|out|^usage: lanekeeper \[options\]$|--help"
  "0|out|^  --version |-h"
  "0|out|^lanekeeper [0-9]+\.[0-9]+\.[0-9]+( \(commit [0-9a-f]+\))?$|--version"
  "0|out|^Keys: in a run S, D and F answer the left lanes|--help"
  "0|out|^\\\$XDG_DATA_HOME/lanekeeper, else ~/\.local/share/lanekeeper|--help"
  "0|out|^usage: |--help	--seed	3"
  "2|err|^lanekeeper: unexpected argument 'extra' \(see --help\)$|--version	extra"
  "2|err|^lanekeeper: unexpected argument 'extra' \(see --help\)$|--help	extra"
  "2|err|^lanekeeper: unknown option '--bogus' \(see --help\)$|-h	--bogus"
  "2|err|^lanekeeper: --help takes no value, got 'foo' \(see --help\)$|--help=foo"
  "2|err|^lanekeeper: --version takes no value, got '' \(see --help\)$|--version="
  "2|err|^lanekeeper: --fullscreen takes no value, got 'yes' \(see --help\)$|--fullscreen=yes"
  "2|err|^lanekeeper: --bot takes no value, got '1' \(see --help\)$|--bot=1"
  "2|err|^lanekeeper: --os needs Windows, Android, Linux or Web, not 'Mac' \(see --help\)$|--os	Mac"
  "2|err|^lanekeeper: --os needs Windows, Android, Linux or Web, not 'android' \(see --help\)$|--os=android"
  "2|err|^lanekeeper: --start needs timer or constant, not 'later' \(see --help\)$|--start=later"
  "2|err|^lanekeeper: --replay needs a replay file \(see --help\)$|--replay="
  "2|err|^lanekeeper: unknown option '--bogus' \(see --help\)$|--bogus"
  "2|err|^lanekeeper: --frames wants a whole number from 0 to 18446744073709551615, got 'ten' \(see --help\)$|--frames	ten"
  "2|err|^lanekeeper: --seed wants a whole number from 0 to 18446744073709551615, got '-1' \(see --help\)$|--seed	-1"
  "2|err|got '99999999999999999999' \(see --help\)$|--seed	99999999999999999999"
  "2|err|^lanekeeper: --fixed-delta wants seconds between 0 and 1, got '2' \(see --help\)$|--fixed-delta	2"
  "2|err|^lanekeeper: --frames needs a value \(see --help\)$|--frames"
  "2|err|^lanekeeper: --start needs timer or constant, not 'later' \(see --help\)$|--start	later"
  "2|err|^lanekeeper: --bot-runs wants a whole number from 1 to 1000000, got '0' \(see --help\)$|--bot	--bot-runs	0"
  "2|err|^lanekeeper: --bot-runs wants a whole number from 1 to 1000000, got '1000001' \(see --help\)$|--bot	--bot-runs	1000001"
  "2|err|^lanekeeper: --bot-runs wants a whole number from 1 to 1000000, got 'three' \(see --help\)$|--bot	--bot-runs	three"
  "2|err|^lanekeeper: --bot-runs needs a value: a whole number from 1 to 1000000 \(see --help\)$|--bot	--bot-runs"
  "2|err|^lanekeeper: --bot-lapse wants seconds above 0 and up to 86400, got '0' \(see --help\)$|--bot	--bot-lapse	0"
  "2|err|^lanekeeper: --bot-lapse wants seconds above 0 and up to 86400, got '-5' \(see --help\)$|--bot	--bot-lapse	-5"
  "2|err|^lanekeeper: --bot-lapse wants seconds above 0 and up to 86400, got '1e9' \(see --help\)$|--bot	--bot-lapse	1e9"
  "2|err|^lanekeeper: --bot-lapse wants seconds above 0 and up to 86400, got 'nan' \(see --help\)$|--bot	--bot-lapse	nan"
  "2|err|^lanekeeper: --bot-runs is for the bot: add --bot \(see --help\)$|--bot-runs	3"
  "2|err|^lanekeeper: --bot-lapse is for the bot: add --bot \(see --help\)$|--bot-lapse	3"
  "2|err|^lanekeeper: --replay needs a replay file \(see --help\)$|--replay"
  "2|err|^lanekeeper: --replay: cannot read $work/missing.lkr: .* \(see --help\)$|--replay	$work/missing.lkr"
  "2|err|^lanekeeper: --replay: $work/cut.lkr: damaged: cut short or without its checksum \(see --help\)$|--replay	$work/cut.lkr"
  "2|err|^lanekeeper: --replay: $work/changed.lkr: damaged: its checksum does not match \(see --help\)$|--replay	$work/changed.lkr"
  "2|err|^lanekeeper: --replay: $work/old.lkr: format version 1 \(this game plays version 2 only\) \(see --help\)$|--replay	$work/old.lkr"
  "2|err|^lanekeeper: --replay: $work/ok.txt: not a replay file \(see --help\)$|--replay	$work/ok.txt"
  "2|err|^lanekeeper: --replay: cannot read /dev/zero: .* \(see --help\)$|--replay	/dev/zero"
  "2|err|^lanekeeper: --replay plays the session as it was recorded: leave out --data-dir \(see --help\)$|--replay	$good_replay"
  "2|err|^lanekeeper: --replay plays a stored session: leave out --start, --bot and --gallery \(see --help\)$|--replay	$good_replay	--bot"
  "2|err|^lanekeeper: --input: cannot read $work/missing.txt: .* \(see --help\)$|--input	$work/missing.txt"
  "2|err|^lanekeeper: --input: cannot read $work: a folder, not a file \(see --help\)$|--input	$work"
  "2|err|^lanekeeper: --input: $work/bad.txt line 2: .* \(see --help\)$|--input	$work/bad.txt"
  "2|err|^lanekeeper: --record: cannot write $work/nowhere/rec.txt: folder $work/nowhere does not exist \(see --help\)$|--input	$work/ok.txt	--record	$work/nowhere/rec.txt"
  "2|err|^lanekeeper: --record: cannot write $work: it is a folder \(see --help\)$|--record	$work"
  "2|err|^lanekeeper: --screenshot: cannot write $work/plain/shot.png: folder $work/plain does not exist \(see --help\)$|--screenshot	$work/plain/shot.png"
)
for row in "${cases[@]}"; do
  IFS='|' read -r want stream pattern argline <<<"$row"
  IFS=$'\t' read -r -a args <<<"$argline"
  rm -rf "$work/cli"
  "$bin" --headless --frames 3 --data-dir "$work/cli" "${args[@]}" >"$work/cli.out" 2>"$work/cli.err"
  got=$?
  name="${args[*]}"
  check "$name: exit $want" test "$got" -eq "$want"
  check "$name: says it on std$stream" grep -Eq "$pattern" "$work/cli.$stream"
  if [ "$want" -eq 2 ]; then
    check "$name: one line" test "$(wc -l <"$work/cli.err")" -eq 1
    check "$name: nothing on stdout" test ! -s "$work/cli.out"
    check "$name: no session" test ! -e "$work/cli"
  else
    check "$name: nothing on stderr" test ! -s "$work/cli.err"
  fi
done

# Without a display a windowed session ends at once with status 1 and one line naming --headless,
# before it makes its data folder; it never runs on unseen.
for kind in play gallery replay; do
  case $kind in
    play) args=(--data-dir "$work/nodisplay") ;;
    gallery) args=(--data-dir "$work/nodisplay" --gallery) ;;
    replay) args=(--replay "$good_replay") ;;
  esac
  mkdir -p "$work/nodisplay_tmp"
  env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$work/nodisplay_tmp" timeout 20 "$bin" "${args[@]}" >"$work/nd.out" 2>"$work/nd.err"
  check "no display, $kind: exit 1" test $? -eq 1
  check "no display, $kind: one line" test "$(wc -l <"$work/nd.err")" -eq 1
  check "no display, $kind: says so and names --headless" \
    grep -Eq '^lanekeeper: no display to open the window on \(.*\); --headless runs without one$' "$work/nd.err"
  check "no display, $kind: nothing on stdout" test ! -s "$work/nd.out"
  check "no display, $kind: no session" test ! -e "$work/nodisplay"
  check "no display, $kind: no folder left" test -z "$(ls -A "$work/nodisplay_tmp")"
done

# Engine diagnostics are on standard error with a level; info only with --verbose.
"$bin" --headless --frames 3 --data-dir "$work/v" >"$work/quiet.out" 2>"$work/quiet.err"
check "quiet by default" sh -c "! grep -q '^info: ' '$work/quiet.err'"
check "no diagnostics on stdout" sh -c "! grep -Eq '^(info|warning|error): ' '$work/quiet.out'"
"$bin" --headless --frames 3 --data-dir "$work/v" --verbose >"$work/verbose.out" 2>"$work/verbose.err"
check "--verbose shows info" grep -q '^info: Font: .*DejaVuSans.ttf$' "$work/verbose.err"
check "--verbose leaves stdout alone" cmp -s "$work/quiet.out" "$work/verbose.out"

# A data folder that cannot be made: said once in the player's language, the session plays on.
for lang in C es_ES.UTF-8; do
  env -u LC_ALL -u LC_MESSAGES LANG=$lang TMPDIR="$work/tmp" "$bin" --headless --frames 400 --data-dir "$work/plain/data" >"$work/ro.$lang.out" 2>&1
  check "$lang: unwritable data folder exits 0" test $? -eq 0
  check "$lang: unwritable data folder said once" test "$(grep -c "$work/plain/data" "$work/ro.$lang.out")" -eq 1
  check "$lang: the game still ran" grep -q '^World: Recibidos [0-9]* recursos precargados$' "$work/ro.$lang.out"
  check "$lang: its stand-in folder is gone" test -z "$(ls -A "$work/tmp")"
done
check "said in Spanish" grep -q "^Datos: no se puede guardar en $work/plain/data (.*); se juega sin guardar nada en esta sesión$" "$work/ro.es_ES.UTF-8.out"
check "said in English" grep -q "^Data: cannot save in $work/plain/data (.*); playing on without saving anything this session$" "$work/ro.C.out"
# A read-only data folder keeps its files as they were while the session uses copies.
if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$work/ro" && cp "$work/d/settings.ini" "$work/ro/" && echo 'custom=1' >>"$work/ro/settings.ini"
  cp "$work/ro/settings.ini" "$work/ro.orig" && chmod 555 "$work/ro"
  LANG=C "$bin" --headless --frames 400 --data-dir "$work/ro" >"$work/ro2.out" 2>&1
  check "read-only data folder exits 0" test $? -eq 0
  check "read-only data folder said" grep -q "^Data: cannot save in $work/ro " "$work/ro2.out"
  check "read-only settings untouched" cmp -s "$work/ro.orig" "$work/ro/settings.ini"
  chmod 755 "$work/ro"
fi

if [ $fail -ne 0 ]; then cat "$work/out.txt" "$work/nohome.txt"; fi
exit $fail
