# Run by CPack after it packs (CPACK_POST_BUILD_SCRIPTS). CPack's debug-symbols package lists its
# file in md5sums by the staging folder's absolute path, so dpkg --verify would miss it, and it
# has no documentation folder (so no copyright). The package is unpacked, mended and packed again.
# A function, so nothing set here leaks into the next generator CPack runs.
function(lk_mend_dbgsym ddeb)
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-fixup)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${ddeb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb -f ${ddeb} Package OUTPUT_VARIABLE package OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  # As Debian's own debug packages do: the documentation is the package's it depends on.
  string(REGEX REPLACE "-dbgsym$" "" main ${package})
  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${main} ${tree}/usr/share/doc/${package} SYMBOLIC)
  # md5sums afresh, with paths relative to the package's root as dpkg expects.
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/usr/*)
  list(SORT files)
  set(sums "")
  foreach(f IN LISTS files)
    if(IS_SYMLINK ${tree}/${f})
      continue()
    endif()
    file(MD5 ${tree}/${f} sum)
    string(APPEND sums "${sum}  ${f}\n")
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${tree} ${ddeb}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endfunction()

foreach(file IN LISTS CPACK_PACKAGE_FILES)
  if(file MATCHES "\\.ddeb$")
    lk_mend_dbgsym(${file})
  endif()
endforeach()
