#!/usr/bin/env bash
# The window as a dock or task bar sees it, under Xvfb: its class is the desktop entry's name (so
# the launcher and the window are one), and it carries the game's icon in every size from 16 to
# 512 px.
#   window_identity_test.sh LANEKEEPER APP_ID
set -u
game=$1 app=$2
. "$(dirname "$0")/../../support/checks.sh"
cat >"$work/look.sh" <<'INNER'
# Inside the X server: start the game, wait for its window to be mapped, then read it.
game=$1 work=$2
ALSOFT_DRIVERS=null "$game" --data-dir "$work/data" >"$work/game.txt" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  id=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Lanekeeper".*/\1/p' | head -n1)
  # The icon is set just after the window maps (docks follow the property as it changes).
  [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' &&
    xprop -id "$id" _NET_WM_ICON 2>/dev/null | grep -q '^_NET_WM_ICON(CARDINAL) = ' && break
  id=""
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -n "$id" ]; then
  xprop -id "$id" WM_CLASS >"$work/class.txt"
  xprop -len 100000000 -id "$id" _NET_WM_ICON >"$work/icon.txt"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
true
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/look.sh" "$game" "$work"
check "the window was found" test -s "$work/class.txt"
check "its class is the desktop entry's" grep -qx "WM_CLASS(STRING) = \"$app\", \"$app\"" "$work/class.txt"
for side in 16 22 24 32 48 64 128 256 512; do
  check "an icon of $side px" grep -q "Icon ($side x $side):" "$work/icon.txt"
done
[ $fail -ne 0 ] && cat "$work/game.txt" "$work/class.txt" 2>/dev/null
exit $fail
