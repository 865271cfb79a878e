# The UI face cut down to the characters the game can show: printable ASCII (anything typed, every
# digit and mark), U+FFFD (what an unknown character draws as) and every character written in the
# game's sources, which holds each text and translation. The full face is about 750 KB; the cut
# one is what the browser has to download. A changed source cuts it again on the next build, and
# the web_font test checks every translated text against it.
#
# lk_font_subset(<full face> <out file>) sets LK_SUBSET_FONT_FILE to the out file.
function(lk_font_subset full out)
  find_program(LK_PYFTSUBSET pyftsubset)
  if(NOT LK_PYFTSUBSET)
    message(FATAL_ERROR "pyftsubset not found: install Debian's fonttools (scripts/setup --tests)")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/game/*.cpp
       ${PROJECT_SOURCE_DIR}/src/game/*.hpp)
  list(SORT sources)
  get_filename_component(dir ${out} DIRECTORY)
  set(text ${dir}/font_text.txt)
  file(WRITE ${text}.new "")
  foreach(source IN LISTS sources)
    file(READ ${source} body)
    file(APPEND ${text}.new "${body}")
  endforeach()
  # Cut again only when the text or the face changed, so a rerun of cmake rebuilds nothing.
  file(SHA256 ${text}.new text_hash)
  file(SHA256 ${full} full_hash)
  set(stamp "${text_hash} ${full_hash}")
  set(stamp_file ${dir}/font_subset.stamp)
  if(EXISTS ${stamp_file})
    file(READ ${stamp_file} old_stamp)
  endif()
  if(NOT EXISTS ${out} OR NOT "${old_stamp}" STREQUAL "${stamp}")
    # No hinting: the rasteriser ignores it. Kerning is the one layout feature the engine reads.
    execute_process(COMMAND ${LK_PYFTSUBSET} ${full} --text-file=${text}.new --unicodes=U+0020-007E,U+FFFD
                            --no-hinting --layout-features=kern --output-file=${out}
                    RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "pyftsubset failed on ${full}: ${errors}")
    endif()
    file(WRITE ${stamp_file} "${stamp}")
  endif()
  file(RENAME ${text}.new ${text})
  set(LK_SUBSET_FONT_FILE ${out} PARENT_SCOPE)
endfunction()
