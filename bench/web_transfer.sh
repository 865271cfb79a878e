#!/usr/bin/env bash
# The web page's transfer: every file the page loads, compressed as a server would send it
# (gzip -9), against the goal of at most 0.5 MB. Build the page first: cmake --build --preset web.
set -euo pipefail
site="${1:-$(dirname "$0")/../build-web/site}"
[ -d "$site" ] || { echo "web_transfer: no page at $site (build it with cmake --build --preset web)" >&2; exit 2; }
total=0
printf 'web page transfer, gzip -9 (%s)\n' "$site"
for f in "$site"/*; do
  [ -f "$f" ] || continue
  raw=$(stat -c %s "$f")
  packed=$(gzip -9 -c "$f" | wc -c)
  total=$((total + packed))
  printf '  %-18s %9d bytes -> %8d\n' "$(basename "$f")" "$raw" "$packed"
done
goal=500000
verdict="not met"; [ "$total" -le "$goal" ] && verdict="met"
printf '  total              %.2f MB compressed (goal at most 0.5 MB: %s)\n' "$(awk -v t="$total" 'BEGIN { print t / 1000000 }')" "$verdict"
