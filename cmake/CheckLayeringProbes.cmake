# Proves the layering check catches each kind of leak: every probe is a tree of one file, checked
# by the same script against the build's link graph, which must fail with the expected reason (or
# pass, for the clean ones). Then proves the forced include of the raw calls: a call of each kind
# must fail to compile with its replacement named, and the standard headers must not.
#   cmake -DCHECK=<CheckLayering.cmake> -DGRAPH=<link graph> -DWORK=<scratch folder>
#         -DCXX=<compiler> -DFORBIDDEN=<tForbiddenCalls.h> -P CheckLayeringProbes.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")
set(count 0)

# run_probe(<name> <expected reason or clean> <command>...): runs the command, which must succeed
# for a clean probe and fail with the reason in its report for any other; leaves the report,
# unwrapped, in `said`.
macro(run_probe name expect)
  math(EXPR count "${count} + 1")
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\n]+" " " said "${out}${err}")
  if("${expect}" STREQUAL "clean")
    if(NOT rc EQUAL 0)
      string(APPEND failures "${name}: clean code was refused: ${said}\n")
    endif()
  elseif(rc EQUAL 0)
    string(APPEND failures "${name}: the leak passed\n")
  elseif(NOT said MATCHES "${expect}")
    string(APPEND failures "${name}: refused, but not for \"${expect}\": ${said}\n")
  endif()
endmacro()

# probe(<name> <path> <expected reason or clean> <content> [<graph line>...]): the graph lines are
# links added to the build's graph for this probe alone.
function(probe name path expect content)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${path} "${content}\n")
  file(READ ${GRAPH} graph)
  foreach(line IN LISTS ARGN)
    string(APPEND graph "${line}\n")
  endforeach()
  file(WRITE ${WORK}/${name}.graph "${graph}")
  run_probe(${name} "${expect}" ${CMAKE_COMMAND} -DROOT=${root} -DGRAPH=${WORK}/${name}.graph -P ${CHECK})
  set(count ${count} PARENT_SCOPE)
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Includes against the link graph.
probe(foundation_sdl engine/foundation/tProbe.cpp "engine/foundation/ may not include"
  [=[#include "platform/sdl/tSdlWindow.h"]=])
probe(foundation_display engine/foundation/tProbe.cpp "engine/foundation/ may not include"
  [=[#include "engine/display/tSurface.h"]=])
probe(foundation_gfx engine/foundation/tProbe.h "engine/foundation/ may not include"
  [=[#include "engine/gfx/tSurface.h"]=])
probe(gfx_shell engine/gfx/tProbe.cpp "engine/gfx/ may not include"
  [=[#include "engine/shell/tMainStage.h"]=])
probe(text_cast engine/text/tProbe.cpp "engine/text/ may not include"
  [=[#include "engine/cast/tCastMgr.h"]=])
probe(castformat_cast engine/castformat/tProbe.cpp "engine/castformat/ may not include"
  [=[#include "engine/cast/tCastMgr.h"]=])
probe(castc_gfx tools/castc/tProbe.cpp "tools/castc/ may not include"
  [=[#include "engine/gfx/tEngineImage.h"]=])
probe(castc_format tools/castc/tProbe.cpp clean
  [=[#include "engine/castformat/tCastWriter.h"]=])
probe(board_gfx game/board/tProbe.cpp "game/board/ may not include"
  [=[#include "engine/gfx/tSurface.h"]=])
# The binding library links the foundation alone: the display and the sound are above it.
probe(bind_gfx engine/bind/tProbe.cpp "engine/bind/ may not include this .j8_bind does not link j8_gfx"
  [=[#include "engine/gfx/tSurface.h"]=])
probe(bind_sound engine/bind/tProbe.h "engine/bind/ may not include this .j8_bind does not link j8_sound"
  [=[#include "engine/sound/tPCMMixer.h"]=])
# The same include passes once the link exists, directly or through another library.
probe(bind_gfx_linked engine/bind/tProbe.cpp clean
  [=[#include "engine/gfx/tSurface.h"]=] "j8_bind=j8_gfx")
probe(bind_text_linked engine/bind/tProbe.cpp clean
  [=[#include "engine/foundation/tString.h"
#include "engine/gfx/tSurface.h"]=] "j8_bind=j8_text")
probe(mahjong_board mahjong/engine/tProbe.cpp "mahjong/engine/ may not include this .j8_mahjong does not link j8_board"
  [=[#include "game/board/tTileLayout.h"]=])
# The Ravelstone model sits above the board and the packets, and below every screen.
probe(board_ravelstone game/board/tProbe.cpp "game/board/ may not include this .j8_board does not link j8_ravelstone"
  [=[#include "game/ravelstone/tRVGame.h"]=])
probe(ravelstone_play game/ravelstone/tProbe.cpp "game/ravelstone/ may not include this .j8_ravelstone does not link j8_play"
  [=[#include "game/play/tPlayTile.h"]=])
probe(ravelstone_packets game/ravelstone/tProbe.cpp clean
  [=[#include "game/net/tRVPackets.h"]=])
# The modes sit on the play screen: the play screen reaches them only through its hooks.
probe(play_modes game/play/tProbe.cpp "game/play/ may not include this .j8_play does not link j8_modes"
  [=[#include "game/modes/tArcadeStatus.h"]=])
probe(modes_play game/modes/tProbe.cpp clean
  [=[#include "game/play/tPlayManager.h"]=])
probe(unowned_folder game/board/tProbe.cpp "game/nowhere/ belongs to no library of the build"
  [=[#include "game/nowhere/tKinds.h"]=])
probe(platform_backend game/app/tProbe.cpp "platform/ is seen through its interface headers"
  [=[#include "platform/posix/tPosixFileSystem.h"]=])
probe(castc_linked_gfx tools/castc/tProbe.cpp "tools/castc/ may not include"
  [=[#include "engine/gfx/tEngineImage.h"]=] "j8_castc_lib=j8_gfx")
probe(scriptasm_opcodes tools/scriptasm/tProbe.cpp clean
  [=[#include "engine/script/tOpcodes.h"]=])
probe(library_fixture engine/gfx/tProbe.cpp "a test fixture outside test code"
  [=[#include "engine/gfx/tests/tFixture.h"]=])
probe(foreign_fixture engine/gfx/tests/tProbe_test.cpp "another folder's test fixture"
  [=[#include "engine/foundation/tests/tFixture.h"]=])
probe(system_header engine/foundation/tProbe.cpp "system header outside platform/"
  [=[#include <SDL2/SDL.h>]=])

# Calls around platform/.
probe(getenv engine/foundation/tProbe.cpp "the environment read around"
  [=[const char* gHome() { return std::getenv("HOME"); }]=])
probe(thread engine/foundation/tProbe.cpp "a thread started around"
  [=[void gRun() { std::thread worker([] {}); worker.join(); }]=])
probe(sleep_for engine/foundation/tProbe.cpp "a sleep"
  [=[void gWait() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }]=])
probe(usleep game/app/tProbe.cpp "a sleep"
  [=[void gWait() { usleep(5000); }]=])
probe(test_sleep engine/gfx/tests/tProbe_test.cpp "a sleep"
  [=[TEST(Probe, Waits) { nanosleep(&gTime, nullptr); }]=])
probe(stdout engine/foundation/tProbe.cpp "a standard stream used around"
  [=[void gSay() { std::fputs("warning\n", stdout); }]=])
probe(stderr engine/foundation/tProbe.cpp "a standard stream used around"
  [=[void gSay(const char* text) { fprintf(stderr, "%s", text); }]=])
probe(printf engine/cast/tProbe.cpp "a standard stream used around"
  [=[void gSay(int value) { printf("%d\n", value); }]=])
probe(malloc engine/gfx/tProbe.cpp "the heap used around"
  [=[void* gBlock(size_t size) { return std::malloc(size); }]=])
probe(free engine/gfx/tProbe.cpp "the heap used around"
  [=[void gDrop(void* block) { free(block); }]=])
probe(fopen engine/foundation/tProbe.cpp "a file opened around"
  [=[FILE* gOpen() { return std::fopen("j8.log", "a"); }]=])
probe(throw_text engine/ui/tProbe.cpp "a bare text thrown"
  [=[void gRefuse() { throw "Hey!"; }]=])
probe(catch_text game/app/tProbe.cpp "a bare text thrown or caught"
  [=[void gRun() { try { gStep(); } catch (const char* text) { gShow(text); } }]=])
probe(rand game/board/tProbe.cpp "the C library's generator"
  [=[int gRoll() { return rand() % 6; }]=])
probe(event_word game/play/tProbe.cpp "an event record's word used around its view"
  [=[int32_t gKind(const tEvtRecord& event) { return int32_t(event.fWord[1]); }]=])
probe(event_word_views engine/foundation/tEvtViews.h clean
  [=[inline intptr_t gKind(const tEvtRecord& record) { return record.fWord[1]; }]=])

# What must pass: names in comments and strings, look-alike calls, platform code, test code.
probe(clean_code engine/foundation/tProbe.cpp clean [=[
#include "engine/foundation/tString.h"
#include "platform/tEnvironment.h"
// getenv("HOME") and std::thread are named in a comment only
void gFormat(char* out, size_t n) { std::snprintf(out, n, "stdout printf(%d)", 1); }
void gDrop(tSystemMemory& memory, void* block) { memory.mFree(block); gFreeCLibraryBlock(block); }
void gClear(tItem* item) { item->free(); item->mFreeData(); }
int gSeed(tRandom& random) { return random.mRand(); }]=])
probe(clean_platform platform/posix/tProbe.cpp clean [=[
#include <unistd.h>
#include "platform/tEnvironment.h"
const char* gHome() { return std::getenv("HOME"); }]=])
probe(clean_test engine/foundation/tests/tProbe_test.cpp clean [=[
#include <thread>
#include "engine/shell/tMainStage.h"
#include "platform/sdl/tSdlAudioDevice.h"
#include "testsupport/tFileSystemFixture.h"
TEST(Probe, Races) { setenv("J8_HOME", "/tmp", 1); std::thread worker([] {}); worker.join(); }]=])

# A library's source compiled without the forced include is caught; a test's is not.
set(root ${WORK}/unforced)
file(REMOVE_RECURSE ${root})
file(WRITE ${root}/engine/gfx/tProbe.cpp "int gProbe() { return 1; }\n")
file(WRITE ${root}/engine/gfx/tests/tProbe_test.cpp "int gTest() { return 1; }\n")
file(WRITE ${WORK}/unforced.json "[
{
  \"directory\": \"${WORK}\",
  \"command\": \"c++ -include ${root}/engine/foundation/tForbiddenCalls.h -c ${root}/engine/gfx/tests/tProbe_test.cpp\",
  \"file\": \"${root}/engine/gfx/tests/tProbe_test.cpp\"
},
{
  \"directory\": \"${WORK}\",
  \"command\": \"c++ -c ${root}/engine/gfx/tProbe.cpp\",
  \"file\": \"${root}/engine/gfx/tProbe.cpp\"
}
]
")
run_probe(unforced "engine/gfx/tProbe.cpp: compiles without the forced include"
  ${CMAKE_COMMAND} -DROOT=${root} -DGRAPH=${GRAPH} -DCOMMANDS=${WORK}/unforced.json -P ${CHECK})
if(said MATCHES "tProbe_test")
  string(APPEND failures "unforced: a test's source was refused: ${said}\n")
endif()

# The forced include: each call fails to compile, naming its replacement; the standard headers
# included after it compile.
function(poison name expect code)
  set(source ${WORK}/poison_${name}.cpp)
  file(WRITE ${source} "#include <cstdio>\n#include <cstdlib>\n#include <ctime>\n${code}\n")
  set(reason clean)
  if(NOT expect STREQUAL "clean")
    set(reason "deprecated: ${expect}")
  endif()
  run_probe(poison_${name} "${reason}"
    ${CXX} -std=c++20 -O2 -Wall -Wextra -fsyntax-only -include ${FORBIDDEN} ${source})
  set(count ${count} PARENT_SCOPE)
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

if(CXX AND FORBIDDEN)
  poison(getenv "use the readers of platform/tEnvironment.h"
    [=[const char* gHome() { return std::getenv("HOME"); }]=])
  poison(setenv "use the readers of platform/tEnvironment.h"
    [=[void gSet() { setenv("J8_HOME", "/tmp", 1); }]=])
  poison(fopen "use the engine's file system"
    [=[FILE* gOpen() { return std::fopen("j8.log", "a"); }]=])
  poison(printf "use gDebugPrintf"
    [=[void gSay(int value) { std::printf("%d", value); }]=])
  poison(puts "use gDebugPrintf"
    [=[void gSay() { puts("hello"); }]=])
  poison(stdout "use gDebugPrintf"
    [=[void gFlush() { std::fflush(stdout); }]=])
  poison(stderr "use gDebugPrintf"
    [=[FILE* gErrors() { return stderr; }]=])
  poison(malloc "use new, a container or gSystemMemory"
    [=[void* gBlock() { return std::malloc(16); }]=])
  poison(free "use new, a container or gSystemMemory"
    [=[void gDrop(void* block) { free(block); }]=])
  poison(exit "use J8_ASSERT or throw tDataError"
    [=[void gQuit() { std::exit(1); }]=])
  poison(abort "use J8_ASSERT or throw tDataError"
    [=[void gQuit() { abort(); }]=])
  poison(time "use gSystemClock"
    [=[long gNow() { return long(std::time(nullptr)); }]=])
  poison(clock "use gSystemClock"
    [=[long gTicks() { return long(clock()); }]=])
  poison(system "use gShellOpen"
    [=[int gRun() { return std::system("true"); }]=])
  poison(rand "use the game's own generators"
    [=[int gRoll() { return std::rand() % 6; }]=])
  poison(clean clean [=[
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <ext/malloc_allocator.h>
#include <jpeglib.h>
int gSize(char* out, size_t n) {
  std::vector<std::string> names{"a"};
  std::regex pattern("a+");
  std::ostringstream text;
  text << 1.5;
  std::vector<int, __gnu_cxx::malloc_allocator<int>> heap(4);
  std::pmr::vector<int> pool(3);
  return std::snprintf(out, n, "%d", int(names.size() + heap.size() + pool.size()));
}]=])
endif()

if(failures)
  message(FATAL_ERROR "The layering check let leaks through or refused clean code:\n${failures}")
endif()
if(NOT CXX OR NOT FORBIDDEN)
  message(FATAL_ERROR "layering probes: no compiler or forced include given for the raw-call probes")
endif()
message(STATUS "layering probes: ${count} probes behave")
