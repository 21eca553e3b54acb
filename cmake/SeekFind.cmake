# Shared build settings and the one helper every folder uses to declare its target.

set(SF_VERSION_STRING "${PROJECT_VERSION}" CACHE STRING "Application version string")

add_library(sf_options INTERFACE)
target_compile_options(sf_options INTERFACE -Wall -Wextra -Wpedantic)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # g++ 12 warns falsely inside the standard library's string and algorithm code at -O2
  # (its bugs 105329, 106199 and 107852); AddressSanitizer checks those accesses for real.
  target_compile_options(sf_options INTERFACE -Wno-restrict -Wno-stringop-overflow
                                              -Wno-array-bounds)
endif()
if(SF_WERROR)
  target_compile_options(sf_options INTERFACE -Werror)
endif()
target_include_directories(sf_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(sf_options INTERFACE SF_VERSION="${SF_VERSION_STRING}"
                                                 SF_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
if(SF_SANITIZE)
  target_compile_options(sf_options INTERFACE -fsanitize=${SF_SANITIZE} -fno-omit-frame-pointer
                                              -fno-sanitize-recover=all)
  target_link_options(sf_options INTERFACE -fsanitize=${SF_SANITIZE})
endif()

# sf_library(<target> DEPS <targets...>): a static library made of every source in the
# current folder. Each folder is one target, so a header from a folder the target does
# not link against is a link error rather than a silent layering breach.
function(sf_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_link_libraries(${name} PUBLIC sf_options ${ARG_DEPS})
  else()
    # A folder whose code has not been written yet still names its place in the graph.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE sf_options ${ARG_DEPS})
  endif()
endfunction()

# sf_test(<target> DIR <folder> DEPS <targets...> [LABELS <labels...>]): one GoogleTest executable made of
# every source in a test folder (relative to tests/).
function(sf_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE sf_options ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  # LABELS threads marks the suites that the ThreadSanitizer run repeats.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS "${ARG_LABELS}")
endfunction()
