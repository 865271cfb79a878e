#!/usr/bin/env bash
# The game binary as a player or a script runs it: headless runs, input scripts, bad options.
set -u
bin="$(realpath "$1")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fail=1; fi
}

# A headless run of 600 frames writes the defaults and prints the start-up lines.
"$bin" --headless --frames 600 --fixed-delta 0.016666 --seed 3 --data-dir "$work/d" >"$work/out.txt" 2>&1
check "headless run exits 0" test $? -eq 0
check "settings.ini written" test -f "$work/d/settings.ini"
check "fourteen keys" test "$(grep -c '=' "$work/d/settings.ini")" -eq 14
check "world announces its templates" grep -q '^World: Recibidos [0-9]* recursos precargados$' "$work/out.txt"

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
check "the data folder is said" grep -q "^Datos: sin HOME ni XDG_DATA_HOME; se guardan en $work/nohome/lanekeeper$" "$work/nohome.txt"

"$bin" --headless --bogus >"$work/opt.txt" 2>&1
check "unknown option exits 2" test $? -eq 2
"$bin" --headless --frames ten >/dev/null 2>&1
check "non-numeric frames exits 2" test $? -eq 2

if [ $fail -ne 0 ]; then cat "$work/out.txt" "$work/nohome.txt"; fi
exit $fail
