# The program copied into folders that lack its data: each start-up failure must show its
# message (logged by the headless message boxes) and end with a non-zero status.
#   cmake -DPROGRAM=<pairlock> -DDATA=<data tree> -DWORK=<scratch folder> -P StartupFailures.cmake
function(expect_failure name pattern)
  set(folder ${WORK}/${name})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env J8_HEADLESS=1 J8_FRAMES=20 J8_ANSWERS=ok J8_HOME=${folder}/home ${folder}/pairlock
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(status EQUAL 0)
    message(FATAL_ERROR "${name}: the program exited with 0\n${out}${err}")
  endif()
  if(NOT "${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: no message matching '${pattern}' (status ${status})\n${out}${err}")
  endif()
  message(STATUS "${name}: status ${status}, message shown")
endfunction()

file(REMOVE_RECURSE ${WORK})

# No data folder at all: the engine's strings are missing.
file(MAKE_DIRECTORY ${WORK}/no-data)
file(COPY ${PROGRAM} DESTINATION ${WORK}/no-data)
expect_failure(no-data "\\[message box\\] Error: Could not load the engine strings")

# The engine's strings but not the game's: the first table is named, and the player's settings
# stay as they were.
set(settings "PlayerName=Ann\r\nTune=5\r\n")
file(MAKE_DIRECTORY ${WORK}/no-strings/home)
file(COPY ${PROGRAM} DESTINATION ${WORK}/no-strings)
file(COPY ${DATA}/J8 DESTINATION ${WORK}/no-strings)
file(WRITE "${WORK}/no-strings/home/Corvane2 Preferences" "${settings}")
expect_failure(no-strings "\\[message box\\] A file of the game is missing: ustrings\\.txt: [^\n]*Your settings are kept")
# Compared byte for byte (a plain read would drop the CRs); the start-up advanced "GameIndex".
file(READ "${WORK}/no-strings/home/Corvane2 Preferences" kept HEX)
if(NOT kept STREQUAL "47616d65496e6465783d310d0a506c617965724e616d653d416e6e0d0a54756e653d350d0a")
  message(FATAL_ERROR "no-strings: the preferences changed to ${kept}")
endif()

# The strings but no cast index.
file(MAKE_DIRECTORY ${WORK}/no-cast)
file(COPY ${PROGRAM} DESTINATION ${WORK}/no-cast)
file(COPY ${DATA}/J8 ${DATA}/Strings ${DATA}/Fonts DESTINATION ${WORK}/no-cast)
expect_failure(no-cast "\\[message box\\] A file of the game is missing: main\\.jdx: ")

file(REMOVE_RECURSE ${WORK})
