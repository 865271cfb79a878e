# The Windows build (cross-compiled with MinGW-w64): GLFW from Debian's source package (fetched by
# scripts/setup --tests), built by scripts/windows-glfw under this build folder; Debian's header-only packages (stb, the GL ES 3
# headers) seen through folders of links, since the whole of /usr/include would hide MinGW's own
# headers; a static runtime, so nothing but lanekeeper.exe and its data needs shipping.
set(LK_WINDOWS_DEPS ${PROJECT_BINARY_DIR}/deps)
if(NOT EXISTS ${LK_WINDOWS_DEPS}/glfw/lib/cmake/glfw3/glfw3Config.cmake)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-glfw build ${LK_WINDOWS_DEPS} RESULT_VARIABLE glfw_result)
  if(NOT glfw_result EQUAL 0)
    message(FATAL_ERROR "GLFW for Windows could not be built (scripts/windows-glfw)")
  endif()
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${LK_WINDOWS_DEPS}/glfw)

function(lk_link_host_headers folder)
  foreach(header IN LISTS ARGN)
    if(NOT EXISTS /usr/include/${header})
      message(FATAL_ERROR "/usr/include/${header} is missing (scripts/setup installs it)")
    endif()
    get_filename_component(dir ${LK_WINDOWS_DEPS}/${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK /usr/include/${header} ${LK_WINDOWS_DEPS}/${folder}/${header} SYMBOLIC)
  endforeach()
endfunction()
lk_link_host_headers(stb stb/stb_image_write.h stb/stb_truetype.h stb/stb_image.h)
lk_link_host_headers(gles GLES3/gl3.h GLES3/gl3platform.h KHR/khrplatform.h)
# The UI face is the host's, shipped beside the .exe.
set(LK_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "UI face")
set(LK_STB_INCLUDE_DIR ${LK_WINDOWS_DEPS}/stb CACHE PATH "stb headers" FORCE)
set(LK_GLES3_INCLUDE_DIR ${LK_WINDOWS_DEPS}/gles CACHE PATH "GL ES 3 headers" FORCE)
include_directories(SYSTEM ${LK_WINDOWS_DEPS}/stb)  # render includes stb as the host does, from the default path

# Windows 7 and later; wide-character APIs throughout.
add_compile_definitions(_WIN32_WINNT=0x0601 UNICODE _UNICODE)
# GCC 12 reports these inside its own string and variant code when optimising for MinGW.
add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
add_link_options(-static -static-libgcc -static-libstdc++)
