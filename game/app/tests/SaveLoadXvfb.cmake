# A classic game saved by one run of the real program and loaded from the title's Load a Game by
# the next, in a virtual X server (tSaveLoadXvfb_test): the board must come back and its window's
# picture be the pinned one. The pictures stay in WORK when they differ.
#   cmake -DPROGRAM=<tSaveLoadXvfb_test> -DEXPECTED=<save_loaded.png> -DWORK=<folder> [-DPICTURE=<name>]
#         -P SaveLoadXvfb.cmake
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing: install the xvfb package (make deps does)")
endif()
if(NOT PICTURE)
  set(PICTURE save_loaded.png)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(phase save load)
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
            ${CMAKE_COMMAND} -E env --unset=J8_HEADLESS SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
            ${PROGRAM} ${phase} ${WORK}/home ${EXPECTED} ${WORK}/${PICTURE}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${phase} run under Xvfb failed (status ${status}; pictures in ${WORK})\n${out}${err}")
  endif()
  message(STATUS "${out}")
endforeach()
