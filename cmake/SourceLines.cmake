# Helpers of the source checks run as `cmake -P` (layering, portability).

# Appends "FILE: LINES" to the list named OUT for each of the files that has lines matching REGEX.
function(collect_matching_lines out regex)
  set(found ${${out}})
  foreach(f ${ARGN})
    file(STRINGS ${f} lines REGEX "${regex}")
    if(lines)
      list(APPEND found "${f}: ${lines}")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Fails with HEADING and one offending file a line when FOUND (a list from
# collect_matching_lines) is not empty; otherwise reports "NAME ok".
function(report_matching_lines name heading found)
  if(found)
    string(REPLACE ";" "\n" text "${found}")
    message(FATAL_ERROR "${heading}\n${text}")
  endif()
  message(STATUS "${name} ok")
endfunction()
