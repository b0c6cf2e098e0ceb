# CTest: pairlock-relay starts with one command and serves the address of its "dp.ini" on the
# port it reads back (port 0: a free one).
#   cmake -DRELAY=<program> -DWORK=<folder> -P RelayStarts.cmake
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/dp.ini "[Relay]\nRelayAddress=127.0.0.1\nRelayPort=0\n")
execute_process(COMMAND ${RELAY} ${WORK}/dp.ini TIMEOUT 2 OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
if(NOT out MATCHES "pairlock-relay: serving 127\\.0\\.0\\.1 port [1-9][0-9]*")
  message(FATAL_ERROR "the relay did not start: ${out}${err} (${result})")
endif()
execute_process(COMMAND ${RELAY} a b RESULT_VARIABLE usage ERROR_VARIABLE err)
if(NOT usage EQUAL 2 OR NOT err MATCHES "usage: pairlock-relay")
  message(FATAL_ERROR "two arguments should give the usage: ${err} (${usage})")
endif()
