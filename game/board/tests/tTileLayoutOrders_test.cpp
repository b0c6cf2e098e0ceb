// The searches' fast paths against their plain definitions: the random orders (drawing one number
// at a time from the generator), the build, strict build and take tests (walking the neighbour
// lists), the free tests on masks (tTilePos::mIsFree and mIsOpenForShuffle), and the shuffle's
// pairing of faces. Layouts whose places fit the packed words and ones that do not, and ones with
// more side neighbours than the side links hold.
#include "game/board/tTileLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <tuple>
#include <vector>

#include "engine/foundation/tRandom.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTileObj.h"

namespace {

uint32_t gNext() { return static_cast<uint32_t>(gRandomNext()); }

std::vector<int32_t> gPlainBuildOrder(const tTileLayout& layout, std::vector<int32_t> o) {
  const auto m = static_cast<int32_t>(o.size());
  const int32_t wide = m * 3 / 4;
  auto z = [&](int32_t entry) { return layout.mPositionAt(entry)->z; };
  auto draw = [&](int32_t layer) {
    auto r = static_cast<int32_t>(gNext() % static_cast<uint32_t>(m));
    if (layer >= 2 && wide > 0)
      for (int32_t extra = 0; extra < layer / 2; ++extra)
        r = std::max(r, static_cast<int32_t>(gNext() % static_cast<uint32_t>(wide)));
    return r;
  };
  for (int32_t k = 0; k < m; ++k) std::swap(o[k], o[draw(z(o[k]))]);
  for (int32_t k = 1; k < m; ++k) {
    const tTilePos& a = *layout.mPositionAt(o[k - 1]);
    const tTilePos& b = *layout.mPositionAt(o[k]);
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 4) std::swap(o[k], o[draw(b.z)]);
  }
  return o;
}

std::vector<int32_t> gPlainRevGravOrder(const tTileLayout& layout, std::vector<int32_t> o) {
  const auto m = static_cast<uint32_t>(o.size());
  for (size_t k = 0; k < o.size(); ++k) {
    auto r = gNext() % m;
    for (int32_t extra = 0; extra < layout.mPositionAt(o[k])->z; ++extra) r = std::min(r, gNext() % m);
    std::swap(o[k], o[r]);
  }
  return o;
}

enum eLayout { kDefault, kTall, kUnpacked, kCrowded, kTowers };

void gBuild(tTileLayout& layout, eLayout which, std::mt19937& random) {
  layout.mClear();
  switch (which) {
    case kDefault: gBuildDefaultLayout(layout); break;
    case kTall:  // high layers: the reverse-gravity order draws past its tables
      for (int32_t i = 0; i < 60; ++i)
        layout.mAddPosition(static_cast<int32_t>(random() % 30), static_cast<int32_t>(random() % 16),
                            8 + static_cast<int32_t>(random() % 5), false);
      break;
    case kUnpacked:  // a layer past what the packed words take
      gBuildDefaultLayout(layout);
      layout.mPositionAt(5)->z = 20;
      break;
    case kTowers:  // two stacks of high places, close to each other: the close pairs take many extra draws
      for (int32_t z = 6; z <= 12; ++z)
        for (int32_t x : {0, 2}) layout.mAddPosition(x, 0, z, false);
      break;
    case kCrowded:  // a row with three neighbours on one side, past what the side links hold
      for (auto [x, y] :
           std::vector<std::pair<int32_t, int32_t>>{{4, 1}, {2, 0}, {2, 1}, {2, 2}, {0, 1}, {6, 1}, {8, 0}, {8, 2}})
        layout.mAddPosition(x, y, 0, false);
      layout.mAddPosition(4, 1, 1, false);
      layout.mAddPosition(2, 1, 1, false);
      break;
  }
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
}

enum eOrder { kBuildOrder, kRevGravOrder };

// The layout's order of the entries from the generator's state now equals the definition's, and
// leaves the generator where the definition does.
void gExpectTheDefinedOrder(tTileLayout& layout, const std::vector<int32_t>& entries, eOrder kind, bool everyPosition) {
  const uint32_t before = gRandomSeed;
  const std::vector<int32_t> expected =
      kind == kBuildOrder ? gPlainBuildOrder(layout, entries) : gPlainRevGravOrder(layout, entries);
  const uint32_t after = gRandomSeed;
  std::vector<uint8_t> order(entries.begin(), entries.end()), from = order;
  const auto m = static_cast<int32_t>(entries.size());
  gRandomSeed = before;
  if (kind == kBuildOrder) {
    layout.mBuildOrder(order.data(), m, everyPosition);
  } else {
    layout.mRevGravOrder(order.data(), from.data(), m);
  }
  ASSERT_EQ(std::vector<int32_t>(order.begin(), order.end()), expected)
      << (kind == kBuildOrder ? "build order" : "reverse-gravity order");
  ASSERT_EQ(gRandomSeed, after);
}

TEST(LayoutOrdersTest, OrdersEqualTheirDefinition) {
  std::mt19937 random(17);
  // The crowded layout has no place high enough for extra draws; the vector loops both ways.
  for (auto [which, vectors] : std::vector<std::pair<eLayout, bool>>{{kDefault, true},
                                                                     {kDefault, false},
                                                                     {kTall, true},
                                                                     {kTall, false},
                                                                     {kUnpacked, true},
                                                                     {kCrowded, true},
                                                                     {kTowers, true}}) {
    tTileLayout layout;
    gBuild(layout, which, random);
    layout.fVectorSearches = vectors;
    const int32_t n = layout.mNumPositions();
    for (int32_t round = 0; round < 40; ++round) {
      // Every position, and subsets in any order down to one entry.
      std::vector<int32_t> entries(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) entries[static_cast<size_t>(i)] = i;
      std::shuffle(entries.begin(), entries.end(), random);
      const int32_t m = round < 10 ? n : 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(n));
      entries.resize(static_cast<size_t>(m));
      if (round < 5) std::sort(entries.begin(), entries.end());
      const auto seed = static_cast<uint32_t>(random());
      for (eOrder kind : {kBuildOrder, kRevGravOrder}) {
        gRandomSeed = seed;
        SCOPED_TRACE(testing::Message() << "layout " << which << (vectors ? "" : " (portable)") << ", round " << round);
        gExpectTheDefinedOrder(layout, entries, kind, round < 5 && m == n);
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

// Orders one after another from where the last left the generator, as a shuffle draws them: the
// draw window carries over from one to the next and moves on when it runs out.
TEST(LayoutOrdersTest, OrdersInARowEqualTheirDefinition) {
  std::mt19937 random(23);
  for (eLayout which : {kDefault, kTall}) {
    tTileLayout layout;
    gBuild(layout, which, random);
    const int32_t n = layout.mNumPositions();
    std::vector<int32_t> entries(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) entries[static_cast<size_t>(i)] = i;
    gRandomSeed = 99;
    for (int32_t round = 0; round < 60; ++round) {
      SCOPED_TRACE(testing::Message() << "layout " << which << ", round " << round);
      gExpectTheDefinedOrder(layout, entries, round % 5 == 4 ? kBuildOrder : kRevGravOrder, false);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

// The reverse-gravity and winnable-pair searches' candidate orders: the same on a layout whose
// places fit the packed words as on the same layout raised past them (its own sorts by the places'
// numbers), for both orders (fixed reverse gravity, and the winnable pair with the option off) and
// every wind.
TEST(LayoutOrdersTest, CandidateOrdersEqualOnRaisedLayout) {
  std::mt19937 random(41);
  tTileLayout packed, raised;
  gBuildDefaultLayout(packed);
  gBuildDefaultLayout(raised);
  for (int32_t i = 0; i < raised.mNumPositions(); ++i) raised.mPositionAt(i)->z += 13;
  for (tTileLayout* layout : {&packed, &raised}) {
    layout->mRenumberPositions();
    layout->mLinkNeighbours();
  }
  const int32_t n = packed.mNumPositions();
  std::vector<tTileObj> tiles[2] = {std::vector<tTileObj>(static_cast<size_t>(n)),
                                    std::vector<tTileObj>(static_cast<size_t>(n))};
  for (int32_t round = 0; round < 40; ++round) {
    const uint32_t blanks = 2 + random() % 8;
    std::vector<std::pair<uint8_t, int32_t>> state(static_cast<size_t>(n));  // removed, face
    for (auto& [removed, face] : state) {
      removed = random() % 4 == 0 ? 1 : 0;
      face = random() % 10 < blanks ? tTileObj::kNoFace : static_cast<int32_t>(random() % 144);
    }
    state[0] = state[1] = {0, tTileObj::kNoFace};  // two blank tiles in play at least
    tTileLayout* layouts[2] = {&packed, &raised};
    for (size_t l = 0; l < 2; ++l) {
      layouts[l]->mUnlinkTiles();
      for (int32_t i = 0; i < n; ++i) {
        tTilePos* position = layouts[l]->mPositionAt(i);
        position->fRemoved = state[static_cast<size_t>(i)].first;
        tiles[l][static_cast<size_t>(i)].fTileface = state[static_cast<size_t>(i)].second;
        tiles[l][static_cast<size_t>(i)].mSetTilePos(position);
      }
    }
    for (int32_t wind = 0; wind < 3; ++wind) {
      size_t found[2][4] = {};
      for (size_t l = 0; l < 2; ++l) {
        tPositionPair pair;
        const bool revGrav = layouts[l]->mRevGravChoosePair(pair, wind, false);
        found[l][0] = revGrav ? layouts[l]->mIndexOf(pair.fFirst) : 999;
        found[l][1] = revGrav ? layouts[l]->mIndexOf(pair.fSecond) : 999;
        ASSERT_TRUE(layouts[l]->mShuffleWinnablePair(pair, wind)) << "round " << round;
        found[l][2] = layouts[l]->mIndexOf(pair.fFirst);
        found[l][3] = layouts[l]->mIndexOf(pair.fSecond);
      }
      for (size_t k = 0; k < 4; ++k) ASSERT_EQ(found[0][k], found[1][k]) << "round " << round << ", wind " << wind;
    }
  }
  packed.mUnlinkTiles();
  raised.mUnlinkTiles();
}

// The build and take rules walked along the neighbour lists.
struct tPlainRules {
  const tTileLayout& fLayout;
  bool mMarked(const tTilePos* p) const { return p->fSearchMark == 1; }
  bool mTaken(const tTilePos* p) const { return fLayout.mIsOccupied(*p); }
  bool mChainClear(const tTilePos* p, tNeighbourList tTilePos::*side) const {
    for (const tTilePos* next : (p->*side).fEntries)
      if ((mMarked(next) && mTaken(next)) || !mChainClear(next, side)) return false;
    return true;
  }
  bool mChainTaken(const tTilePos* p, tNeighbourList tTilePos::*side) const {
    for (const tTilePos* next : (p->*side).fEntries)
      if ((mMarked(next) && !mTaken(next)) || !mChainTaken(next, side)) return false;
    return true;
  }
  bool mBase(const tTilePos* p) const {
    if (!mMarked(p) || mTaken(p)) return false;
    for (const tTilePos* below : p->fSupporting.fEntries)
      if (mMarked(below) && !mTaken(below)) return false;
    for (const tTilePos* above : p->fCovering.fEntries)
      if (mMarked(above) && mTaken(above)) return false;
    return true;
  }
  static std::vector<tNeighbourList tTilePos::*> mSides(int32_t wind) {
    if (wind == 0) return {&tTilePos::fLeft, &tTilePos::fRight};
    if (wind == 1) return {&tTilePos::fUpper, &tTilePos::fLower};
    if (wind == 2) return {&tTilePos::fLeft, &tTilePos::fRight, &tTilePos::fUpper, &tTilePos::fLower};
    return {};
  }
  bool mStrict(const tTilePos* p, int32_t wind) const {
    if (!mBase(p)) return false;
    if (mSides(wind).empty()) return true;
    bool someSide = false;
    for (auto side : mSides(wind)) someSide = someSide || mChainClear(p, side);
    if (!someSide) return false;
    for (auto side : mSides(2))
      for (const tTilePos* next : (p->*side).fEntries)
        if (mMarked(next) && !mTaken(next) && !mChainClear(next, side)) return false;
    return true;
  }
  bool mBuild(const tTilePos* p, int32_t wind) const {
    if (wind != 0 && wind != 1) return mStrict(p, wind);
    if (!mBase(p)) return false;
    bool sideWithoutTaken = false;
    for (auto side : mSides(wind)) {
      bool taken = false;
      for (const tTilePos* next : (p->*side).fEntries) {
        if (!mMarked(next)) continue;
        if (mTaken(next)) {
          taken = true;
        } else if (!mChainClear(next, side)) {
          return false;
        }
      }
      sideWithoutTaken = sideWithoutTaken || !taken;
    }
    return sideWithoutTaken;
  }
  bool mTake(const tTilePos* p, int32_t wind) const {
    if (!mMarked(p) || mTaken(p)) return false;
    for (const tTilePos* below : p->fSupporting.fEntries)
      if (mMarked(below) && mTaken(below)) return false;
    for (const tTilePos* above : p->fCovering.fEntries)
      if (mMarked(above) && !mTaken(above)) return false;
    for (auto side : mSides(wind))
      if (mChainTaken(p, side)) return true;
    return false;
  }
};

TEST(LayoutOrdersTest, BuildTakeAndFreeTestsEqualTheirDefinition) {
  std::mt19937 random(23);
  for (eLayout which : {kDefault, kTall, kCrowded}) {
    tTileLayout layout;
    gBuild(layout, which, random);
    const int32_t n = layout.mNumPositions();
    std::vector<tTileObj> tiles(static_cast<size_t>(n));
    const tPlainRules rules{layout};
    for (int32_t round = 0; round < 60; ++round) {
      const uint32_t density = 1 + random() % 9;
      layout.mUnlinkTiles();
      tTileLayout::tPositionMask live{}, faced{};
      for (int32_t i = 0; i < n; ++i) {
        tTilePos* position = layout.mPositionAt(i);
        tTileObj& tile = tiles[static_cast<size_t>(i)];
        tile.fState = random() % 8 == 0 ? 14 : 0;
        tile.fTileface = random() % 3 == 0 ? tTileObj::kNoFace : static_cast<int32_t>(random() % 144);
        position->fRemoved = random() % 6 == 0 ? 1 : 0;
        position->fSearchMark = random() % 10 < 8 ? 1 : 0;
        if (random() % 10 < density) tile.mSetTilePos(position);
        tTileLayout::mSet(live, static_cast<size_t>(i), position->mHoldsLiveTile());
        // Every position in play holds a tile for the open test; a faced tile in play counts.
        tTileLayout::mSet(
            faced, static_cast<size_t>(i),
            position->fRemoved == 0 && position->fTileObj != nullptr && tile.fTileface != tTileObj::kNoFace);
      }
      layout.mResetSearchState();
      for (int32_t wind = 0; wind < 4; ++wind) {
        tTileLayout::tPositionMask free, portable;
        layout.mFreePositions(wind, free);
        layout.mFreePositions(wind, portable, false);
        ASSERT_EQ(free, portable) << "layout " << which << ", round " << round << ", wind " << wind;
        for (int32_t i = 0; i < n; ++i) {
          const tTilePos* p = layout.mPositionAt(i);
          const auto at = static_cast<size_t>(i);
          const std::string where = "layout " + std::to_string(which) + ", round " + std::to_string(round) + ", wind " +
                                    std::to_string(wind) + ", position " + std::to_string(i);
          ASSERT_EQ(tTileLayout::mHas(free, at), p->mIsFree(wind)) << where;
          ASSERT_EQ(layout.mIsFreeIn(at, wind, live), p->mIsFree(wind)) << where;
          bool openEverywhere = true;  // mIsOpenForShuffle wants a tile on every neighbour in play
          for (const tNeighbourList* list : {&p->fLeft, &p->fRight, &p->fUpper, &p->fLower, &p->fCovering})
            for (const tTilePos* next : list->fEntries)
              openEverywhere = openEverywhere && (next->fRemoved != 0 || next->fTileObj != nullptr);
          if (openEverywhere) {
            ASSERT_EQ(layout.mIsFreeIn(at, wind, faced), p->mIsOpenForShuffle(wind)) << where;
          }
          ASSERT_EQ(layout.mCanBuildAt(*p, wind), rules.mBuild(p, wind)) << where;
          ASSERT_EQ(layout.mCanBuildAtStrict(*p, wind), rules.mStrict(p, wind)) << where;
          ASSERT_EQ(layout.mCanTakeAt(*p, wind), rules.mTake(p, wind)) << where;
        }
      }
    }
    layout.mUnlinkTiles();
  }
}

std::vector<tPairlockBase::tFacePair> gPlainPairs(std::vector<int32_t> faces) {
  std::vector<tPairlockBase::tFacePair> pairs;
  while (faces.size() >= 2) {
    size_t partner = 1;
    while (partner < faces.size() && faces[partner] / 4 != faces[0] / 4) ++partner;
    if (partner == faces.size()) break;
    pairs.push_back({faces[0], faces[partner]});
    faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(partner));
    faces.erase(faces.begin());
  }
  return pairs;
}

TEST(ShufflePairingTest, PairsEqualTakingThemOffTheFront) {
  std::mt19937 random(31);
  for (int32_t round = 0; round < 300; ++round) {
    std::vector<int32_t> faces;
    const auto count = static_cast<int32_t>(random() % 150);
    // Mostly whole kinds in any order; now and then an odd one out, a power face, or a face
    // outside every kind.
    for (int32_t i = 0; i < count; ++i)
      faces.push_back(static_cast<int32_t>(random() % 36) * 4 + static_cast<int32_t>(random() % 4));
    if (round % 3 == 0) {
      std::sort(faces.begin(), faces.end());
      std::vector<int32_t> even;
      for (size_t i = 0; i + 1 < faces.size(); i += 2)
        if (faces[i] / 4 == faces[i + 1] / 4) even.insert(even.end(), {faces[i], faces[i + 1]});
      faces = even;
      std::shuffle(faces.begin(), faces.end(), random);
    }
    if (round % 5 == 1 && !faces.empty()) faces[random() % faces.size()] = 144 + static_cast<int32_t>(random() % 8);
    if (round % 7 == 2 && !faces.empty()) faces[random() % faces.size()] = round % 2 == 0 ? -3 : 1000;
    const std::vector<tPairlockBase::tFacePair> expected = gPlainPairs(faces);
    const std::vector<tPairlockBase::tFacePair> pairs = tPairlockBase::mPairFaces(faces);
    ASSERT_EQ(pairs.size(), expected.size()) << "round " << round;
    for (size_t i = 0; i < pairs.size(); ++i) {
      ASSERT_EQ(pairs[i].fFirst, expected[i].fFirst) << "round " << round << ", pair " << i;
      ASSERT_EQ(pairs[i].fSecond, expected[i].fSecond) << "round " << round << ", pair " << i;
    }
  }
}

}  // namespace
