# The version the program reports: the project's, and the commit it was configured from when the
# source is a git checkout (a source archive has none).
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short=12 HEAD
                  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                  OUTPUT_VARIABLE LK_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
target_compile_definitions(lanekeeper PRIVATE LK_VERSION="${PROJECT_VERSION}")
if(LK_COMMIT)
  target_compile_definitions(lanekeeper PRIVATE LK_COMMIT="${LK_COMMIT}")
endif()
