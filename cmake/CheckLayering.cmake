# The layering check, run by CTest as a script:
#   cmake -DROOT=<source dir> -DGRAPH=<link graph> [-DCOMMANDS=<compile_commands.json>] -P CheckLayering.cmake
# 1. A folder includes headers of its own library and of the libraries that library links,
#    directly or through others, as the link graph the build writes at configure time says
#    (j8_write_link_graph in cmake/J8.cmake: "<target>=<deps>" and "<folder>/=<targets>" lines).
#    A folder whose library does not link another's may not include it, and a header in a folder
#    that no target of the build owns may be included by nothing but its own folder. Code outside
#    platform/ sees platform/ only through its interface headers (platform/t*.h).
# 2. Outside platform/, no system header and no raw call of the operating system or the C library:
#    the environment, threads, sleeps, the standard streams, the heap, files opened around the file
#    system, shell commands. The C library's generator is never used.
# 3. Tests use fixtures of their own folder or of testsupport/, never another folder's tests/.
# 4. Every source of the engine's and the games' libraries and of the program compiles with the
#    forced include that makes raw calls fail to compile (engine/foundation/tForbiddenCalls.h), as
#    the build's compile commands say.
# 5. Only the event views (engine/foundation/tEvtViews.h) touch an event record's words; tests may,
#    to build damaged records or check a layout.
# Test code (tests/, testsupport/, bench/, fuzz targets and fuzz/) may use any library and platform backend, and is exempt
# from the system headers and the environment, thread, stream and heap rules of 2: tests set the
# variables the code under test reads, race real threads, capture the streams and fake the heap.
# It still may not sleep or draw from the C library's generator. The tools are programs of the
# build machine, not of the game: rule 2 does not apply to them.

cmake_minimum_required(VERSION 3.25)

set(iface "^platform/[^/]+$")
# The tools that write cast data see the engine only through its format library (besides what
# their links allow): the first row whose folder starts the file's path applies. A row is
# <folder>=<regex>; every file may include its own folder.
# engine/core/ holds the pure data helpers (byte order, palette entries, BMP encoding) below the
# platform layer; the format library reaches them through the foundation.
set(castformat "${iface}|^engine/core/|^engine/foundation/|^engine/castformat/")
set(tool_rows
  "tools/castc/=${castformat}|^tools/"
  "tools/scriptasm/=${castformat}|^engine/script/tOpcodes\\.h$|^tools/"
  "tools/tileart/=${castformat}|^tools/"
  "tools/uiart/=${castformat}|^tools/")
# Headers of data alone that a folder may include without linking their library: the script
# assembler writes the instruction set the interpreter runs, without linking the interpreter.
set(data_headers
  "tools/scriptasm/=^engine/script/tOpcodes\\.h$")
# The forced include that makes the raw calls fail to compile names them all: rule 2 skips it.
set(raw_call_list "^engine/foundation/tForbiddenCalls\\.h$")
# What test code may include besides its folder's libraries.
set(test_extra "^platform/|^engine/|^game/|^mahjong/|^tools/|^testsupport/|^fuzz/")

include(${CMAKE_CURRENT_LIST_DIR}/LinkGraph.cmake)
j8_read_link_graph(${GRAPH})

# row_of(<file> <rows> <out>): the pattern of the first row whose folder starts the file's path.
function(row_of file rows out)
  foreach(row IN LISTS rows)
    string(FIND "${row}" "=" eq)
    string(SUBSTRING "${row}" 0 ${eq} prefix)
    string(FIND "${file}" "${prefix}" at)
    if(at EQUAL 0)
      math(EXPR eq "${eq} + 1")
      string(SUBSTRING "${row}" ${eq} -1 pattern)
      set(${out} "${pattern}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# reach_<folder key>: the folder's targets and every target they link, directly or transitively.
function(folder_reach folder)
  string(MAKE_C_IDENTIFIER "${folder}" key)
  if(DEFINED reach_${key})
    return()
  endif()
  set(queue ${owners_${key}})
  set(seen ${queue})
  while(queue)
    list(POP_FRONT queue current)
    foreach(dep IN LISTS edges_${current})
      if(NOT dep IN_LIST seen)
        list(APPEND seen ${dep})
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()
  set(reach_${key} "${seen}" PARENT_SCOPE)
endfunction()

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
# Rule 5 (brackets read as braces here, see below).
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
  # Own folder: the path up to a tests/ or fuzz/ part, else the file's folder.
  string(REGEX REPLACE "/(tests|fuzz)/.*$" "/" folder "${file}")
  if(folder STREQUAL file)
    get_filename_component(folder "${file}" DIRECTORY)
    set(folder "${folder}/")
  endif()
  set(is_test FALSE)
  if(file MATCHES "/(tests|fuzz)/" OR file MATCHES "^(testsupport|bench|fuzz)/")
    set(is_test TRUE)
  endif()
  set(is_platform FALSE)  # or a tool, or the list of raw calls
  if(file MATCHES "^(platform|tools)/" OR file MATCHES "${raw_call_list}")
    set(is_platform TRUE)
  endif()
  row_of("${file}" "${tool_rows}" tool_row)
  row_of("${file}" "${data_headers}" data_ok)
  if(NOT data_ok)
    set(data_ok "^$")
  endif()
  string(MAKE_C_IDENTIFIER "${folder}" folder_key)
  set(libraries "${owners_${folder_key}}")
  if(NOT is_test)
    folder_reach("${folder}")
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
      elseif(own EQUAL 0 OR target MATCHES "^[^/]+$" OR target MATCHES "${iface}")
        # its own folder, or a platform interface
      elseif(is_test)
        if(NOT target MATCHES "${test_extra}")
          string(APPEND problems "${file}:${n}: ${folder} may not include this (outside the source tree): ${line}\n")
        endif()
      elseif(target MATCHES "^platform/" AND NOT file MATCHES "^platform/")
        string(APPEND problems "${file}:${n}: ${folder} may not include this (platform/ is seen through its interface headers platform/t*.h): ${line}\n")
      elseif(tool_row AND NOT target MATCHES "${tool_row}")
        string(APPEND problems "${file}:${n}: ${folder} may not include this (see the tools' rows in cmake/CheckLayering.cmake): ${line}\n")
      elseif(NOT target MATCHES "${data_ok}")
        get_filename_component(target_folder "${target}" DIRECTORY)
        string(MAKE_C_IDENTIFIER "${target_folder}/" target_key)
        set(linked FALSE)
        foreach(owner IN LISTS owners_${target_key})
          if(owner IN_LIST reach_${folder_key})
            set(linked TRUE)
          endif()
        endforeach()
        if(NOT owners_${target_key})
          string(APPEND problems "${file}:${n}: ${folder} may not include this (${target_folder}/ belongs to no library of the build; a library of headers alone is an INTERFACE library its users link): ${line}\n")
        elseif(NOT libraries)
          string(APPEND problems "${file}:${n}: ${folder} may not include this (${folder} belongs to no library of the build): ${line}\n")
        elseif(NOT linked)
          string(REPLACE ";" "," from "${libraries}")
          string(REPLACE ";" "," to "${owners_${target_key}}")
          string(APPEND problems "${file}:${n}: ${folder} may not include this (${from} does not link ${to}): ${line}\n")
        endif()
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
if(COMMANDS)
  file(STRINGS ${COMMANDS} entries REGEX "^  \"(command|file)\": ")
  set(command "")
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^  \"command\": ")
      set(command "${entry}")
    elseif(entry MATCHES "^  \"file\": \"${ROOT}/((engine|game|mahjong)/[^\"]*)\"")
      set(file "${CMAKE_MATCH_1}")
      if(NOT file MATCHES "/(tests|fuzz)/" AND NOT command MATCHES "-include [^ ]*/engine/foundation/tForbiddenCalls\\.h")
        string(APPEND problems "${file}: compiles without the forced include engine/foundation/tForbiddenCalls.h (build its target with j8_subsystem or j8_forbid_raw_calls)\n")
      endif()
    endif()
  endforeach()
endif()
if(problems)
  message(FATAL_ERROR "Layering problems:\n${problems}")
endif()
message(STATUS "layering: ${ROOT} is clean")
