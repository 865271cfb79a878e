# The distribution's usual hardening for the native Linux build: fortified libc calls (they need
# optimisation, so not in Debug), stack protectors, a read-only GOT bound at start and a
# position-independent program. The sanitizer and fuzz builds instrument on their own terms.
# Nothing here is a shared library whose functions another could replace, so the compiler may
# inline a file's own functions into their callers there (-fno-semantic-interposition); without it
# every exported accessor of the frame's path stays a call.
if(EMSCRIPTEN OR WIN32 OR LK_SANITIZE OR LK_FUZZ)
  return()
endif()
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -fno-semantic-interposition "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
add_link_options(LINKER:-z,relro LINKER:-z,now)
