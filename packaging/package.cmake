# The .deb and the .tar.gz, made by CPack from the install rules (cmake/install.cmake).
set(CPACK_PACKAGE_NAME lanekeeper)
set(CPACK_PACKAGE_VENDOR "The Lanekeeper developers")
set(CPACK_PACKAGE_CONTACT "${LK_MAINTAINER}")
# Debian's synopsis: no leading article, no full stop.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "six-lane reaction game in pixel art")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "${LK_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_FILE_NAME lanekeeper-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_PACKAGE_INSTALL_DIRECTORY lanekeeper)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_options.cmake)
set(CPACK_LK_BUILD_DIR ${PROJECT_BINARY_DIR})
# Stripped programs: the .deb's debug information goes into lanekeeper-dbgsym (.ddeb), which
# strips the .deb's copy itself; the archive is stripped by CPack (packaging/cpack_options.cmake).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/dbgsym_fixup.cmake)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's extended description, after the synopsis (CPack indents it).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The avatar stands in the middle of the arena; slimes and mages walk at it
down six lanes, and the player answers each with the key of its lane.
Survival runs grow faster as they go; training runs keep a chosen speed and
rate. A ladder of ten missions unlocks new spawn patterns, and every best run
is kept with a replay that plays it back exactly.")
# The libraries the binary links (the C++ runtime) come from dpkg-shlibdeps; GL, Mesa's drivers,
# GLFW and OpenAL are opened at run time (GLFW and OpenAL only when a window or a sound device is
# used), so they are named here, with the face the game checks by size and hash: the version the
# build took it from.
execute_process(COMMAND dpkg-query -W -f=\${Version} fonts-dejavu-core OUTPUT_VARIABLE LK_FONT_PACKAGE_VERSION
                ERROR_QUIET RESULT_VARIABLE lk_font_query)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri, libglfw3 (>= 3.3), libopenal1")
if(lk_font_query EQUAL 0 AND LK_FONT_PACKAGE_VERSION)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-dejavu-core (= ${LK_FONT_PACKAGE_VERSION})")
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-dejavu-core")
endif()
include(CPack)
