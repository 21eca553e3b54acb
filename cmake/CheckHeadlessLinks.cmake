# Fails when PROGRAM needs, directly or through another library, SDL or a display, sound or
# font library (those belong to the window front end, a module loaded only when a window or a
# picture is wanted) or SQLite (mapped when a preference store on disk is opened).
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "(libSDL2|libX11|libxcb|libwayland|libxkbcommon|libGL|libEGL|libdrm|libfreetype|libharfbuzz|libpulse|libasound|libjack|libsndio|libdecor|libsqlite3)[^ \t\n]*"
       found "${libraries}")
if(found)
  list(REMOVE_DUPLICATES found)
  string(REPLACE ";" ", " found "${found}")
  message(FATAL_ERROR "${PROGRAM} links libraries a headless run does without: ${found}")
endif()
message(STATUS "nothing linked that a headless run does without")
