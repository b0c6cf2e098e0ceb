# The whole program, headless, for a few frames, as an ordinary start (no MLDEBUG): it must exit
# cleanly, and write nothing to standard error but the exit question, which the headless box
# logs and answers with its default, yes.
#   cmake -DPROGRAM=<pairlock> -DDATA=<data tree> -DHOME=<writable folder> -P Smoke.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=MLDEBUG --unset=J8_ANSWERS J8_HEADLESS=1 J8_FRAMES=100 J8_HOME=${HOME}
          ${PROGRAM}
  WORKING_DIRECTORY ${DATA}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the program exited with ${status}\n${out}${err}")
endif()
if(NOT "${err}" STREQUAL "[message box] Quit Pairlock: Do you really want to quit? -> yes\n")
  message(FATAL_ERROR "an ordinary start wrote to standard error:\n${err}")
endif()
