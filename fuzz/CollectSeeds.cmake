# cmake -DOUT=<dir> -DROOT=<source dir> -DGLOBS=<glob;glob> -P CollectSeeds.cmake
# Copies every file matching the globs (searched recursively below their folder) into one flat
# seed folder, named after its path.
file(MAKE_DIRECTORY "${OUT}")
foreach(pattern ${GLOBS})
  get_filename_component(folder "${ROOT}/${pattern}" DIRECTORY)
  get_filename_component(name "${pattern}" NAME)
  if(NOT IS_DIRECTORY "${folder}")
    continue()
  endif()
  file(GLOB_RECURSE files "${folder}/${name}")
  foreach(f ${files})
    file(RELATIVE_PATH rel "${ROOT}" "${f}")
    string(REPLACE "/" "_" flat "${rel}")
    configure_file("${f}" "${OUT}/${flat}" COPYONLY)
  endforeach()
endforeach()
