# Checks the game's manuals in the build's home folder: each one is there, parses as a PDF
# (pdfinfo), holds every named destination that the game's Help buttons open, and making it
# again from its text gives the same bytes.
#   cmake -DHOME= -DPDFINFO= -DGROFF= -DMANUAL_SOURCES= -DMAKE_MANUAL= -DSCRATCH= -P CheckManuals.cmake
set(destinations
  "user:8.8 9.1 9.3 9.4 9.5 9.6 9.7 9.8 9.9 9.10 9.11 9.12 9.13 9.14 9.15 9.16 9.17 9.19 9.20 9.21 9.22 9.23 9.24 9.26 9.27 9.28 9.29 5.4.14"
  "qdr:" "Notes:" "Started:" "changelog:")
set(failures "")
foreach(entry ${destinations})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 name)
  list(LENGTH parts count)
  set(wanted "")
  if(count GREATER 1)
    list(GET parts 1 wanted)
    string(REPLACE " " ";" wanted "${wanted}")
  endif()
  set(pdf ${HOME}/Manuals/${name}.pdf)
  if(NOT EXISTS ${pdf})
    string(APPEND failures "missing: ${pdf}\n")
    continue()
  endif()
  execute_process(COMMAND ${PDFINFO} -dests ${pdf} OUTPUT_VARIABLE listing ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    string(APPEND failures "${name}.pdf does not parse: ${errors}\n")
  endif()
  foreach(destination ${wanted})
    if(NOT listing MATCHES "\"${destination}\"")
      string(APPEND failures "${name}.pdf lacks the destination ${destination}\n")
    endif()
  endforeach()
  set(again ${SCRATCH}/${name}.pdf)
  execute_process(COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DSOURCE=${MANUAL_SOURCES}/${name}.ms
                          -DMACROS=${MANUAL_SOURCES} -DOUTPUT=${again} -P ${MAKE_MANUAL}
                  RESULT_VARIABLE status)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${pdf} ${again} RESULT_VARIABLE differs)
  if(NOT status EQUAL 0 OR NOT differs EQUAL 0)
    string(APPEND failures "${name}.pdf is not made again with the same bytes\n")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
