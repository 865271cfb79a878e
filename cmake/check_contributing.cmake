# cmake -DTABLE=src/game/layers.txt -DDOC=CONTRIBUTING.md -P check_contributing.cmake
# The contributors' guide lists the game's folders as a numbered list, low to high; it must name
# the same folders in the same order as the table the include_order test reads.
file(STRINGS ${TABLE} table_lines)
set(table)
foreach(line IN LISTS table_lines)
  string(STRIP "${line}" line)
  if(NOT line STREQUAL "" AND NOT line MATCHES "^#")
    list(APPEND table "${line}")
  endif()
endforeach()

# Each item of the numbered list names its folder in its first backquotes; the files directly in
# src/game are the table's ".".
file(STRINGS ${DOC} doc_lines REGEX "^  [0-9]+\\. ")
set(doc)
foreach(line IN LISTS doc_lines)
  if(NOT line MATCHES "`([^`]+)`")
    message(FATAL_ERROR "${DOC}: the layer list's item names no folder: ${line}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  if(name STREQUAL "src/game")
    set(name ".")
  endif()
  list(APPEND doc "${name}")
endforeach()

if(NOT doc STREQUAL table)
  list(JOIN table ", " table_text)
  list(JOIN doc ", " doc_text)
  message(FATAL_ERROR "${DOC} lists the game's folders as\n  ${doc_text}\nbut ${TABLE} has\n  ${table_text}")
endif()
message(STATUS "${DOC} lists the ${TABLE} folders in order")
