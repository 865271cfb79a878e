# Per package kind: the .deb installs under /usr; the archive unpacks into a folder of its own with
# bin/ and share/ side by side, runnable where it is unpacked.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(CPACK_SET_DESTDIR OFF)
endif()
