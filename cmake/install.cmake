# Installation under the usual prefix layout, and the .deb and .tar.gz packages made by CPack.
# The icons and the manual page are made at build time by the game itself (its art code, its --help).
# The browser build has none, and the Windows build ships as a folder and a .zip (cmake/windows).
if(EMSCRIPTEN OR WIN32)
  return()
endif()
include(GNUInstallDirs)

# Who the packages name; a release passes its own (the defaults are placeholders lintian accepts).
set(LK_MAINTAINER "The Lanekeeper developers <lanekeeper@example.org>" CACHE STRING "Maintainer of the packages")
set(LK_HOMEPAGE "https://lanekeeper.example.org/" CACHE STRING "The game's home page")
set(LK_BUG_TRACKER "https://lanekeeper.example.org/bugs" CACHE STRING "Where players report bugs")
set(LK_SCREENSHOTS_URL "${LK_HOMEPAGE}screenshots/" CACHE STRING "Folder URL holding docs/screenshot-*.png")
# Debian keeps games in their own folder; a per-user prefix may prefer bin.
set(LK_INSTALL_GAMEDIR games CACHE STRING "Folder of the game's program under the prefix")

set(LK_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
set(LK_MAN_PAGE ${LK_PACKAGING_OUT}/lanekeeper.6)
set(LK_CHANGELOG ${LK_PACKAGING_OUT}/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${LK_CHANGELOG} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${LK_PACKAGING_OUT}/copyright @ONLY)
# Compressed without names or times, so the same sources give the same bytes.
add_custom_command(OUTPUT ${LK_MAN_PAGE}.gz
                   COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:lanekeeper> -DOUT=${LK_MAN_PAGE}
                           -P ${PROJECT_SOURCE_DIR}/packaging/help_to_man.cmake
                   COMMAND gzip -9nf ${LK_MAN_PAGE}
                   DEPENDS lanekeeper ${PROJECT_SOURCE_DIR}/packaging/help_to_man.cmake
                   COMMENT "Writing the manual page from --help"
                   VERBATIM)
add_custom_command(OUTPUT ${LK_CHANGELOG}.gz
                   COMMAND gzip -9nkf ${LK_CHANGELOG}
                   DEPENDS ${LK_CHANGELOG}
                   VERBATIM)
add_custom_target(packaging_files ALL DEPENDS icons ${LK_MAN_PAGE}.gz ${LK_CHANGELOG}.gz)

include(${PROJECT_SOURCE_DIR}/packaging/releases.cmake)
lk_releases_from_changelog(${LK_CHANGELOG} LK_RELEASES)
configure_file(${PROJECT_SOURCE_DIR}/packaging/lanekeeper.desktop.in ${LK_PACKAGING_OUT}/${LK_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/lanekeeper.metainfo.xml.in
               ${LK_PACKAGING_OUT}/${LK_APP_ID}.metainfo.xml @ONLY)

# A build that made the game alone (scripts/play) still installs: what it lacks is made first.
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${PROJECT_BINARY_DIR}\" --target packaging_files
                              RESULT_VARIABLE lk_made)
              if(NOT lk_made EQUAL 0)
                message(FATAL_ERROR \"the icons and manual page could not be made\")
              endif()" COMPONENT game)
install(TARGETS lanekeeper RUNTIME DESTINATION ${LK_INSTALL_GAMEDIR} COMPONENT game)
install(FILES ${LK_PACKAGING_OUT}/${LK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${LK_PACKAGING_OUT}/${LK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY ${LK_ICON_THEME}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT game)
install(FILES ${LK_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${LK_PACKAGING_OUT}/copyright ${LK_CHANGELOG}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lanekeeper
        COMPONENT game)
# The face the build verified, with its licence beside it; the game finds it from its own path
# (games/../share/lanekeeper/fonts). The .deb leaves these out: it depends on the system's copy,
# and its copyright file names both licences.
install(FILES ${LK_FONT_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/lanekeeper/fonts COMPONENT archive)
install(FILES ${LK_FONT_LICENCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/lanekeeper/fonts RENAME DejaVuSans-LICENSE
        COMPONENT archive)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/lanekeeper COMPONENT archive)

include(${PROJECT_SOURCE_DIR}/packaging/package.cmake)

if(LK_BUILD_TESTS)
  add_test(NAME packaging COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/install_test.sh ${PROJECT_BINARY_DIR} ${LK_APP_ID})
  set_tests_properties(packaging PROPERTIES LABELS "game;packaging")
endif()
