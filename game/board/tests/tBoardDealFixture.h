// A board with the real deal on a built-in layout, with the guaranteed-winnable option on, and a
// check that plays the recorded build pairs in reverse, as a player would take them off.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/tRandom.h"
#include "game/board/tBuildPlayback.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tPairlockBase.h"
#include "tBoardTestSupport.h"

class tPrefStage : public tBoardStage {
 public:
  int32_t mGetPref(const char* key, int32_t fallback) override {
    const std::string name = key;
    if (name == "GuaranteedWinnable") return fWinnable;
    if (name == "Power Tiles") return fPowerTiles;
    return fallback;
  }
  int32_t fWinnable = 1;
  int32_t fPowerTiles = 1;
};

class tDealTest : public testing::Test {
 public:
  enum eLayout { kDefault, kRace };

 protected:
  void SetUp() override {
    fScreen.fBoard = &fBoard;
    fScreen.fWinnable = true;
    fBoard.mAttachStage(&fStage);
  }
  void TearDown() override { fBoard.mAttachStage(nullptr); }

  void mUseLayout(eLayout which) {
    tTileLayout& layout = fBoard.mGetLayout();
    layout.mClear();
    if (which == kDefault) {
      gBuildDefaultLayout(layout);
    } else {
      gBuildCorvaneLayout(layout);
    }
    layout.mRenumberPositions();
    layout.mLinkNeighbours();
  }

  // Takes pairs off the back of the build list while both tiles match and are free under the
  // wind, turning the wind as the game does; answers the number of pairs taken. At most `limit`.
  int32_t mPlayBuildPairs(int32_t limit = 1 << 30) { return gPlayBuildPairs(fBoard, limit); }

  int32_t mLiveTiles() {
    int32_t live = 0;
    for (int32_t i = 0; i < fBoard.mGetLayout().mNumPositions(); ++i)
      if (fBoard.mGetLayout().mPositionAt(i)->fRemoved == 0) ++live;
    return live;
  }

  tPairlockBase fBoard;
  tFakePlayScreen fScreen;
  tScopedPlayScreen fInstalled{fBoard, &fScreen};
  tPrefStage fStage;
};
