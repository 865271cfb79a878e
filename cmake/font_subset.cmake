# The UI face cut down to the characters the game can show: those the engine gives every size
# (printable ASCII, Latin-1, dashes, quotes, the bullet, the ellipsis, the euro and U+FFFD; typed
# values and key names are among them) and every character written in the game's sources, which
# hold each text and translation. The full face is about 750 KB; the cut one
# is what the browser has to download. It is cut at build time whenever a source changes
# (font_subset_run.cmake), and the web_font test checks every translated text against it.
#
# lk_font_subset(<target> <full face> <out folder>) adds <target>, which makes
# <out folder>/DejaVuSans.ttf and <out folder>/font_fingerprint.hpp (LK_FONT_SHA256, LK_FONT_BYTES),
# and sets LK_SUBSET_FONT_FILE and LK_SUBSET_FONT_HEADER to them.
function(lk_font_subset target full out_dir)
  find_program(LK_PYFTSUBSET pyftsubset)
  if(NOT LK_PYFTSUBSET)
    message(FATAL_ERROR "pyftsubset not found: install Debian's fonttools (scripts/setup --tests)")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/game/*.cpp
       ${PROJECT_SOURCE_DIR}/src/game/*.hpp)
  list(SORT sources)
  list(JOIN sources "\n" listing)
  file(MAKE_DIRECTORY ${out_dir})
  file(CONFIGURE OUTPUT ${out_dir}/font_sources.txt CONTENT "${listing}\n")
  set(font ${out_dir}/DejaVuSans.ttf)
  set(header ${out_dir}/font_fingerprint.hpp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/font_subset_run.cmake)
  # The engine's own set (wanted_code_points in render/font.cpp); the web_font test holds them equal.
  set(unicodes "U+0020-007E,U+00A0-00FF,U+2013,U+2014,U+2018,U+2019,U+201C,U+201D,U+2022,U+2026,U+20AC,U+FFFD")
  add_custom_command(
    OUTPUT ${font} ${header}
    COMMAND ${CMAKE_COMMAND} -DFULL=${full} -DOUT=${font} -DHEADER=${header} -DSOURCES=${out_dir}/font_sources.txt
            -DPYFTSUBSET=${LK_PYFTSUBSET} -DUNICODES=${unicodes} -P ${script}
    DEPENDS ${sources} ${full} ${script} ${out_dir}/font_sources.txt
    COMMENT "Cutting the UI face to the game's characters"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${font} ${header})
  set(LK_SUBSET_FONT_FILE ${font} PARENT_SCOPE)
  set(LK_SUBSET_FONT_HEADER ${header} PARENT_SCOPE)
endfunction()
