# cmake -P: runs the Python example with --export and checks that it wrote the chart as a PNG.
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(REMOVE ${OUT})
execute_process(COMMAND ${PYTHON} ${EXAMPLE} ${FORM} GenerateChart_HourlyGraph1 --series 2 --total 57 --export ${OUT}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the Python example failed (${status})")
endif()
file(READ ${OUT} signature LIMIT 4 HEX)
if(NOT signature STREQUAL "89504e47")
  message(FATAL_ERROR "the Python example wrote no PNG to ${OUT}")
endif()
