# The title music of the real program, headless, reaches the audio dump from the data tree's
# tracks once the title shows; with the title screen's music switched off
# in the preferences the dump stays silent.
#   cmake -DPROGRAM=<pairlock> -DDATA=<data tree> -DWORK=<scratch folder> -P MusicDump.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/on ${WORK}/off)
file(WRITE "${WORK}/off/Corvane2 Preferences" "Music Title Screen=0\r\n")
foreach(run on off)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=MLDEBUG J8_HEADLESS=1 J8_TEST_SCENE=title J8_FRAMES=200 J8_ANSWERS=yes J8_HOME=${WORK}/${run}
            J8_AUDIO_DUMP=${WORK}/${run}.raw ${PROGRAM}
    WORKING_DIRECTORY ${DATA}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the program exited with ${status} (${run})\n${out}${err}")
  endif()
  set(heard FALSE)
  if(EXISTS ${WORK}/${run}.raw)
    file(READ ${WORK}/${run}.raw samples HEX)
    string(REGEX MATCH "[1-9a-f]" sound "${samples}")
    if(sound)
      set(heard TRUE)
    endif()
  endif()
  if(run STREQUAL "on" AND NOT heard)
    message(FATAL_ERROR "the title music was not heard")
  elseif(run STREQUAL "off" AND heard)
    message(FATAL_ERROR "music played with the title screen's music switched off")
  endif()
endforeach()
