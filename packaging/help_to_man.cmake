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
The game opens a window; \\fB\\-\\-headless\\fR runs it without one.
.SH OPTIONS
.nf
${body}.fi
.SH KEYS
.TP
.B S, D, F
the left lanes: top, middle, bottom
.TP
.B J, K, L
the right lanes: bottom, middle, top
.TP
.B Space
the power\\-up, once it is charged
.TP
.B Escape
pauses and resumes a run; goes back in the menus
.TP
.B F11, Alt+Enter
toggle fullscreen
.PP
Arrows and Tab move through the menus and Enter activates.
A gamepad plays too: the d\\-pad and Y, B, A answer the lanes, RB fires the power\\-up, Start pauses.
Every key can be changed on the controls screen.
.SH FILES
.TP
.I $XDG_DATA_HOME/lanekeeper/settings.ini
key bindings, volumes, screen shake, training speed and rate
.TP
.I $XDG_DATA_HOME/lanekeeper/saves.ini
records, tutorial flags and unlocked patterns
.TP
.I $XDG_DATA_HOME/lanekeeper/replay\\-*.lkr
replays of the best runs, for \\fB\\-\\-replay\\fR
.PP
Each file keeps its previous version as \\fI.bak\\fR beside it.
\\fB\\-\\-data\\-dir\\fR names another folder.
.SH ENVIRONMENT
.TP
.B XDG_DATA_HOME
the data folder is \\fI$XDG_DATA_HOME/lanekeeper\\fR; unset, \\fI~/.local/share/lanekeeper\\fR
.TP
.B HOME
the base of the default data folder
.TP
.B XDG_DATA_DIRS
system data folders searched for the font (default \\fI/usr/local/share:/usr/share\\fR)
.TP
.B DISPLAY, WAYLAND_DISPLAY
the display the window opens on; \\fB\\-\\-headless\\fR needs none
.TP
.B LANG, LC_ALL, LC_MESSAGES
Spanish when the first names a Spanish locale, English otherwise
.SH EXIT STATUS
.TP
.B 0
the session ended normally
.TP
.B 1
there is no display for the window, a file could not be written, the bot could not start its
run, or a replay did not come out as recorded
.TP
.B 2
a wrong option, value or file on the command line
.SH COPYRIGHT
The Lanekeeper developers, under the MIT licence; see \\fI/usr/share/doc/lanekeeper/copyright\\fR.
")
