#!/bin/sh
# Fails when a game folder includes a folder that game_layers.txt lists above it.
# Usage: check_game_layers.sh [SOURCE_ROOT]
root=${1:-.}
here=$(dirname "$0")
table="$here/game_layers.txt"
rank() { grep -v '^#' "$table" | grep -v '^$' | grep -nxF -- "$1" | cut -d: -f1; }
status=0
"$here/game_include_graph.sh" "$root" > /tmp/game_layers.$$ || exit 2
while read -r from arrow to count; do
    rf=$(rank "$from"); rt=$(rank "$to")
    if [ -z "$rf" ] || [ -z "$rt" ]; then
        echo "not in $table: $from -> $to"; status=1
    elif [ "$rt" -gt "$rf" ]; then
        echo "upward include: $from -> $to ($count)"; status=1
    fi
done < /tmp/game_layers.$$
rm -f /tmp/game_layers.$$
exit $status
