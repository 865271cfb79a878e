#!/bin/sh
# Prints the include edges between the game's folders, "from -> to  count", one a line.
# Usage: game_include_graph.sh [SOURCE_ROOT]   (default: the current folder)
cd "${1:-.}" || exit 2
find src/game -name '*.hpp' -o -name '*.cpp' | sort | while read -r f; do
    rel=${f#src/game/}
    case "$rel" in
        main.cpp) from=main.cpp ;;
        */*) from=${rel%%/*} ;;
        *) from=. ;;
    esac
    grep -o '^#include "game/[^"]*"' "$f" | sed 's|^#include "game/||; s|"$||' | while read -r inc; do
        case "$inc" in */*) to=${inc%%/*} ;; *) to=. ;; esac
        [ "$to" != "$from" ] && echo "$from -> $to"
    done
done | sort | uniq -c | awk '{ print $2 " " $3 " " $4 "  " $1 }'
