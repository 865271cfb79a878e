#!/bin/sh
# Prints the include edges between the engine's modules or the game's folders, "from -> to  count",
# one a line, for reading the layering at a glance (the include_order test enforces it).
# Usage: include_graph.sh engine|game [SOURCE_ROOT]   (default root: the current folder)
layer=${1:-game}
cd "${2:-.}" || exit 2
case "$layer" in engine|game) ;; *) echo "usage: $0 engine|game [SOURCE_ROOT]" >&2; exit 2 ;; esac
find "src/$layer" -name '*.hpp' -o -name '*.cpp' | sort | while read -r f; do
    rel=${f#src/$layer/}
    case "$rel" in
        render/gl/*) from=gl ;;
        main.cpp) from=main.cpp ;;
        */*) from=${rel%%/*} ;;
        *) from=. ;;
    esac
    grep -o "^#include \"$layer/[^\"]*\"" "$f" | sed "s|^#include \"$layer/||; s|\"\$||" | while read -r inc; do
        case "$inc" in render/gl/*) to=gl ;; */*) to=${inc%%/*} ;; *) to=. ;; esac
        [ "$to" != "$from" ] && echo "$from -> $to"
    done
done | sort | uniq -c | awk '{ print $2 " " $3 " " $4 "  " $1 }'
