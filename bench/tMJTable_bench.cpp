// The mah-jongg table on screen: a full redisplay (every hand laid out again and the whole 960 by
// 720 stage drawn) and one frame a dozen discards into a Chinese hand of four computer players (the
// table's step, the display's blinks and the redraw of what changed), on the headless stage with the
// built art, strings and fonts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tRandom.h"
#include "game/net/tGameEvents.h"
#include "game/net/tNetGameStage.h"
#include "game/net/tPairlockNetworkObj.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJTableDisplay.h"
#include "testsupport/tMJTableScreen.h"

namespace {

class tBenchStage : public tMJStageHooks, public tNetGameStage {
 public:
  double mGetFrameTime() override { return fNow; }
  double mFrameTime() override { return fNow; }
  double fNow = 1000000;
};

// A Chinese table of four computer players on the loopback, drawn by its display.
struct tBenchTable {
  explicit tBenchTable(int32_t width) : fScreen(width) {
    gRandomSeed = 58;
    tPairlockStartupInfo info;
    for (int32_t seat = 0; seat < 4; ++seat) {
      info.mGetKind(seat) = 1;
      info.mGetFlag(seat) = 2;
      info.mGetName(seat) = tString(seat == 0 ? "Player" : "Computer");
    }
    fNet.mStartGame(3, info);
    for (int32_t i = 0; i < 4; ++i) mFrame(false);
    tMJTableServices services;
    services.fStage = &fStage;
    services.fNet = &fNet;
    services.fView = &fDisplay;
    services.fStageWidth = width;
    services.fComputerPlaysUser = true;
    fTable = gNewMJManager(kMJChinese, fNet.mGetLocalPlayer(), services);
    std::array<tString, 4> names;
    for (int32_t i = 0; i < 4; ++i) names[size_t(i)] = info.mGetName(i);
    fTable->mCreateGame(kMJChinese, names, {2, 2, 2, 2});
    fScreen.mStage().mAddChild(fTable.get());
    fTable->mSetBounds(0, 0, width, width * 3 / 4);
    fDisplay.mAttach(*fTable, width);
    fTable->mAddChild(&fDisplay);
    fTable->mNewHand();
    fDisplay.mBuildTable();
    fTable->mStartGame();
    tGame& game = *fTable->mGetGame();
    for (int32_t i = 0; i < 20000 && !(game.mGetState() == tGame::kPlayerTurn && game.fDiscardCount >= 12); ++i)
      mFrame(true);
  }
  ~tBenchTable() {
    fTable->mRemoveChild(&fDisplay, false);
    fScreen.mStage().mRemoveChild(fTable.get(), false);
    fTable.reset();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {}
  }
  // One frame of the stage's part: the network object, the table (and its display), the events.
  void mFrame(bool table) {
    fStage.fNow += 50000;
    fNet.mIdle();
    if (table) fTable->mIdle();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      fNet.mHandleEvent(event);
      if (table) fTable->mHandleEvent(event);
      if (tPacketEvent::mIs(event)) fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
  }

  tMJScreen fScreen;
  tBenchStage fStage;
  tPairlockNetworkObj fNet{fStage};
  tMJTableDisplay fDisplay;
  std::unique_ptr<tMJManager> fTable;
};

void gFullRedisplay(benchmark::State& state) {
  tBenchTable table(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    table.fTable->mDisplayAllHands();
    table.fDisplay.mInvalidateBounds();
    table.fScreen.mStage().mRunFrame();
  }
}
BENCHMARK(gFullRedisplay)->Arg(960)->Arg(640)->Unit(benchmark::kMillisecond);

// The slowest frame is reported beside the mean: most frames only wait for a computer player.
void gMidHandFrame(benchmark::State& state) {
  tBenchTable table(960);
  double slowest = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    table.mFrame(true);
    table.fScreen.mStage().mRunFrame();
    slowest =
        std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["slowest_ms"] = slowest;
}
BENCHMARK(gMidHandFrame)->Unit(benchmark::kMillisecond);

}  // namespace
