#!/usr/bin/env bash
# The Windows program and its .zip as a player gets them: a GUI program (no console window of its
# own) with its icon, version and manifest, stripped, and a .zip holding the folder with a README
# and the licences.
#   package_test.sh OBJDUMP LANEKEEPER_EXE ZIP VERSION
set -u
objdump=$1 exe=$2 zip=$3 version=$4
. "$(dirname "$0")/../support/checks.sh"

"$objdump" -p "$exe" >"$work/headers.txt" 2>&1
check "GUI subsystem" grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]+\(Windows GUI\)' "$work/headers.txt"
# The resource types at the top of the .rsrc tree, by number: objdump names none of them.
sed -n '/The .rsrc Resource Directory section/,$p' "$work/headers.txt" |
  sed -n 's/^[0-9a-f]\{3\}   Entry: ID: 0x\([0-9a-f]*\),.*/\1/p' >"$work/types.txt"
for type in 000003:ICON 00000e:GROUP_ICON 000010:VERSION 000018:MANIFEST; do
  check "a ${type#*:} resource" grep -qx "${type%%:*}" "$work/types.txt"
done
# Every size of the .ico, 16 to 256 px, is an icon of its own under the group.
icons=$(sed -n '/The .rsrc Resource Directory section/,$p' "$work/headers.txt" |
  sed -n '/^[0-9a-f]\{3\}   Entry: ID: 0x000003,/{n;s/.*IDs: \([0-9]*\)$/\1/p;q}')
check "the icon in several sizes (${icons:-0})" test "${icons:-0}" -ge 6
"$objdump" -h "$exe" >"$work/sections.txt" 2>&1
check "stripped: no debug sections" sh -c "! grep -q '\.debug_' '$work/sections.txt'"
# The manifest and version strings, as the resources hold them.
check "per-monitor DPI awareness" grep -aq '<dpiAwareness[^>]*>PerMonitorV2</dpiAwareness>' "$exe"
check "UTF-8 code page" grep -aq '<activeCodePage[^>]*>UTF-8</activeCodePage>' "$exe"
# Version strings are UTF-16 in the resource.
check "version $version" sh -c "iconv -f UTF-16LE -t UTF-8 -c '$exe' | grep -aq 'ProductVersion.$version'"

unzip -Z1 "$zip" | sort >"$work/zip.txt"
for f in Lanekeeper/lanekeeper.exe Lanekeeper/README.txt Lanekeeper/LICENSE.txt Lanekeeper/fonts/DejaVuSans.ttf \
  Lanekeeper/fonts/DejaVuSans-LICENSE.txt; do
  check "zip holds $f" grep -qxF "$f" "$work/zip.txt"
done
unzip -p "$zip" Lanekeeper/README.txt >"$work/readme.txt"
for topic in 'lanekeeper.exe' '%APPDATA%\Lanekeeper' 'S, D, F' 'lanekeeper.log' 'MIT'; do
  check "README tells of $topic" grep -qF "$topic" "$work/readme.txt"
done
check "the zip's program is the one tested" sh -c "unzip -p '$zip' Lanekeeper/lanekeeper.exe | cmp -s - '$exe'"
if [ $fail -ne 0 ]; then cat "$work/headers.txt" | grep -E 'Subsystem'; cat "$work/types.txt"; cat "$work/zip.txt"; fi
exit $fail
