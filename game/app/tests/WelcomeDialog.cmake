# The real program, headless, once the test scene's dissolve has ended: its frame, with the
# welcome message open over the stage, must be the pinned picture exactly. On failure the frame
# stays in WORK, with a PNG beside it to copy over the golden when the change is meant.
#   cmake -DPROGRAM=<pairlock> -DCOMPARE=<framecmp> -DGOLDEN=<png> -DWORK=<scratch folder> -P WelcomeDialog.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
set(frame ${WORK}/welcome.bmp)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env J8_HEADLESS=1 J8_FRAMES=200 J8_SCREENSHOT=${frame} J8_HOME=${WORK}/home ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0 OR NOT EXISTS ${frame})
  message(FATAL_ERROR "the headless run failed (status ${status})\n${out}${err}")
endif()
execute_process(COMMAND ${COMPARE} ${GOLDEN} ${frame} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the welcome dialog differs from ${GOLDEN} (the frame is in ${WORK})\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
