# The game's manuals: each docs/manual/NAME.ms becomes HOME/Manuals/NAME.pdf through groff's
# PDF output. A fixed creation date keeps the same text giving the same bytes.
find_program(VELLMOOR_GROFF groff REQUIRED)
set(VELLMOOR_MANUALS qdr Notes user Started changelog CACHE INTERNAL "The game's manuals")
set(manual_dir ${PROJECT_SOURCE_DIR}/docs/manual)
set(manual_outputs)
foreach(name ${VELLMOOR_MANUALS})
  set(output ${VELLMOOR_HOME_DIR}/Manuals/${name}.pdf)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DGROFF=${VELLMOOR_GROFF} -DSOURCE=${manual_dir}/${name}.ms
            -DMACROS=${manual_dir} -DOUTPUT=${output} -P ${CMAKE_CURRENT_SOURCE_DIR}/MakeManual.cmake
    DEPENDS ${manual_dir}/${name}.ms ${manual_dir}/vellmoor.tmac ${CMAKE_CURRENT_SOURCE_DIR}/MakeManual.cmake
    COMMENT "Making the manual ${name}.pdf")
  list(APPEND manual_outputs ${output})
endforeach()
add_custom_target(vellmoor_manuals ALL DEPENDS ${manual_outputs})
add_dependencies(vellmoor_manuals vellmoor_home)
