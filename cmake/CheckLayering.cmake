# Engine and game code reaches the operating system (and its files) only through platform/ and the
# engine's file system, and draws random
# numbers only from the engine's own generators. Run by CTest as a script:
#   cmake -DROOT=<source dir> -P CheckLayering.cmake
file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/engine/*.cpp ${ROOT}/engine/*.h
  ${ROOT}/game/*.cpp ${ROOT}/game/*.h
  ${ROOT}/mahjong/*.cpp ${ROOT}/mahjong/*.h)
set(forbidden_includes "SDL|unistd\\.h|sys/|fcntl\\.h|dirent\\.h|pthread\\.h|termios\\.h|dlfcn\\.h|windows\\.h|poll\\.h|netinet/|arpa/|filesystem>|fstream>")
set(problems "")
foreach(file IN LISTS sources)
  if(file MATCHES "/tests/")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"](${forbidden_includes})")
      string(APPEND problems "${file}:${n}: system header outside platform/: ${line}\n")
    elseif(line MATCHES "(^|[^A-Za-z_:.>])s?rand[ \t]*\\(")
      string(APPEND problems "${file}:${n}: the C library's generator: ${line}\n")
    elseif(line MATCHES "(^|[^A-Za-z_])f(open|reopen)[ \t]*\\(")
      string(APPEND problems "${file}:${n}: file opened around the file system: ${line}\n")
    elseif(line MATCHES "(^|[^A-Za-z_])(system|popen)[ \t]*\\(")
      string(APPEND problems "${file}:${n}: shell command: ${line}\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Layering problems:\n${problems}")
endif()
message(STATUS "layering: ${ROOT} is clean")
