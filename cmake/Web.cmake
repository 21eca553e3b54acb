# The WebAssembly build (emscripten). Everything web-specific in the build lives here and in
# the folders named web/.
if(NOT EMSCRIPTEN)
  function(sf_web_executables)
  endfunction()
  return()
endif()

# Every library is linked statically, so pkg-config must name their own dependencies too.
set(PKG_CONFIG_ARGN --static CACHE STRING "" FORCE)

# The game throws and catches; emscripten turns exceptions off unless asked.
target_compile_options(sf_options INTERFACE -fexceptions
                                            -Wno-deprecated-experimental-coroutine)
target_link_options(sf_options INTERFACE -fexceptions)

set(SF_WEB_LINK_OPTIONS
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sTOTAL_STACK=4MB
    # SDL's audio calls these JavaScript helpers (names with a '$', so they come from a file).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_funcs.json)

# sf_web_executables(<main source> <libraries...>): `seekfind` for node (the headless runner
# with the host's files), and `seekfind_web` for the browser page in web/.
function(sf_web_executables main)
  add_executable(seekfind ${main})
  target_link_libraries(seekfind PRIVATE ${ARGN})
  target_link_options(seekfind PRIVATE ${SF_WEB_LINK_OPTIONS} -sNODERAWFS=1 -sENVIRONMENT=node
                                       -sEXIT_RUNTIME=1)
  set_target_properties(seekfind PROPERTIES SUFFIX ".js")

  # The page: web/index.html with the game, its content and its fonts packed beside it.
  set(web ${PROJECT_SOURCE_DIR}/web)
  set(fonts ${CMAKE_BINARY_DIR}/web-fonts)
  add_custom_command(
    OUTPUT ${fonts}/DejaVuSans.ttf ${fonts}/wqy-microhei.ttc
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/web_fonts.py --content ${PROJECT_SOURCE_DIR}/content
            --out ${fonts}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/web_fonts.py
    COMMENT "Fonts for the web page")
  add_custom_target(sf_web_fonts DEPENDS ${fonts}/DejaVuSans.ttf ${fonts}/wqy-microhei.ttc)

  add_executable(seekfind_web ${main})
  add_dependencies(seekfind_web sf_web_fonts)
  target_link_libraries(seekfind_web PRIVATE ${ARGN})
  target_link_options(seekfind_web PRIVATE ${SF_WEB_LINK_OPTIONS} -sENVIRONMENT=web
    -sMINIFY_HTML=0 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=[FS,ENV]
    "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${fonts}@/fonts")
  set_target_properties(seekfind_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web
                        LINK_DEPENDS "${web}/shell.html;${web}/pre.js")
  add_custom_command(TARGET seekfind_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/serve.py ${CMAKE_BINARY_DIR}/web/serve.py)
endfunction()
