# Run at build time by lk_font_subset (font_subset.cmake): cuts FULL into OUT with UNICODES and the
# characters of the files listed in SOURCES (one path a line), and writes HEADER with the cut face's size and
# SHA-256. Each output is replaced only when its bytes change, so an unchanged cut rebuilds nothing.
file(STRINGS ${SOURCES} files)
set(text ${OUT}.text)
file(WRITE ${text} "")
foreach(source IN LISTS files)
  file(READ ${source} body)
  file(APPEND ${text} "${body}")
endforeach()
# No hinting: the rasteriser ignores it. Kerning is the one layout feature the engine reads.
execute_process(COMMAND ${PYFTSUBSET} ${FULL} --text-file=${text} --unicodes=${UNICODES} --no-hinting
                        --layout-features=kern --output-file=${OUT}.new
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pyftsubset failed on ${FULL}: ${errors}")
endif()
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(SHA256 ${OUT} hash)
file(SIZE ${OUT} bytes)
file(WRITE ${HEADER}.new "// Made by the build (cmake/font_subset_run.cmake): the cut face's fingerprint.\n"
                         "#define LK_FONT_SHA256 \"${hash}\"\n#define LK_FONT_BYTES ${bytes}\n")
file(COPY_FILE ${HEADER}.new ${HEADER} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new ${HEADER}.new ${text})
