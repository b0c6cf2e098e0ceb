// The screen of the mah-jongg table's picture and data tests and its benchmark: the engine's parts
// over the built data tree (the cast, the string tables and the fonts) and a headless main stage of
// the given width (640 or 960); with `fakeClock` the system clock moves only when the test says
// (the tick clock of the table's animations with it). The includer defines J8_DATA_OUT. Test code
// only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/foundation/tClock.h"
#include "engine/shell/tMainStage.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/tSystemClock.h"
#include "testsupport/tDataTreeParts.h"

class tMJScreen {
 public:
  explicit tMJScreen(int32_t width, bool fakeClock = false) : fFakeClock(fakeClock) {
    if (fFakeClock) {
      gSetSystemClock(&fClock);
      gResetTicksForTests();
    }
    fParts = std::make_unique<tDataTreeParts>(
        tDataTreeParts::tOptions{.fProgramFolder = J8_DATA_OUT, .fHomeStem = "j8mjtable", .fWidth = width});
    EXPECT_TRUE(fParts->mStageReady());
    EXPECT_TRUE(fParts->mCastLoaded());
    for (const char* table : {"J8/uj8.txt", "J8/utitle.txt", "Strings/ustrings.txt", "Strings/uscoring.txt"})
      EXPECT_TRUE(fParts->mLoadTable(table));
    EXPECT_TRUE(fParts->mLoadFonts());
  }
  ~tMJScreen() {
    fParts.reset();
    if (fFakeClock) {
      gSetSystemClock(nullptr);
      gResetTicksForTests();
    }
  }
  tMainStage& mStage() { return fParts->mStage(); }
  // The clock moves on (the sequences' frames fall due by it).
  void mAdvance(uint32_t milliseconds) { fClock.mAdvanceMilliseconds(milliseconds); }

 private:
  bool fFakeClock;
  tFakeSystemClock fClock;
  std::unique_ptr<tDataTreeParts> fParts;
};
