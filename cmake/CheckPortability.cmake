# Fails when code that the web build compiles uses what its standard library (libc++ 13 of
# Debian's emscripten) lacks; engine/core/Portability.h has the stand-ins. Caught here, the
# native build notices before the web build breaks.
set(bad "")
file(GLOB_RECURSE files ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/game/*.h ${ROOT}/game/*.cpp
     ${ROOT}/cli/*.h ${ROOT}/cli/*.cpp ${ROOT}/sdl/*.h ${ROOT}/sdl/*.cpp)
foreach(f ${files})
  if(f MATCHES "/engine/core/Portability\\.h$")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "std::bit_cast|^[ \t]*#[ \t]*include[ \t]*<coroutine>")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  string(REPLACE ";" "\n" text "${bad}")
  message(FATAL_ERROR "Not in the web build's standard library (use engine::compat::BitCast, "
                      "compat::coroutine_handle and compat::suspend_always from "
                      "engine/core/Portability.h):\n${text}")
endif()
message(STATUS "portability ok")
