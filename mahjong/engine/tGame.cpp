/*
 * Builds a game for a rule set and keeps its basic records: players, wall, discard spots, selected
 * tile and score list. gMJNewGame picks the class, whose base constructor points the five service
 * pointers at shared default objects, so they are usable before anything is installed. The options
 * must be loaded before mCreatePlayersAndWall, because the size of the spot pool it fills can
 * depend on them. From then on discards draw from and return to that pool.
 */
#include "mahjong/engine/tGame.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tWall.h"

tGame* gMJGame = nullptr;

namespace {

// The hooks' own defaults are the answers of a program without the service.
template <class tHooks>
tHooks& gNone() {
  // One object per hook type, made on first use and shared by every game, so its address also
  // serves as the mark for "nothing installed".
  static tHooks none;
  return none;
}

}  // namespace

tMJStageHooks& gMJNoStage() { return gNone<tMJStageHooks>(); }
tMJNetworkHooks& gMJNoNetwork() { return gNone<tMJNetworkHooks>(); }
tMJComputerPlayers& gMJNoComputerPlayers() { return gNone<tMJComputerPlayers>(); }
tMJCardEngine& gMJNoCards() { return gNone<tMJCardEngine>(); }
tMJSpecialHandsMatcher& gMJNoSpecialHands() { return gNone<tMJSpecialHandsMatcher>(); }

// The comparison is strict: a p of 0 never succeeds, and 0.5 accepts draws 0 to 16383.
bool gRandomChance(double p, uint32_t& state) { return static_cast<double>(gRandomNext(state)) / 32767.0 < p; }

tGame::tGame(int32_t ruleSet)
    : fStage(&gMJNoStage()),
      fNetwork(&gMJNoNetwork()),
      fCards(&gMJNoCards()),
      fAI(&gMJNoComputerPlayers()),
      fSpecialMatcher(&gMJNoSpecialHands()),
      fRuleSet(ruleSet) {
  fSetList.reserve(50);
  fSeenCounts.mCompact();
  gMJGame = this;
}

tGame::~tGame() {
  mDeleteRecords();
  // Another game may have been published since; only the one still current clears the pointer.
  if (gMJGame == this) gMJGame = nullptr;
}

std::unique_ptr<tGame> gMJNewGame(int32_t ruleSet) {
  switch (ruleSet) {
    case kMJAmerican: return std::make_unique<tAmericanGame>();
    case kMJChinese: return std::make_unique<tChineseGame>();
    case kMJJapanese: return std::make_unique<tJapaneseGame>();
    default: return std::make_unique<tWesternGame>();
  }
}

void tGame::mAdoptCards(std::shared_ptr<tMJCardEngine> cards) {
  fOwnedCards = std::move(cards);
  // The assignment above may have freed the previous engine, so fCards must be set again before
  // anything uses it.
  fCards = fOwnedCards != nullptr ? fOwnedCards.get() : &gMJNoCards();
}

void tGame::mLoadSpecialHands() {
  fSpecialHands.mLoad(*this);
  if (fSpecialMatcher == &gMJNoSpecialHands()) fSpecialMatcher = &gMJGameSpecialHands();
}

// Expects a game without players or wall, since it appends to fPlayers and overwrites fWall.
void tGame::mCreatePlayersAndWall(const std::array<int32_t, 4>& kinds) {
  for (int32_t i = 0; i < 4; ++i) {
    auto* player = new tPlayer(kinds[static_cast<size_t>(i)], this);
    player->fSeat = i;
    fPlayers.push_back(player);
  }
  fTurnOrder = fPlayers;
  fSeatOrder = fPlayers;
  fWall = new tWall(this);
  fWall->mCreateTiles();
  // Done here and not in the constructor, where the rule set's override of mDiscardSpotCount would
  // not yet be reached.
  mResetDiscardSpots();
}

void tGame::mSelectTile(tMJLogicTile* tile) {
  // The selected tile again selects nothing: a second click takes the selection back.
  tMJLogicTile* previous = fSelectedTile;
  if (previous != nullptr) previous->fMarked = 0;
  fSelectedTile = tile == previous ? nullptr : tile;
  if (fSelectedTile != nullptr) fSelectedTile->fMarked = 1;
  // Both marks are final before either sprite reads them.
  for (tMJLogicTile* changed : {previous, tile})
    if (changed != nullptr && changed->fSprite != nullptr) changed->fSprite->mUpdateFromLogicTile();
}

void tGame::mResetDiscardSpots() {
  fFreeSpotCount = mDiscardSpotCount();
  for (int32_t i = 0; i < fFreeSpotCount; ++i) fFreeSpots[static_cast<size_t>(i)] = i;
}

tPlayer* tGame::mGetPlayer(int32_t i) const {
  return i >= 0 && i < static_cast<int32_t>(fPlayers.size()) ? fPlayers[static_cast<size_t>(i)] : nullptr;
}

int32_t tGame::mGetPlayerNumber(const tPlayer* player) const {
  for (size_t i = 0; i < fPlayers.size(); ++i)
    if (fPlayers[i] == player) return static_cast<int32_t>(i);
  return -1;
}

int32_t tGame::mTakeDiscardSpot() {
  if (fFreeSpotCount <= 0) {
    // More discards than the table has places: the first place is shared rather than none given.
    gDebugPrintf("mah-jongg: no free discard spot left, spot %d used again\n", fFreeSpots[0]);
    // Taking the last free spot leaves its number in entry 0, so this is the spot handed out last.
    return fFreeSpots[0];
  }
  const auto at = static_cast<size_t>(gRandomModulo(*fRandom, fFreeSpotCount));
  const int32_t spot = fFreeSpots[at];
  // The last free entry fills the gap: with 84 free and at = 10, entry 83 moves to 10 and 83
  // remain.
  fFreeSpots[at] = fFreeSpots[static_cast<size_t>(--fFreeSpotCount)];
  return spot;
}

void tGame::mReturnDiscardSpot(int32_t spot) {
  if (spot < 0 || spot >= mDiscardSpotCount() || fFreeSpotCount >= kMaxDiscardSpots) return;
  for (int32_t i = 0; i < fFreeSpotCount; ++i)
    if (fFreeSpots[static_cast<size_t>(i)] == spot) return;
  // A spot shared by two discards comes back twice; the search above drops the second return, so
  // no number is in the pool twice.
  fFreeSpots[static_cast<size_t>(fFreeSpotCount++)] = spot;
}

void tGame::mAddSeenTiles(int32_t kind, int32_t count) { fSeenCounts.mAdd(kind, count); }

void tGame::mLinkScore(tScore* score) {
  // Only the newest record is recognised as already linked; an older one must not be passed again.
  if (score == nullptr || score == fScoreList) return;
  score->fNewer = nullptr;
  score->fOlder = fScoreList;
  if (fScoreList != nullptr) fScoreList->fNewer = score;
  fScoreList = score;
}

tMJScoringTable& tGame::mGetScoringTable() {
  fScoringTable.mUseSource(fStage);
  return fScoringTable;
}

int32_t tGame::mGetOpeningStake() {
  tString tag("tMJOpeningStake");
  tag.mAppendChar(static_cast<char16_t>(tMJScoringTable::mLetter(fRuleSet)));
  // Clamped before narrowing, so 3000000000 becomes 2147483647 instead of wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(fStage->mGetText(tag.mGetCString()).mToLong(), INT32_MIN, INT32_MAX));
}

bool tAmericanGame::mIsWallHot() const {
  if (fWall == nullptr || fRules.MJHotWall == 0) return false;
  const int32_t left = fWall->mGetTilesLeft();
  // Dice of 3 and 4 make the wall hot from 14 tiles left.
  return fRules.MJDealerWall == 1 ? left <= 16 : left <= 2 * (fDice[0] + fDice[1]);
}

bool tAmericanGame::mIsKindMostlySeen(const tMJLogicTile& tile) const {
  // Flowers and seasons share one count, whichever of them were seen.
  if (gIsBonusKind(tile.fKind)) return fSeenCounts.mGetCount(kMJAnyBonus) >= 6;
  return fSeenCounts.mGetCount(tile.mGetKind()) >= 3;
}

void tJapaneseGame::mSetNagareChoice(int32_t seat, int32_t choice) {
  if (seat >= 0 && seat < 4) fNagareChoice[static_cast<size_t>(seat)] = choice;
}

int32_t tJapaneseGame::mGetOpeningStake() {
  static constexpr std::array<int32_t, 6> kStakes = {25000, 26000, 27000, 28000, 29000, 30000};
  // The stored option stays as it is; only its reading is kept to the table.
  return kStakes[std::min<size_t>(fRules.MJOpeningStake, kStakes.size() - 1)];
}

int32_t tJapaneseGame::mGetSeatOfTurn(int32_t n) const {
  if (n < 0 || n >= static_cast<int32_t>(fSeatOrder.size())) return -1;
  // With players 2, 3, 0, 1 in fSeatOrder, n = 1 gives 3.
  return mGetPlayerNumber(fSeatOrder[static_cast<size_t>(n)]);
}
