# Installs the built project into a scratch prefix, then builds and runs a
# small host program against the installed package.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY} --prefix ${WORK}/prefix
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "install failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/tests/consumer/host -B ${WORK}/build
  -DCMAKE_PREFIX_PATH=${WORK}/prefix -DZUSTOCK_EXPECTED_VERSION=${VERSION} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "configure of the host program failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "build of the host program failed")
endif()
foreach(program IN ITEMS host dataset_host)
  execute_process(COMMAND ${WORK}/build/${program} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "host program ${program} failed")
  endif()
endforeach()
