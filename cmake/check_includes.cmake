# Checks that every file under the scanned folders includes only what its unit may use.
#
#   cmake -DRULES=<rules file>[;<more rules files>] -DROOT=<src folder> -DSCAN=<folder>[;...] -P check_includes.cmake
#
# A rules file has one line per unit and place: "<unit> <folder or file> <units it may include>...",
# with places spelled as in includes, relative to ROOT ("engine/render/gl", "game/main.cpp"); a
# unit may have several lines, one per place, with the same uses; '#' starts a comment. A file
# belongs to the unit with the longest place holding it (or naming it), and an include to the unit
# with the longest place holding the included file: relative to the including file when it exists there,
# else as spelled from ROOT. Includes of the own unit, and of files outside every unit (system and
# third-party headers), are fine; a file in no unit, or an include reaching up with "..", is not.
# Fails with one line per offending file or include.

cmake_minimum_required(VERSION 3.25)

if(NOT RULES OR NOT ROOT OR NOT SCAN)
  message(FATAL_ERROR "usage: cmake -DRULES=<file>[;...] -DROOT=<src folder> -DSCAN=<folder>[;...] -P check_includes.cmake")
endif()

set(units)
foreach(rules_file IN LISTS RULES)
  file(STRINGS ${rules_file} lines)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields unit place)
    if(NOT unit IN_LIST units)
      list(APPEND units ${unit})
    endif()
    list(APPEND places_of_${unit} ${place})
    set(uses_of_${unit} ${fields})
  endforeach()
endforeach()

# The unit whose place is `path` or its longest folder (relative to ROOT); empty when none.
function(unit_of path out)
  set(best "")
  set(best_length -1)
  foreach(unit IN LISTS units)
    foreach(place IN LISTS places_of_${unit})
      string(LENGTH "${place}" length)
      string(FIND "${path}" "${place}/" at)
      if((at EQUAL 0 OR path STREQUAL place) AND length GREATER best_length)
        set(best ${unit})
        set(best_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(problems)
set(checked 0)
foreach(scan_folder IN LISTS SCAN)
  file(GLOB_RECURSE files ${scan_folder}/*.hpp ${scan_folder}/*.cpp ${scan_folder}/*.h ${scan_folder}/*.inl)
  list(SORT files)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH path ${ROOT} ${file})
    unit_of(${path} unit)
    if(unit STREQUAL "")
      list(APPEND problems "${path}: in no module or game folder: declare its folder with the others")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    get_filename_component(here ${file} DIRECTORY)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" spelled "${line}")
      if(spelled MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND problems "${path}: includes ${spelled}, reaching out of its folder: spell it from the source root")
        continue()
      endif()
      if(EXISTS ${here}/${spelled})
        file(RELATIVE_PATH target ${ROOT} ${here}/${spelled})
      else()
        set(target ${spelled})
      endif()
      unit_of(${target} used)
      if(used STREQUAL "" OR used STREQUAL unit OR used IN_LIST uses_of_${unit})
        continue()
      endif()
      list(APPEND problems "${path}: includes ${spelled} (${used}), which ${unit} may not use")
    endforeach()
  endforeach()
endforeach()

if(problems)
  foreach(problem IN LISTS problems)
    message("${problem}")
  endforeach()
  list(LENGTH problems count)
  message(FATAL_ERROR "${count} problem(s) with the include order (rules: ${RULES})")
endif()
message(STATUS "${checked} files include only what their modules and folders may use")
