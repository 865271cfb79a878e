# Writes the manual page from the program's own --help and --version, so the two never differ.
#   cmake -DPROGRAM=lanekeeper -DOUT=lanekeeper.6 -P help_to_man.cmake
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE help_rc)
execute_process(COMMAND "${PROGRAM}" --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT help_rc EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${help_rc})")
endif()
string(REGEX REPLACE "^lanekeeper " "" version "${version}")
# roff: backslashes and hyphens escaped, lines starting with a dot or quote guarded.
foreach(text help)
  string(REPLACE "\\" "\\e" ${text} "${${text}}")
  string(REPLACE "-" "\\-" ${text} "${${text}}")
  string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" ${text} "${${text}}")
endforeach()
# The usage line goes to SYNOPSIS; the rest is kept as laid out.
string(REGEX REPLACE "^usage: [^\n]*\n" "" body "${help}")
file(WRITE "${OUT}"
".TH LANEKEEPER 6 \"\" \"lanekeeper ${version}\" \"Games\"
.SH NAME
lanekeeper \\- a six-lane reaction game
.SH SYNOPSIS
.B lanekeeper
[\\fIoptions\\fR]
.SH DESCRIPTION
The avatar stands in the middle of the arena; slimes and mages walk at it down six lanes,
and the player answers each with the key of its lane.
Settings and saves are kept in \\fI$XDG_DATA_HOME/lanekeeper\\fR (or \\fI~/.local/share/lanekeeper\\fR).
.SH OPTIONS
.nf
${body}.fi
")
