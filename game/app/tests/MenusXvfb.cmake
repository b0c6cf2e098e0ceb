# Runs the menus' test program in a virtual X server through SDL's X11 driver; the window's
# picture with a menu open is compared there with EXPECTED and, when they differ, stays in WORK.
#   cmake -DPROGRAM=<tMenusXvfb_test> -DEXPECTED=<picture> -DWORK=<scratch folder> -P MenusXvfb.cmake
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing: install the xvfb package (make deps does)")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The X libraries keep caches of their own until exit; the program's own leaks are checked by
# the headless tests.
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
          ${CMAKE_COMMAND} -E env --unset=J8_HEADLESS J8_TEST_SCENE=welcome SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0
          ${PROGRAM} ${EXPECTED} ${WORK}/menus_open.bmp
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the menus under Xvfb failed (status ${status}; pictures in ${WORK})\n${out}${err}")
endif()
message(STATUS "${out}")
