# The open command's file chooser over the board (J8_TEST_SCENE=open) in the real program under a
# virtual X server: the dialog's panel in the window must be the pinned picture (the board around it
# has pictures of its own). The saved-games folder of the
# writable folder holds sub-folders, saved games and files the list leaves out. The pictures stay
# in WORK on failure.
#   cmake -DPROGRAM=<pairlock> -DCOMPARE=<framecmp> -DGOLDEN=<open_dialog.png> -DWORK=<folder> -P XvfbOpenDialog.cmake
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing: install the xvfb package (make deps does)")
endif()
file(REMOVE_RECURSE ${WORK})
set(games "${WORK}/home/Saved Games")
file(MAKE_DIRECTORY "${games}/Old games" "${games}/backup")
foreach(name "Game 10.sav" "Game 2.sav" "arcade.sav" "Zen.SAV" "notes.txt" ".hidden.sav")
  file(WRITE "${games}/${name}" "x")
endforeach()
set(window ${WORK}/window.bmp)
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
          ${CMAKE_COMMAND} -E env --unset=J8_HEADLESS J8_TEST_SCENE=open J8_FRAMES=8 J8_SCREENSHOT=${window}
          J8_ANSWERS=yes J8_HOME=${WORK}/home SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT status EQUAL 0 OR NOT EXISTS ${window})
  message(FATAL_ERROR "the open dialog scene under Xvfb failed (status ${status})\n${out}${err}")
endif()
# The panel stands at (260, 174) of the stage, below the menu bar's 26 rows; the picture is its inside.
execute_process(COMMAND ${COMPARE} ${GOLDEN} ${window} 0 264 204 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the open dialog's window differs from ${GOLDEN} (pictures in ${WORK})\n${out}${err}")
endif()
message(STATUS "open dialog: ${out}")
file(REMOVE_RECURSE ${WORK})
