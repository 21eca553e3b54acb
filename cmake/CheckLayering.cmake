# Fails when a file includes across the one-way arrows: engine <- game <- cli, engine <- sdl <- cli.
include(${CMAKE_CURRENT_LIST_DIR}/SourceLines.cmake)
set(include_of "^[ \t]*#[ \t]*include[ \t]*[<\"]")
set(bad "")
file(GLOB_RECURSE engine_files ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp)
collect_matching_lines(bad "${include_of}(game/|sdl/|cli/|SDL)" ${engine_files})
file(GLOB_RECURSE game_files ${ROOT}/game/*.h ${ROOT}/game/*.cpp)
collect_matching_lines(bad "${include_of}(sdl/|cli/|SDL)" ${game_files})
# The program sees the window front end only through its plain interface (sdl/*.h); SDL and
# the front end's own headers (sdl/module/) stay inside the module, its tests and benchmarks.
file(GLOB_RECURSE program_files ${ROOT}/cli/*.h ${ROOT}/cli/*.cpp ${ROOT}/sdl/*.h ${ROOT}/sdl/*.cpp)
list(FILTER program_files EXCLUDE REGEX "/sdl/module/")
collect_matching_lines(bad "${include_of}(sdl/module/|SDL)" ${program_files})
report_matching_lines(layering "Includes that cross the layering:" "${bad}")
