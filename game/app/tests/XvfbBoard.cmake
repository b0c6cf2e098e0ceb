# A test scene (J8_TEST_SCENE=SCENE, board unless given) of the real program: its headless frame
# must be the pinned picture, and its window in a virtual X server the same picture. The
# pictures stay in WORK on failure.
#   cmake -DPROGRAM=<pairlock> -DCOMPARE=<framecmp> -DGOLDEN=<board_view_0.png> -DWORK=<folder> [-DSCENE=controls|help|layoutguide|tileguide|editor]
#         -P XvfbBoard.cmake
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing: install the xvfb package (make deps does)")
endif()
if(NOT SCENE)
  set(SCENE board)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
set(frames 5)
set(headless ${WORK}/headless.bmp)
set(window ${WORK}/window.bmp)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env J8_HEADLESS=1 J8_TEST_SCENE=${SCENE} J8_FRAMES=${frames} J8_SCREENSHOT=${headless}
          J8_ANSWERS=yes J8_HOME=${WORK}/home ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0 OR NOT EXISTS ${headless})
  message(FATAL_ERROR "the headless ${SCENE} scene failed (status ${status})\n${out}${err}")
endif()
execute_process(COMMAND ${COMPARE} ${GOLDEN} ${headless} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the program's headless ${SCENE} scene differs from ${GOLDEN} (pictures in ${WORK})\n${out}${err}")
endif()

execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
          ${CMAKE_COMMAND} -E env --unset=J8_HEADLESS J8_TEST_SCENE=${SCENE} J8_FRAMES=${frames} J8_SCREENSHOT=${window}
          J8_ANSWERS=yes J8_HOME=${WORK}/home SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT status EQUAL 0 OR NOT EXISTS ${window})
  message(FATAL_ERROR "the ${SCENE} scene under Xvfb failed (status ${status})\n${out}${err}")
endif()
# The window has the menu bar's 26 rows above the stage.
execute_process(COMMAND ${COMPARE} ${GOLDEN} ${window} 0 0 26 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the ${SCENE} scene's window differs from ${GOLDEN} (pictures in ${WORK})\n${out}${err}")
endif()
message(STATUS "${SCENE} scene: ${out}")
file(REMOVE_RECURSE ${WORK})
