# Fails when code that the web build compiles uses what its standard library (libc++ 13 of
# Debian's emscripten) lacks; engine/core/Portability.h has the stand-ins. Caught here, the
# native build notices before the web build breaks.
include(${CMAKE_CURRENT_LIST_DIR}/SourceLines.cmake)
set(bad "")
file(GLOB_RECURSE files ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/game/*.h ${ROOT}/game/*.cpp
     ${ROOT}/cli/*.h ${ROOT}/cli/*.cpp ${ROOT}/sdl/*.h ${ROOT}/sdl/*.cpp)
list(FILTER files EXCLUDE REGEX "/engine/core/Portability\\.h$")
collect_matching_lines(bad "std::bit_cast|^[ \t]*#[ \t]*include[ \t]*<coroutine>" ${files})
report_matching_lines(portability
  "Not in the web build's standard library (use engine::compat::BitCast, compat::coroutine_handle and compat::suspend_always from engine/core/Portability.h):"
  "${bad}")
