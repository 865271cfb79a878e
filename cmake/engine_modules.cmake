# Engine modules: one library per folder, each seeing only its own headers and those of the modules
# it uses. The modules' list (src/engine/CMakeLists.txt) is the one place the layering is written;
# from it come the libraries' links, their include roots and the include rules that the
# include_order test checks.
#
# Include roots: every module gets ${LK_INCLUDE_ROOTS}/<module>, holding engine/<folder> as a
# symbolic link to its source folder. A module's root is given (PUBLIC) to its library only, so
# "engine/<folder>/x.hpp" compiles only in the module itself and in the modules that link it.
# Headers stay next to their sources, and the include spelling stays the same everywhere.

set(LK_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include)
set(LK_INCLUDE_RULES ${PROJECT_BINARY_DIR}/include_rules.txt)

# ${LK_INCLUDE_ROOTS}/<root>/<spelling> as a link to <source>: "<spelling>/x.hpp" then finds
# <source>/x.hpp in whatever is given that root.
function(lk_link_include_root root source spelling)
  set(link ${LK_INCLUDE_ROOTS}/${root}/${spelling})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${source} ${link} SYMBOLIC)
endfunction()

# lk_engine_module(<name> [USES <module>...] [FOLDER <folder under src/engine>])
# Declares module <name> (library lk<name>, sources added by its folder's CMakeLists.txt) that may
# use the modules listed, and through them what they use. The folder defaults to the name.
function(lk_engine_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "USES")
  if(NOT arg_FOLDER)
    set(arg_FOLDER ${name})
  endif()
  get_property(known GLOBAL PROPERTY LK_ENGINE_MODULES)
  foreach(used IN LISTS arg_USES)
    if(NOT used IN_LIST known)
      message(FATAL_ERROR "engine module ${name} uses ${used}, which is not declared before it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY LK_ENGINE_MODULES ${name})
  set_property(GLOBAL PROPERTY LK_ENGINE_${name}_FOLDER ${arg_FOLDER})
  set_property(GLOBAL PROPERTY LK_ENGINE_${name}_USES ${arg_USES})

  add_library(lk${name} STATIC)
  target_include_directories(lk${name} PUBLIC ${LK_INCLUDE_ROOTS}/${name})
  list(TRANSFORM arg_USES PREPEND lk OUTPUT_VARIABLE used_targets)
  target_link_libraries(lk${name} PUBLIC ${used_targets} PRIVATE lk_warnings)
endfunction()

# Every module below <name>: what it uses, and what those use, in declaration order.
function(lk_engine_reach name out)
  get_property(uses GLOBAL PROPERTY LK_ENGINE_${name}_USES)
  set(reach)
  foreach(used IN LISTS uses)
    lk_engine_reach(${used} below)
    list(APPEND reach ${used} ${below})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  get_property(all GLOBAL PROPERTY LK_ENGINE_MODULES)
  set(ordered)
  foreach(module IN LISTS all)
    if(module IN_LIST reach)
      list(APPEND ordered ${module})
    endif()
  endforeach()
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()

# Links one module's source folder into its include root. A folder that holds another module's
# folder (render holds render/gl) is linked entry by entry, leaving the other module out.
function(lk_engine_link_root name)
  get_property(folder GLOBAL PROPERTY LK_ENGINE_${name}_FOLDER)
  get_property(all GLOBAL PROPERTY LK_ENGINE_MODULES)
  set(source ${PROJECT_SOURCE_DIR}/src/engine/${folder})
  set(nested)
  foreach(other IN LISTS all)
    get_property(other_folder GLOBAL PROPERTY LK_ENGINE_${other}_FOLDER)
    string(FIND "${other_folder}" "${folder}/" at)
    if(at EQUAL 0)
      string(LENGTH "${folder}/" skip)
      string(SUBSTRING "${other_folder}" ${skip} -1 rest)
      string(REGEX REPLACE "/.*" "" top "${rest}")
      list(APPEND nested ${top})
    endif()
  endforeach()
  if(NOT nested)
    lk_link_include_root(${name} ${source} engine/${folder})
    return()
  endif()
  set(link ${LK_INCLUDE_ROOTS}/${name}/engine/${folder})
  file(MAKE_DIRECTORY ${link})
  # A new file in the folder re-runs the configuration, which links it too.
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${source} ${source}/*)
  foreach(entry IN LISTS entries)
    if(NOT entry IN_LIST nested)
      file(CREATE_LINK ${source}/${entry} ${link}/${entry} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# After the last module: include roots, the lkengine target (every module) and the include rules.
# Rules file: one line per unit, "<unit> <folder> <units it may include>...", folders as spelled
# in includes. The game's folders are units of their own (cmake/game_layers.cmake), so no engine
# module may include them.
function(lk_engine_modules_done)
  get_property(all GLOBAL PROPERTY LK_ENGINE_MODULES)
  set(rules "# unit folder may-include... (written by cmake/engine_modules.cmake)\n")
  foreach(name IN LISTS all)
    lk_engine_link_root(${name})
    get_property(folder GLOBAL PROPERTY LK_ENGINE_${name}_FOLDER)
    lk_engine_reach(${name} reach)
    list(JOIN reach " " reach_text)
    string(APPEND rules "${name} engine/${folder} ${reach_text}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${LK_INCLUDE_RULES} CONTENT "${rules}")

  add_library(lkengine INTERFACE)
  list(TRANSFORM all PREPEND lk OUTPUT_VARIABLE targets)
  target_link_libraries(lkengine INTERFACE ${targets})
  set_property(GLOBAL PROPERTY LK_ENGINE_TARGETS ${targets})
endfunction()
