# The whole program, headless, in a fresh writable folder, with its debug output on the terminal
# (MLDEBUG=DBWIN): it makes the four preference files, logs its search folders, and asks before
# it quits on the window's close (J8_FRAMES closes it every N frames): the first answer, no, keeps
# it running until the next close, whose yes ends it with status 0.
#   cmake -DPROGRAM=<pairlock> -DHOME=<scratch folder> -P ScriptedQuit.cmake
file(REMOVE_RECURSE ${HOME})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env MLDEBUG=DBWIN J8_HEADLESS=1 J8_FRAMES=30 J8_ANSWERS=no,yes J8_HOME=${HOME}
          ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the program exited with ${status}\n${out}${err}")
endif()
foreach(name "Corvane2 Preferences" "Corvane2 Language Preferences" "Corvane2 Pk WOF Preferences"
             "Corvane2 MJ WOF Preferences")
  if(NOT EXISTS "${HOME}/${name}")
    message(FATAL_ERROR "no preference file \"${name}\" in ${HOME}\n${err}")
  endif()
endforeach()
foreach(folder J8 Fonts Strings Assets)
  if(NOT "${err}" MATCHES "Search folder [0-9]+: [^\n]*/${folder}\n")
    message(FATAL_ERROR "the search folder ${folder} was not logged\n${err}")
  endif()
endforeach()
string(REGEX MATCHALL "\\[message box\\] Quit Pairlock: [^\n]*" boxes "${err}")
if(NOT boxes STREQUAL "[message box] Quit Pairlock: Do you really want to quit? -> no;[message box] Quit Pairlock: Do you really want to quit? -> yes")
  message(FATAL_ERROR "the exit question was not asked twice (no, then yes): ${boxes}\n${err}")
endif()
file(REMOVE_RECURSE ${HOME})
