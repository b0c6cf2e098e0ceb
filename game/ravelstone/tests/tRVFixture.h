// The Ravelstone tests' bench: a play manager at one machine whose sent moves are looped back by
// hand, a screen that records the click results, and boards built from a spec through the
// arrangement, so every tile's face and place is chosen.
#pragma once

#include <array>
#include <vector>

#include "game/ravelstone/tRVManager.h"
#include "game/ravelstone/tRVTable.h"

class tRecordingNet : public tRVNetwork {
 public:
  bool mIsHost() override { return fHost; }
  bool mHasPlayerNames() override { return fNames; }
  double mGetNetTime() override { return fNetTime; }
  uint32_t mGetMaxLatency() override { return fLatency; }
  void mSend(const tRVCommand& command) override { fSent.push_back(command); }
  bool fHost = true;
  bool fNames = false;
  double fNetTime = 0;
  uint32_t fLatency = 0;
  std::vector<tRVCommand> fSent;
};

class tRecordingScreen : public tRVScreen {
 public:
  void mClickResult(int32_t kind, int32_t result) override { fResults.push_back(kind == 2 ? result : 100 + result); }
  std::vector<int32_t> fResults;  // tile click results, space click results + 100
};

// Faces of the built-in layout's places; every face not placed lies in the wall, ascending.
struct tRVBoardSpec {
  bool fPower = true;
  std::array<int32_t, 6> fSlayer = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::array<int32_t, 3> fMaster = {0xFF, 0xFF, 0xFF};
  std::vector<std::array<int32_t, 4>> fPlaced[3];  // Heart, Limb, board: x, y, layer, face
  std::vector<int32_t> fMatch;
  std::vector<uint8_t> mBytes(uint8_t bothHuman, uint8_t local, uint8_t slayer, uint8_t master) const;
  // Slayer hand 0 4 8 12 16 20, Master hand 24 28 32, Hearts 1 36, Limbs 40 44 48 52 56 60, board empty.
  static tRVBoardSpec mStandard();
};

class tRVBench {
 public:
  explicit tRVBench(int32_t ai = 3);
  tRVGame& mGame() { return fManager.mGetGame(); }
  void mLoad(const tRVBoardSpec& spec, uint8_t bothHuman = 0);
  // Loops every sent record back to the manager, with the host's passes, until nothing is sent.
  void mPump();
  void mClickFace(int32_t player, int32_t face);
  void mClickSpaceAt(int32_t player, int32_t x, int32_t y, int32_t z = 0);
  void mDone(int32_t player);
  int32_t mTileOfFace(int32_t face);
  int32_t mSpaceAt(int32_t x, int32_t y, int32_t z = 0);

  tRVManager fManager;
  tRecordingNet fNet;
  tRVTableStage fStage;
  tRecordingScreen fScreen;
  uint32_t fRandom = 1;
  std::vector<tRVCommand> fLog;  // every record the manager sent, in order
};
