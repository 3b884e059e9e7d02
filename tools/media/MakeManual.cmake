# Runs groff on one manual: cmake -DGROFF= -DSOURCE= -DMACROS= (the folder of vellmoor.tmac) -DOUTPUT= -P MakeManual.cmake.
# Any warning of groff fails the step, so that a broken macro never ships quietly.
set(ENV{SOURCE_DATE_EPOCH} 1767225600)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${GROFF} -Tpdf -ww -ms -M ${MACROS} -m vellmoor ${SOURCE}
  OUTPUT_FILE ${OUTPUT}.part
  ERROR_VARIABLE messages
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT messages STREQUAL "")
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "groff failed on ${SOURCE} (${status}):\n${messages}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
