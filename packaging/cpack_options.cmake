# Per package kind: the .deb installs under /usr and takes the face from fonts-dejavu-core; the
# archive unpacks into a folder of its own with games/ and share/ side by side, runnable where it
# is unpacked, so it carries the face, its licence and the game's.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(CPACK_SET_DESTDIR OFF)
  set(CPACK_STRIP_FILES ON)
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_LK_BUILD_DIR};lanekeeper;game;/")
endif()
