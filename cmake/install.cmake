# Installation under the usual prefix layout, and the .deb and .tar.gz packages made by CPack.
# The icon and the manual page are made at build time by the game itself (its art code, its --help).
# The browser build has none, and the Windows build ships as a folder and a .zip (cmake/windows):
# its programs cannot run on the build machine to draw the icon or print --help.
if(EMSCRIPTEN OR WIN32)
  return()
endif()
include(GNUInstallDirs)

set(LK_APP_ID io.lanekeeper.Lanekeeper)
set(LK_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

add_executable(make_icon ${PROJECT_SOURCE_DIR}/packaging/make_icon.cpp)
target_link_libraries(make_icon PRIVATE lkgame lkdesktop lk_warnings)

set(LK_ICON ${LK_PACKAGING_OUT}/${LK_APP_ID}.png)
set(LK_MAN_PAGE ${LK_PACKAGING_OUT}/lanekeeper.6)
add_custom_command(OUTPUT ${LK_ICON}
                   COMMAND make_icon ${LK_ICON} 256
                   DEPENDS make_icon
                   COMMENT "Drawing the icon")
add_custom_command(OUTPUT ${LK_MAN_PAGE}
                   COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:lanekeeper> -DOUT=${LK_MAN_PAGE}
                           -P ${PROJECT_SOURCE_DIR}/packaging/help_to_man.cmake
                   DEPENDS lanekeeper ${PROJECT_SOURCE_DIR}/packaging/help_to_man.cmake
                   COMMENT "Writing the manual page from --help")
add_custom_target(packaging_files ALL DEPENDS ${LK_ICON} ${LK_MAN_PAGE})
configure_file(${PROJECT_SOURCE_DIR}/packaging/lanekeeper.desktop.in ${LK_PACKAGING_OUT}/${LK_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/lanekeeper.metainfo.xml.in
               ${LK_PACKAGING_OUT}/${LK_APP_ID}.metainfo.xml @ONLY)

install(TARGETS lanekeeper RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The face the build verified; the game finds it from its own path (bin/../share/lanekeeper/fonts).
install(FILES ${LK_FONT_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/lanekeeper/fonts)
install(FILES ${LK_PACKAGING_OUT}/${LK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LK_PACKAGING_OUT}/${LK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LK_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${LK_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME lanekeeper)
set(CPACK_PACKAGE_VENDOR "Lanekeeper developers")
set(CPACK_PACKAGE_CONTACT "Lanekeeper developers <lanekeeper@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A six-lane reaction game in pixel art")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_FILE_NAME lanekeeper-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_PACKAGE_INSTALL_DIRECTORY lanekeeper)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_options.cmake)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the binary links (GLFW, OpenAL, the C++ runtime) come from dpkg-shlibdeps; GL and
# Mesa's drivers are opened at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri")
include(CPack)

if(LK_BUILD_TESTS)
  add_test(NAME packaging COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/install_test.sh ${PROJECT_BINARY_DIR} ${LK_APP_ID})
  set_tests_properties(packaging PROPERTIES LABELS "game;packaging")
endif()
