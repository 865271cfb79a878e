#!/usr/bin/env bash
# Installs the build into a staging folder and runs the installed game headless from there, checks
# the desktop entry and metainfo with their validators, then packs the .deb and .tar.gz from the same
# build and checks what they hold, that lintian accepts the .deb (when lintian is installed), that
# the .deb installs (into a folder of its own, with its own package database) and that its game runs
# headless on the system's font.
#   install_test.sh BUILD_DIR APP_ID
set -u
build="$(realpath "$1")"
app="$2"
. "$(dirname "$0")/../support/checks.sh"
# The game run headless from an installed tree: exits 0 and takes the face it is given.
runs_from() {  # runs_from NAME PREFIX FONT_DIRS FONT
  local out="$work/$1.txt"
  env -u XDG_DATA_DIRS XDG_DATA_DIRS="$3" \
    "$2/games/lanekeeper" --headless --frames 400 --seed 1 --verbose --data-dir "$work/$1-data" >"$out" 2>&1
  check "$1: installed game runs headless" test $? -eq 0
  check "$1: uses the font $4" grep -q "^info: Font: $4$" "$out"
  check "$1: game started" grep -q '^World: Recibidos [0-9]* recursos precargados$' "$out"
  check "$1: saved its settings" test -f "$work/$1-data/settings.ini"
  check "$1: --version" sh -c "'$2/games/lanekeeper' --version | grep -Eq '^lanekeeper [0-9]+\.[0-9]+\.[0-9]+'"
}
is_stripped() {  # is_stripped NAME PREFIX
  check "$1: the game is stripped" sh -c "file -L '$2/games/lanekeeper' | grep -q ', stripped'"
}
icons=()
for side in 16 22 24 32 48 64 128 256 512; do icons+=("share/icons/hicolor/${side}x${side}/apps/$app.png"); done
# What every install holds, the .deb included.
common=(
  games/lanekeeper
  "share/applications/$app.desktop"
  "share/metainfo/$app.metainfo.xml"
  "${icons[@]}"
  share/man/man6/lanekeeper.6.gz
  share/doc/lanekeeper/copyright
  share/doc/lanekeeper/changelog.gz
)
# What only a tree that runs without fonts-dejavu-core holds: the face, its licence, the game's.
bundled=(
  share/lanekeeper/fonts/DejaVuSans.ttf
  share/lanekeeper/fonts/DejaVuSans-LICENSE
  share/lanekeeper/LICENSE
)

# A build that made the game alone (scripts/play builds only its target) installs too: the icons
# and manual page it lacks are made by the install.
rm -rf "$build/icons" "$build/packaging/lanekeeper.6.gz"
cmake --install "$build" --prefix "$work/stage" >"$work/install.txt" 2>&1
check "cmake --install" test $? -eq 0
for f in "${common[@]}" "${bundled[@]}"; do check "installed $f" test -s "$work/stage/$f"; done
runs_from staged "$work/stage" "$work/no-system-fonts" "$work/stage/share/lanekeeper/fonts/DejaVuSans.ttf"
check "desktop entry valid" sh -c "desktop-file-validate '$work/stage/share/applications/$app.desktop' >>'$work/validate.txt' 2>&1"
check "desktop entry starts the installed name" grep -qx 'Exec=lanekeeper' "$work/stage/share/applications/$app.desktop"
check "desktop entry names the window's class" grep -qx "StartupWMClass=$app" "$work/stage/share/applications/$app.desktop"
metainfo="$work/stage/share/metainfo/$app.metainfo.xml"
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.txt" 2>&1
check "metainfo valid" test $? -eq 0
check "metainfo without errors or warnings" sh -c "! grep -E '^[EW]:' '$work/appstream.txt'"
cat "$work/appstream.txt" >>"$work/validate.txt"
for field in '<project_license>MIT</project_license>' '<developer_name>' '<url type="homepage">https://' \
  '<url type="bugtracker">https://' '<image type="source" width="1152" height="648">https://.*/screenshot-run.png</image>' \
  '<content_rating type="oars-1.1">' '<release version="[0-9.]*" date="[0-9-]*"/>'; do
  check "metainfo has $field" grep -q "$field" "$metainfo"
done
for side in 16 48 512; do
  check "icon of $side px" sh -c "file '$work/stage/share/icons/hicolor/${side}x${side}/apps/$app.png' | grep -q 'PNG image data, $side x $side'"
done
man -l "$work/stage/share/man/man6/lanekeeper.6.gz" >"$work/man.txt" 2>/dev/null
check "man page from --help" grep -q -- '--verbose' "$work/man.txt"
for section in KEYS FILES ENVIRONMENT "EXIT STATUS"; do check "man page has $section" grep -qx "$section" "$work/man.txt"; done
check "copyright names the game's licence" grep -q '^License: Expat$' "$work/stage/share/doc/lanekeeper/copyright"
check "copyright names the font's licence" grep -q '^License: bitstream-vera$' "$work/stage/share/doc/lanekeeper/copyright"
check "the font's licence is Debian's" cmp -s /usr/share/doc/fonts-dejavu-core/copyright "$work/stage/share/lanekeeper/fonts/DejaVuSans-LICENSE"

# The packages, from the build already made.
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.txt" 2>&1)
check "cpack" test $? -eq 0
deb=$(ls "$work"/packages/*.deb 2>/dev/null | head -n1)
tgz=$(ls "$work"/packages/*.tar.gz 2>/dev/null | head -n1)
check "a .deb" test -n "$deb"
check "a .tar.gz" test -n "$tgz"
ddeb=$(ls "$work"/packages/lanekeeper-dbgsym_*.ddeb 2>/dev/null | head -n1)
check "the debug information in a package of its own" test -n "$ddeb"
if [ -n "$deb" ] && [ -n "$ddeb" ]; then
  # The debug file is the one of the packaged game, found by its build id, and md5sums lists it.
  id=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/games/lanekeeper | file - | sed -n 's/.*BuildID\[sha1\]=\([0-9a-f]*\).*/\1/p')
  check "dbgsym holds the game's build id" sh -c "dpkg-deb -c '$ddeb' | grep -q './usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug$'"
  check "dbgsym md5sums lists its file" sh -c "dpkg-deb -I '$ddeb' md5sums | grep -qx '[0-9a-f]*  usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug'"
fi
if [ -n "$deb" ]; then
  dpkg-deb --info "$deb" >"$work/info.txt"
  check "deb names the game" grep -q '^ Package: lanekeeper$' "$work/info.txt"
  check "deb is in games" grep -q '^ Section: games$' "$work/info.txt"
  check "deb has a maintainer with a real mail host" grep -Eq '^ Maintainer: .+ <[^@>]+@[^@>]+\.[a-z]+>$' "$work/info.txt"
  check "deb has a home page" grep -q '^ Homepage: https://' "$work/info.txt"
  check "deb has an extended description" sh -c "sed -n '/^ Description:/,\$p' '$work/info.txt' | sed -n 2p | grep -q '^  [A-Za-z]'"
  sed -n 's/^ Depends: //p' "$work/info.txt" | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/ //g' >"$work/depends.txt"
  for lib in libglfw3 libopenal1 libc6 libstdc++6 libgl1 fonts-dejavu-core; do
    check "deb depends on $lib" grep -qxF "$lib" "$work/depends.txt"
  done
  # Every dependency is a Debian package this machine knows (and has: the game runs here).
  while read -r name; do
    check "dependency $name is installed here" sh -c "dpkg-query -W '$name' >/dev/null 2>&1"
  done <"$work/depends.txt"
  dpkg-deb --contents "$deb" >"$work/contents.txt"
  for f in "${common[@]}"; do check "deb holds /usr/$f" grep -q " \./usr/$f$" "$work/contents.txt"; done
  for f in "${bundled[@]}"; do check "deb leaves out /usr/$f" sh -c "! grep -q ' \./usr/$f$' '$work/contents.txt'"; done
  if command -v lintian >/dev/null 2>&1; then
    lintian --pedantic --info "$deb" $ddeb >"$work/lintian.txt" 2>&1
    check "lintian: no error or warning" sh -c "! grep -E '^[EW]: ' '$work/lintian.txt'"
    # Informational tags are each explained in packaging/lintian-info.txt.
    while read -r tag; do
      check "lintian: $tag is explained" grep -q "^$tag:" "$(dirname "$0")/../../packaging/lintian-info.txt"
    done < <(sed -n 's/^I: lanekeeper[a-z-]*: \([a-z0-9-]*\).*/\1/p' "$work/lintian.txt" | sort -u)
    cat "$work/lintian.txt" >>"$work/validate.txt"
  else
    echo "skip lintian (not installed; scripts/setup --tests installs it)"
  fi
  # Installed by dpkg itself, into a root of its own so the machine's packages stay as they are.
  root="$work/root" admin="$work/dpkg"
  mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers" && touch "$admin/status" "$admin/available"
  dpkg --root="$root" --admindir="$admin" --force-depends --force-not-root --force-bad-path \
    --log=/dev/null -i "$deb" >"$work/dpkg.txt" 2>&1
  check "dpkg installs the .deb" test $? -eq 0
  check "dpkg knows it installed" sh -c "dpkg --admindir='$admin' -s lanekeeper 2>/dev/null | grep -q '^Status: install ok installed$'"
  # Its font is fonts-dejavu-core's, which this machine has.
  runs_from deb "$root/usr" /usr/share /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  is_stripped deb "$root/usr"
fi
if [ -n "$tgz" ]; then
  mkdir -p "$work/tgz" && tar -xzf "$tgz" -C "$work/tgz"
  top=$(ls -d "$work"/tgz/*/ | head -n1)
  for f in "${common[@]}" "${bundled[@]}"; do check "archive holds $f" test -s "$top$f"; done
  runs_from archive "${top%/}" "$work/no-system-fonts" "${top}share/lanekeeper/fonts/DejaVuSans.ttf"
  is_stripped archive "${top%/}"
fi

if [ $fail -ne 0 ]; then cat "$work"/install.txt "$work"/validate.txt "$work"/cpack.txt "$work"/dpkg.txt 2>/dev/null | tail -40; fi
exit $fail
