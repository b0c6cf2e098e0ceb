// Golden replay of the deal, the shuffle and the hints: for every built-in layout, with and
// without windstorm, a run of seeds is dealt, hinted, shuffled full, played part way and
// shuffled again, and one hash per seed of everything the run produced (the arrangement, the
// build list, the move list, the generator's state, the wind) is compared with the checked-in
// file. A deal must stay reproducible from its seed, so these never change with the code.
//
// J8_BOARD_GOLDEN_WRITE=1 rewrites the file from the code as it stands. On a mismatch the hashes
// the code gave are left in "board_golden.actual.txt" in the working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tBoardDealFixture.h"

#ifndef J8_BOARD_GOLDEN_SEEDS
#define J8_BOARD_GOLDEN_SEEDS 1000
#endif

namespace {

constexpr uint32_t kStoredSeeds = 1000;
constexpr uint32_t kSeeds = J8_BOARD_GOLDEN_SEEDS;
const char* const kLayoutNames[] = {"default", "corvane", "bonus1", "bonus2"};

class tHash {
 public:
  void mAdd(uint64_t value) {
    for (int32_t byte = 0; byte < 8; ++byte) {
      fValue ^= (value >> (8 * byte)) & 0xFF;
      fValue *= 0x100000001B3ull;
    }
  }
  uint32_t mValue() const { return static_cast<uint32_t>(fValue ^ (fValue >> 32)); }

 private:
  uint64_t fValue = 0xCBF29CE484222325ull;
};

class tGoldenTest : public tDealTest {
 protected:
  void mBuildLayout(int32_t which) {
    tTileLayout& layout = fBoard.mGetLayout();
    layout.mClear();
    switch (which) {
      case 0: gBuildDefaultLayout(layout); break;
      case 1: gBuildCorvaneLayout(layout); break;
      case 2: gBuildBonusRound1Layout(layout); break;
      default: gBuildBonusRound2Layout(layout); break;
    }
    layout.mRenumberPositions();
    layout.mLinkNeighbours();
  }

  static int32_t mNumber(const tTilePos* position) { return position != nullptr ? position->fIndex : -1; }

  void mAddBoard(tHash& hash) {
    const tTileLayout& layout = fBoard.mGetLayout();
    hash.mAdd(static_cast<uint64_t>(layout.mNumPositions()));
    for (int32_t i = 0; i < layout.mNumPositions(); ++i) {
      const tTilePos* position = layout.mPositionAt(i);
      const tTileObj* tile = position->fTileObj;
      hash.mAdd(static_cast<uint64_t>(tile != nullptr ? tile->fTileface : -1));
      hash.mAdd(static_cast<uint64_t>(tile != nullptr ? tile->fTileIndex : -1));
      hash.mAdd(position->fRemoved);
    }
    hash.mAdd(fBoard.mBuildList().size());
    for (const tPositionPair& pair : fBoard.mBuildList()) {
      hash.mAdd(static_cast<uint64_t>(mNumber(pair.fFirst)));
      hash.mAdd(static_cast<uint64_t>(mNumber(pair.fSecond)));
    }
    hash.mAdd(gRandomSeed);
    hash.mAdd(static_cast<uint64_t>(fBoard.mGetWind()));
  }

  void mAddHints(tHash& hash) {
    hash.mAdd(static_cast<uint64_t>(fBoard.mUpdateMoveList()));
    for (const tPositionPair& pair : fBoard.mMoveList()) {
      hash.mAdd(static_cast<uint64_t>(mNumber(pair.fFirst)));
      hash.mAdd(static_cast<uint64_t>(mNumber(pair.fSecond)));
    }
  }

  void mRemovePairs(int32_t count) {
    for (int32_t k = 0; k < count && fBoard.mRemoveNextBuildPair(); ++k) fBoard.mFinishRemovals();
  }

  uint32_t mRun(int32_t layout, uint8_t windstorm, uint32_t seed) {
    tHash hash;
    gRandomSeed = seed;
    fBoard.mSetModeFlag(windstorm);
    fBoard.mSetWind(windstorm != 0 ? static_cast<int32_t>(seed % 3) : 0);
    fBoard.mNewGame();
    mAddBoard(hash);
    mAddHints(hash);
    const int32_t pairs = fBoard.mGetLayout().mNumPositions() / 2;
    fBoard.mShuffle();  // the full board
    mAddBoard(hash);
    mAddHints(hash);
    mRemovePairs(pairs * 5 / 18);  // 104 of 144 tiles left
    mAddHints(hash);
    fBoard.mShuffle();
    mAddBoard(hash);
    mAddHints(hash);
    mRemovePairs(pairs / 2 - pairs * 5 / 18);  // half the tiles left
    fBoard.mShuffle();
    mAddBoard(hash);
    mAddHints(hash);
    hash.mAdd(static_cast<uint64_t>(layout));
    return hash.mValue();
  }

  static std::string mDataFile() { return std::string(J8_TEST_DATA_DIR) + "/board_golden.txt"; }
  // The run of the seeds from 1 compared with the file, or written to it.
  void mReplay(uint32_t seeds, bool write);
};

TEST_F(tGoldenTest, DealsShufflesAndHintsReplayTheirSeeds) {
  mReplay(kSeeds, std::getenv("J8_BOARD_GOLDEN_WRITE") != nullptr);
}

// The searches' portable loops, where this processor would take the vector ones, on the first
// hundred seeds.
TEST_F(tGoldenTest, ThePortableSearchesReplayTheSameSeeds) {
  fBoard.mGetLayout().fVectorSearches = false;
  mReplay(std::min<uint32_t>(kSeeds, 100), false);
}

void tGoldenTest::mReplay(uint32_t replayed, bool write) {
  std::vector<std::string> expected;
  {
    std::ifstream in(mDataFile());
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') expected.push_back(line);
  }
  const uint32_t seeds = write ? kStoredSeeds : replayed;
  std::vector<std::string> actual;
  size_t mismatches = 0;
  std::string first;
  for (int32_t layout = 0; layout < 4; ++layout) {
    mBuildLayout(layout);
    for (uint8_t windstorm = 0; windstorm < 2; ++windstorm) {
      std::ostringstream line;
      line << kLayoutNames[layout] << (windstorm != 0 ? " windstorm" : " calm");
      for (uint32_t seed = 1; seed <= seeds; ++seed) {
        char hex[16];
        std::snprintf(hex, sizeof hex, " %08x", mRun(layout, windstorm, seed));
        line << hex;
      }
      actual.push_back(line.str());
      const size_t row = actual.size() - 1;
      if (write) continue;
      ASSERT_LT(row, expected.size()) << "no golden row for " << kLayoutNames[layout];
      // A row holds all the stored seeds; a shorter run compares its prefix.
      const std::string& want = expected[row];
      const std::string got = actual.back();
      if (want.compare(0, got.size(), got) != 0) {
        ++mismatches;
        if (first.empty()) {
          std::istringstream a(want), b(got);
          std::string wa, wb;
          for (int32_t field = -1; a >> wa && b >> wb; ++field)
            if (wa != wb && field >= 1) {
              first = got.substr(0, got.find(' ', got.find(' ') + 1)) + ", seed " + std::to_string(field);
              break;
            }
        }
      }
    }
  }
  fBoard.mSetModeFlag(0);
  if (write) {
    std::ofstream out(mDataFile());
    out << "# layout, wind mode, then one hash per seed from 1 (tBoardGolden_test.cpp)\n";
    for (const std::string& line : actual) out << line << "\n";
    GTEST_SKIP() << "golden file written: " << mDataFile();
  }
  if (mismatches != 0) {
    std::ofstream out("board_golden.actual.txt");
    for (const std::string& line : actual) out << line << "\n";
  }
  EXPECT_EQ(mismatches, 0u) << "first difference: " << first << "; actual hashes in board_golden.actual.txt";
}

}  // namespace
