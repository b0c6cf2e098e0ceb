# Proves the layering check catches each kind of leak: every probe is a tree of one file, checked
# by the same script, which must fail with the expected reason (or pass, for the clean ones).
#   cmake -DCHECK=<CheckLayering.cmake> -DWORK=<scratch folder> -P CheckLayeringProbes.cmake
set(failures "")
set(count 0)

function(probe name path expect content)
  math(EXPR count "${count} + 1")
  set(count ${count} PARENT_SCOPE)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${path} "${content}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # The report is wrapped at spaces.
  string(REGEX REPLACE "[ \t\n]+" " " said "${out}${err}")
  if("${expect}" STREQUAL "clean")
    if(NOT rc EQUAL 0)
      string(APPEND failures "${name}: a clean file was refused: ${said}\n")
    endif()
  elseif(rc EQUAL 0)
    string(APPEND failures "${name}: the leak passed the check\n")
  elseif(NOT said MATCHES "${expect}")
    string(APPEND failures "${name}: refused, but not for \"${expect}\": ${said}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Includes against the table.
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

if(failures)
  message(FATAL_ERROR "The layering check let leaks through or refused clean code:\n${failures}")
endif()
message(STATUS "layering probes: ${count} probes behave")
