// The developer test deal: hands, replacement tiles and the first draws named in "uchtdeal.txt".
#include "engine/foundation/tStrMgrCore.h"
#include "mahjong/engine/tWall.h"

namespace {

// "uchtdeal.txt" through the engine's string tables, loaded on first use and kept for the run.
class tFileTestDeals : public tMJTestDeals {
 public:
  tFileTestDeals() : fTable(false) { fTable.mLoadTableFile("uchtdeal.txt", false); }
  int32_t mGetCount(const char* tag) override { return fTable.mGetCount(tag); }
  tString mGetText(const char* tag, int32_t i) override { return fTable.mGetNthText(tag, i); }

 private:
  tStrMgrCore fTable;
};

enum eSeat { kEast, kSouth, kWest, kNorth };

}  // namespace

void tWall::mBuildRiggedDeal() {
  static tFileTestDeals deals;
  mBuildRiggedDeal(deals);
}

void tWall::mBuildRiggedDeal(tMJTestDeals& deals) {
  mShuffle();
  const int32_t deal = deals.mNextDealNumber();
  // The lists in the order their tiles are taken out: east, west, south, north, dead, draw.
  struct tList {
    const char* fTag;
    int32_t fLimit;
    bool fKeepsPlaces;  // a hand keeps a place for a name that gives no tile
    std::vector<tMJLogicTile*> fTiles;
  } lists[] = {{"tEastTile", 14, true, {}},  {"tWestTile", 13, true, {}},  {"tSouthTile", 13, true, {}},
               {"tNorthTile", 13, true, {}}, {"tDeadTile", 14, false, {}}, {"tDrawTile", -1, false, {}}};
  for (tList& list : lists) {
    tString name(list.fTag);
    name.mAppendNumber(deal, 2);
    const char* tag = name.mGetCString();
    int32_t count = deals.mGetCount(tag);
    if (list.fLimit >= 0 && count > list.fLimit) count = list.fLimit;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t kind = mParseTileName(deals.mGetText(tag, i));
      tMJLogicTile* tile = kind != kMJNoKind ? mDrawKind(kind) : nullptr;
      if (tile != nullptr || list.fKeepsPlaces) list.fTiles.push_back(tile);
    }
  }
  const std::vector<tMJLogicTile*>* hands[4] = {&lists[0].fTiles, &lists[2].fTiles, &lists[1].fTiles, &lists[3].fTiles};
  std::vector<tMJLogicTile*> displaced;
  size_t position = 0;
  const auto place = [&](tMJLogicTile* tile) {
    if (tile != nullptr) {
      if (position < fLive.size()) {
        displaced.push_back(fLive[position]);
        fLive[position] = tile;
      } else {
        fLive.push_back(tile);
      }
    }
    ++position;
  };
  const auto handTile = [&](int32_t seat, size_t index) {
    const std::vector<tMJLogicTile*>& hand = *hands[seat];
    return index < hand.size() ? hand[index] : nullptr;
  };
  for (size_t round = 0; round < 3; ++round)
    for (int32_t seat = kEast; seat <= kNorth; ++seat)
      for (size_t k = 0; k < 4; ++k) place(handTile(seat, 4 * round + k));
  for (int32_t seat = kEast; seat <= kNorth; ++seat) place(handTile(seat, 12));
  if (hands[kEast]->size() == 14) place((*hands[kEast])[13]);
  for (tMJLogicTile* tile : lists[5].fTiles) place(tile);
  fLive.insert(fLive.end(), displaced.begin(), displaced.end());
  fLive.insert(fLive.end(), lists[4].fTiles.begin(), lists[4].fTiles.end());
  fKindCounts.mClear();
  for (tMJLogicTile* tile : fLive) fKindCounts.mAdd(tile->mGetKind(), 1);
  for (tMJLogicTile* tile : fAllTiles) tile->mReset();
}
