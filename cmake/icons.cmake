# The program's icon in the forms each build ships, drawn at build time by packaging/make_icon from
# the game's own art: an icon theme folder (16 to 512 px) for the Linux install, an .ico for the
# Windows resources (make_icon.exe run under Wine), and favicons for the web page (run under node).
set(LK_APP_ID io.lanekeeper.Lanekeeper)
set(LK_ICON_OUT ${PROJECT_BINARY_DIR}/icons)

add_executable(make_icon ${PROJECT_SOURCE_DIR}/packaging/make_icon.cpp)
target_link_libraries(make_icon PRIVATE lkgame lk_warnings)
if(EMSCRIPTEN)
  # The encoder of the desktop back end, which the browser build does not have; node runs the
  # tool with the real file system. Compiled at once from the file: node's own fetch would be
  # handed a path, not a URL.
  target_sources(make_icon PRIVATE ${PROJECT_SOURCE_DIR}/src/engine/platform/desktop/png_file.cpp)
  target_include_directories(make_icon SYSTEM PRIVATE ${PROJECT_BINARY_DIR}/stb-include)
  target_link_options(make_icon PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                                              -sWASM_ASYNC_COMPILATION=0)
  set(LK_ICON_RUN ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:make_icon>)
  set(LK_FAVICONS ${LK_ICON_OUT}/icon-32.png ${LK_ICON_OUT}/icon-192.png)
  add_custom_command(OUTPUT ${LK_FAVICONS}
                     COMMAND ${LK_ICON_RUN} --png ${LK_ICON_OUT}/icon-32.png 32
                     COMMAND ${LK_ICON_RUN} --png ${LK_ICON_OUT}/icon-192.png 192
                     DEPENDS make_icon
                     COMMENT "Drawing the page's icons"
                     VERBATIM)
  add_custom_target(icons DEPENDS ${LK_FAVICONS})
elseif(WIN32)
  target_link_libraries(make_icon PRIVATE lkdesktop)
  find_program(LK_WINE NAMES wine64 wine HINTS /usr/lib/wine REQUIRED)
  set(LK_ICO ${LK_ICON_OUT}/lanekeeper.ico)
  # A Wine prefix of the build's own, away from the user's.
  add_custom_command(OUTPUT ${LK_ICO}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${LK_ICON_OUT}
                     COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PROJECT_BINARY_DIR}/wine-build WINEDEBUG=-all
                             ${LK_WINE} $<TARGET_FILE:make_icon> --ico ${LK_ICO}
                     DEPENDS make_icon
                     COMMENT "Drawing the program's icon (under Wine)"
                     VERBATIM)
  add_custom_target(icons DEPENDS ${LK_ICO})
else()
  target_link_libraries(make_icon PRIVATE lkdesktop)
  set(LK_ICON_THEME ${LK_ICON_OUT}/hicolor)
  set(LK_ICON_STAMP ${LK_ICON_OUT}/hicolor.stamp)
  # The folder is made afresh, so no stale size or backup copy is ever installed.
  add_custom_command(OUTPUT ${LK_ICON_STAMP}
                     COMMAND ${CMAKE_COMMAND} -E rm -rf ${LK_ICON_THEME}
                     COMMAND make_icon --theme ${LK_ICON_THEME} ${LK_APP_ID}
                     COMMAND ${CMAKE_COMMAND} -E touch ${LK_ICON_STAMP}
                     DEPENDS make_icon
                     COMMENT "Drawing the icons"
                     VERBATIM)
  add_custom_target(icons DEPENDS ${LK_ICON_STAMP})
endif()
