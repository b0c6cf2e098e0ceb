# A game of the real program in a virtual X server (tGameXvfb_test, tPlayMenusXvfb_test): its
# window's picture must be the pinned one. The picture (PICTURE, game_halfway.png unless given)
# stays in WORK when they differ.
#   cmake -DPROGRAM=<test program> -DEXPECTED=<picture> -DWORK=<folder> [-DPICTURE=<name>] [-DARGS=<more>]
#         -P GameXvfb.cmake
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing: install the xvfb package (make deps does)")
endif()
if(NOT PICTURE)
  set(PICTURE game_halfway.png)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
          ${CMAKE_COMMAND} -E env --unset=J8_HEADLESS SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
          ${PROGRAM} ${EXPECTED} ${WORK}/${PICTURE} ${ARGS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game under Xvfb failed (status ${status}; pictures in ${WORK})\n${out}${err}")
endif()
message(STATUS "${out}")
