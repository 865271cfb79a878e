#!/usr/bin/env bash
# Installs the build into a staging folder and runs the installed game headless from there, checks
# the desktop entry and metainfo with their validators, then packs the .deb and .tar.gz from the same
# build and checks what they hold, that the .deb installs (into a folder of its own, with its own
# package database) and that its game runs headless.
#   install_test.sh BUILD_DIR APP_ID
set -u
build="$(realpath "$1")"
app="$2"
. "$(dirname "$0")/../support/checks.sh"
# The game run headless from an installed tree: exits 0 and takes the face installed beside it.
runs_from() {  # runs_from NAME PREFIX
  local out="$work/$1.txt"
  env -u XDG_DATA_DIRS XDG_DATA_DIRS="$work/no-system-fonts" \
    "$2/bin/lanekeeper" --headless --frames 400 --seed 1 --verbose --data-dir "$work/$1-data" >"$out" 2>&1
  check "$1: installed game runs headless" test $? -eq 0
  check "$1: uses its own font" grep -q "^info: Font: $2/share/lanekeeper/fonts/DejaVuSans.ttf$" "$out"
  check "$1: game started" grep -q '^World: Recibidos [0-9]* recursos precargados$' "$out"
  check "$1: saved its settings" test -f "$work/$1-data/settings.ini"
  check "$1: --version" sh -c "'$2/bin/lanekeeper' --version | grep -Eq '^lanekeeper [0-9]+\.[0-9]+\.[0-9]+'"
}
expected=(
  bin/lanekeeper
  share/lanekeeper/fonts/DejaVuSans.ttf
  "share/applications/$app.desktop"
  "share/metainfo/$app.metainfo.xml"
  "share/icons/hicolor/256x256/apps/$app.png"
  share/man/man6/lanekeeper.6
)

# cmake --install into a staging folder.
cmake --install "$build" --prefix "$work/stage" >"$work/install.txt" 2>&1
check "cmake --install" test $? -eq 0
for f in "${expected[@]}"; do check "installed $f" test -s "$work/stage/$f"; done
runs_from staged "$work/stage"
check "desktop entry valid" sh -c "desktop-file-validate '$work/stage/share/applications/$app.desktop' >>'$work/validate.txt' 2>&1"
check "desktop entry starts the installed name" grep -qx 'Exec=lanekeeper' "$work/stage/share/applications/$app.desktop"
check "metainfo valid" sh -c "appstreamcli validate --no-net '$work/stage/share/metainfo/$app.metainfo.xml' >>'$work/validate.txt' 2>&1"
check "icon is a 256x256 PNG" sh -c "file '$work/stage/share/icons/hicolor/256x256/apps/$app.png' | grep -q 'PNG image data, 256 x 256'"
check "man page from --help" sh -c "man -l '$work/stage/share/man/man6/lanekeeper.6' 2>/dev/null | grep -q -- '--verbose'"

# The packages, from the build already made.
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.txt" 2>&1)
check "cpack" test $? -eq 0
deb=$(ls "$work"/packages/*.deb 2>/dev/null | head -n1)
tgz=$(ls "$work"/packages/*.tar.gz 2>/dev/null | head -n1)
check "a .deb" test -n "$deb"
check "a .tar.gz" test -n "$tgz"
if [ -n "$deb" ]; then
  dpkg-deb --info "$deb" >"$work/info.txt"
  check "deb names the game" grep -q '^ Package: lanekeeper$' "$work/info.txt"
  check "deb is in games" grep -q '^ Section: games$' "$work/info.txt"
  sed -n 's/^ Depends: //p' "$work/info.txt" | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/ //g' >"$work/depends.txt"
  for lib in libglfw3 libopenal1 libc6 libstdc++6 libgl1; do
    check "deb depends on $lib" grep -qxF "$lib" "$work/depends.txt"
  done
  # Every dependency is a Debian package this machine knows (and has: the game runs here).
  while read -r name; do
    check "dependency $name is installed here" sh -c "dpkg-query -W '$name' >/dev/null 2>&1"
  done <"$work/depends.txt"
  dpkg-deb --contents "$deb" >"$work/contents.txt"
  for f in "${expected[@]}"; do check "deb holds /usr/$f" grep -q " \./usr/$f$" "$work/contents.txt"; done
  # Installed by dpkg itself, into a root of its own so the machine's packages stay as they are.
  root="$work/root" admin="$work/dpkg"
  mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers" && touch "$admin/status" "$admin/available"
  dpkg --root="$root" --admindir="$admin" --force-depends --force-not-root --force-bad-path \
    --log=/dev/null -i "$deb" >"$work/dpkg.txt" 2>&1
  check "dpkg installs the .deb" test $? -eq 0
  check "dpkg knows it installed" sh -c "dpkg --admindir='$admin' -s lanekeeper 2>/dev/null | grep -q '^Status: install ok installed$'"
  runs_from deb "$root/usr"
fi
if [ -n "$tgz" ]; then
  mkdir -p "$work/tgz" && tar -xzf "$tgz" -C "$work/tgz"
  top=$(ls -d "$work"/tgz/*/ | head -n1)
  for f in "${expected[@]}"; do check "archive holds $f" test -s "$top$f"; done
  runs_from archive "${top%/}"
fi

if [ $fail -ne 0 ]; then cat "$work"/install.txt "$work"/validate.txt "$work"/cpack.txt "$work"/dpkg.txt 2>/dev/null | tail -40; fi
exit $fail
