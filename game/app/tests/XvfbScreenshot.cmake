# Starts the real program in a virtual X server, has it write its window's picture after a
# number of frames (J8_SCREENSHOT after J8_FRAMES; J8_ANSWERS answers the exit question that
# follows), and compares that picture with the frame the headless run of the same program draws:
# once in the middle of the test scene's dissolve and once after it, when the welcome message
# stands over the stage: that frame must also be the pinned picture GOLDEN. The window's picture
# has the menu bar's rows above the stage (26, though the test scene sets no menus). The pictures
# stay in WORK on failure, the frame with a PNG beside it to copy over GOLDEN when a change is meant.
# With PIN_WINDOW the window's picture itself (below the menu bar) is compared with GOLDEN, in
# place of the engine's frame: for a scene that shows the game's pointer, which in a window follows
# where the X server's pointer stands (the middle of its screen) and headless stays at the
# stage's centre. SCENE picks the start-up scene (J8_TEST_SCENE, "welcome" unless given: "title" shows the title
# at once) and FRAMES the frame counts to compare (the last is the pinned one).
#   cmake -DPROGRAM=<pairlock> -DCOMPARE=<framecmp> -DGOLDEN=<png> -DWORK=<scratch folder> [-DSCENE=title]
#         [-DFRAMES=20] -P XvfbScreenshot.cmake
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing: install the xvfb package (make deps does)")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
if(NOT SCENE)
  set(SCENE welcome)
endif()
if(NOT FRAMES)
  set(FRAMES 70 200)
endif()
separate_arguments(FRAMES)
list(GET FRAMES -1 last)

foreach(frames ${FRAMES})
  set(expected ${WORK}/expected-${frames}.bmp)
  set(window ${WORK}/window-${frames}.bmp)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env J8_HEADLESS=1 J8_TEST_SCENE=${SCENE} J8_FRAMES=${frames} J8_ANSWERS=yes J8_SCREENSHOT=${expected}
            J8_HOME=${WORK}/home ${PROGRAM}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT status EQUAL 0 OR NOT EXISTS ${expected})
    message(FATAL_ERROR "the headless run of ${frames} frames failed (status ${status})\n${out}${err}")
  endif()

  # The X libraries keep caches of their own until exit; the program's own leaks are checked by
  # the headless run above.
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
            ${CMAKE_COMMAND} -E env --unset=J8_HEADLESS J8_TEST_SCENE=${SCENE} J8_FRAMES=${frames} J8_ANSWERS=yes J8_SCREENSHOT=${window}
            J8_HOME=${WORK}/home SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ${PROGRAM}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  if(NOT status EQUAL 0 OR NOT EXISTS ${window})
    message(FATAL_ERROR "the run of ${frames} frames under Xvfb failed (status ${status})\n${out}${err}")
  endif()

  if(PIN_WINDOW)
    continue()
  endif()
  execute_process(COMMAND ${COMPARE} ${expected} ${window} 0 0 26
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "after ${frames} frames the window's picture differs from the engine's frame "
                        "(pictures in ${WORK})\n${out}${err}")
  endif()
  message(STATUS "${frames} frames: ${out}")
endforeach()

# The frame with the welcome message is the pinned one.
if(GOLDEN AND PIN_WINDOW)
  execute_process(COMMAND ${COMPARE} ${GOLDEN} ${WORK}/window-${last}.bmp 0 0 26
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the window's last picture differs from ${GOLDEN} (pictures in ${WORK})\n${out}${err}")
  endif()
elseif(GOLDEN)
  execute_process(COMMAND ${COMPARE} ${GOLDEN} ${WORK}/expected-${last}.bmp
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the last frame differs from ${GOLDEN} (pictures in ${WORK})\n${out}${err}")
  endif()
endif()
file(REMOVE_RECURSE ${WORK})
