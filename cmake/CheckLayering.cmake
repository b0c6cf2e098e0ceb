# The layering check, run by CTest as a script:
#   cmake -DROOT=<source dir> -P CheckLayering.cmake
# 1. Each folder includes only the folders its row of the table below allows (the libraries below
#    it); code outside platform/ sees platform/ only through its interface headers (platform/t*.h).
# 2. Outside platform/, no system header and no raw call of the operating system or the C library:
#    the environment, threads, sleeps, the standard streams, the heap, files opened around the file
#    system, shell commands. The C library's generator is never used.
# 3. Tests use fixtures of their own folder or of testsupport/, never another folder's tests/.
# 4. Only the event views (engine/foundation/tEvtViews.h) touch an event record's words; tests may,
#    to build damaged records or check a layout.
# Test code (tests/, testsupport/, bench/, fuzz targets and fuzz/) may use any library and platform backend, and is exempt
# from the system headers and the environment, thread, stream and heap rules of 2: tests set the
# variables the code under test reads, race real threads, capture the streams and fake the heap.
# It still may not sleep or draw from the C library's generator. The tools are programs of the
# build machine, not of the game: rule 2 does not apply to them.

# Allowed includes by folder: the first row whose folder starts the file's path applies. A row is
# <folder>|<regex>... ; every file may include its own folder.
set(iface "^platform/[^/]+$")
set(base "${iface}|^engine/foundation/")
set(castformat "${base}|^engine/castformat/")
set(gfx "${castformat}|^engine/gfx/")
set(text "${gfx}|^engine/text/")
set(cast "${text}|^engine/cast/")
set(sound "${cast}|^engine/sound/")
set(bind "${sound}|^engine/bind/")
set(shell "${bind}|^engine/shell/")
set(script "${shell}|^engine/script/")
set(ui "${script}|^engine/ui/")
set(layers
  "platform/sdl/=^platform/"
  "platform/=${iface}|^platform/posix/|^platform/headless/"
  "engine/foundation/=${base}"
  "engine/castformat/=${castformat}"
  "engine/gfx/=${gfx}"
  "engine/text/=${text}"
  "engine/cast/=${cast}"
  "engine/sound/=${sound}"
  "engine/bind/=${bind}"
  "engine/shell/=${shell}"
  "engine/script/=${script}"
  "engine/ui/=${ui}"
  "game/common/=${base}"
  "game/board/=${base}|^game/common/"
  "game/net/=${ui}|^game/common/|^game/board/"
  "game/play/=${ui}|^game/common/|^game/board/|^game/net/"
  "game/app/=${ui}|^game/common/|^game/board/|^game/net/|^game/play/|^game/app/"
  "game/=${ui}|^game/"
  "mahjong/engine/=${base}|^game/common/"
  "mahjong/=${ui}|^game/|^mahjong/"
  # The tools that write cast data see the engine only through its format library.
  "tools/castc/=${castformat}|^tools/"
  "tools/scriptasm/=${castformat}|^engine/script/tOpcodes\\.h$|^tools/"
  "tools/tileart/=${castformat}|^tools/"
  "tools/uiart/=${castformat}|^tools/"
  "tools/=${iface}|^engine/|^tools/"
  "bench/=${iface}|^engine/|^game/|^mahjong/|^testsupport/"
  "testsupport/=^platform/|^engine/|^game/|^mahjong/"
  "fuzz/=^platform/|^engine/|^game/|^mahjong/|^fuzz/")
# What test code may include besides its folder's row.
set(test_extra "^platform/|^engine/|^game/|^mahjong/|^tools/|^testsupport/|^fuzz/")

set(forbidden_includes "SDL|unistd\\.h|sys/|fcntl\\.h|dirent\\.h|pthread\\.h|termios\\.h|dlfcn\\.h|windows\\.h|poll\\.h|netinet/|arpa/|filesystem>|fstream>")
# Each rule: <what it is>=<regex>. Matched on lines without comments and string literals.
set(pre "(^|[^A-Za-z0-9_.>])")
set(symbol_rules
  "the environment read around platform/tEnvironment.h=${pre}(std::)?(getenv|secure_getenv|setenv|unsetenv|putenv)[ \t]*\\("
  "a thread started around the thread system=(std::(thread|jthread|async)([^A-Za-z0-9_]|$))|${pre}pthread_create[ \t]*\\("
  "a standard stream used around the debug devices=${pre}(stdout|stderr|stdin|std::cout|std::cerr|std::clog)([^A-Za-z0-9_]|$)|${pre}(std::)?(printf|vprintf|fprintf|vfprintf|puts|fputs|putchar|perror)[ \t]*\\("
  "the heap used around the system memory=${pre}(std::)?(malloc|calloc|realloc|free|aligned_alloc)[ \t]*\\("
  "a file opened around the file system=${pre}(std::)?f(re)?open[ \t]*\\("
  "a shell command=${pre}(std::)?(system|popen)[ \t]*\\("
  "a bare text thrown or caught (damaged data throws tDataError, programmer errors J8_ASSERT)=${pre}throw[ \t]+\"\"|catch[ \t]*\\([ \t]*const[ \t]+char[ \t]*\\*")
# Rule 4 (brackets read as braces here, see below).
set(event_word_views "^engine/foundation/tEvtViews[.]h$")
set(event_word_access "[.>]fWord{")
set(test_symbol_rules
  "a sleep (tests use fake clocks, code sleeps through the thread system)=${pre}(std::)?(sleep|usleep|nanosleep)[ \t]*\\(|this_thread::sleep_(for|until)"
  "the C library's generator=(^|[^A-Za-z0-9_:.>])s?rand[ \t]*\\(")

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/engine/*.cpp ${ROOT}/engine/*.h ${ROOT}/game/*.cpp ${ROOT}/game/*.h
  ${ROOT}/mahjong/*.cpp ${ROOT}/mahjong/*.h ${ROOT}/platform/*.cpp ${ROOT}/platform/*.h
  ${ROOT}/tools/*.cpp ${ROOT}/tools/*.h ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h
  ${ROOT}/testsupport/*.cpp ${ROOT}/testsupport/*.h ${ROOT}/fuzz/*.cpp ${ROOT}/fuzz/*.h)
set(problems "")
foreach(file IN LISTS sources)
  # The folder (row) of the file, and whether it is test code.
  set(allowed "^$")  # a folder without a row may include only itself
  set(folder "")
  foreach(row IN LISTS layers)
    string(FIND "${row}" "=" eq)
    string(SUBSTRING "${row}" 0 ${eq} prefix)
    string(FIND "${file}" "${prefix}" at)
    if(at EQUAL 0)
      math(EXPR eq "${eq} + 1")
      string(SUBSTRING "${row}" ${eq} -1 allowed)
      break()
    endif()
  endforeach()
  # Own folder: the path up to a tests/ or fuzz/ part, else the file's folder.
  string(REGEX REPLACE "/(tests|fuzz)/.*$" "/" folder "${file}")
  if(folder STREQUAL file)
    get_filename_component(folder "${file}" DIRECTORY)
    set(folder "${folder}/")
  endif()
  set(is_test FALSE)
  if(file MATCHES "/(tests|fuzz)/" OR file MATCHES "^(testsupport|bench|fuzz)/")
    set(is_test TRUE)
    set(allowed "${allowed}|${test_extra}")
  endif()
  set(is_platform FALSE)  # or a tool
  if(file MATCHES "^(platform|tools)/")
    set(is_platform TRUE)
  endif()

  file(READ ${ROOT}/${file} content)
  # One list element per line: semicolons and brackets would split or join elements.
  string(REPLACE ";" "," content "${content}")
  string(REPLACE "[" "{" content "${content}")
  string(REPLACE "]" "}" content "${content}")
  string(REPLACE "\\" "/" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      string(FIND "${target}" "${folder}" own)
      if(target MATCHES "/tests/" AND NOT is_test)
        string(APPEND problems "${file}:${n}: a test fixture outside test code: ${line}\n")
      elseif(target MATCHES "/tests/")
        string(REGEX REPLACE "/tests/.*$" "/" target_folder "${target}")
        string(REGEX REPLACE "/(tests|fuzz)/.*$" "/" file_folder "${file}")
        if(NOT target_folder STREQUAL file_folder)
          string(APPEND problems "${file}:${n}: another folder's test fixture (shared fixtures live in testsupport/): ${line}\n")
        endif()
      elseif(NOT own EQUAL 0 AND NOT target MATCHES "^[^/]+$" AND NOT target MATCHES "${allowed}")
        string(APPEND problems "${file}:${n}: ${folder} may not include this (see the table in cmake/CheckLayering.cmake): ${line}\n")
      endif()
      continue()
    endif()
    if(is_platform)
      continue()
    endif()
    if(NOT is_test AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(${forbidden_includes})")
      string(APPEND problems "${file}:${n}: system header outside platform/: ${line}\n")
      continue()
    endif()
    # Only code counts: comments and string literals are dropped.
    string(REGEX REPLACE "//.*$" "" code "${line}")
    string(REGEX REPLACE "\"([^\"/]|/.)*\"" "\"\"" code "${code}")
    string(REGEX REPLACE "'([^'/]|/.)*'" "''" code "${code}")
    set(rules ${test_symbol_rules})
    if(NOT is_test)
      list(APPEND rules ${symbol_rules})
    endif()
    if(NOT is_test AND NOT file MATCHES "${event_word_views}" AND code MATCHES "${event_word_access}")
      string(APPEND problems "${file}:${n}: an event record's word used around its view (engine/foundation/tEvtViews.h): ${line}\n")
    endif()
    foreach(rule IN LISTS rules)
      string(FIND "${rule}" "=" eq)
      string(SUBSTRING "${rule}" 0 ${eq} what)
      math(EXPR eq "${eq} + 1")
      string(SUBSTRING "${rule}" ${eq} -1 pattern)
      if(code MATCHES "${pattern}")
        string(APPEND problems "${file}:${n}: ${what}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Layering problems:\n${problems}")
endif()
message(STATUS "layering: ${ROOT} is clean")
