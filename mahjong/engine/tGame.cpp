#include "mahjong/engine/tGame.h"

#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

tGame* gMJGame = nullptr;
tMJTableHooks* gMJManager = nullptr;

namespace {

// The answers of a program without screen, sound, peers, card or computer players.
tMJStageHooks gNoStage;
tMJNetworkHooks gNoNetwork;
tMJCardEngine gNoCards;
tMJScoringHooks gNoScoring;
tMJComputerPlayers gNoComputer;

}  // namespace

tMJStageHooks& gMJStage() { return gMJGame != nullptr ? *gMJGame->fStage : gNoStage; }
tMJNetworkHooks& gMJNetwork() { return gMJGame != nullptr ? *gMJGame->fNetwork : gNoNetwork; }
tMJCardEngine& gMJCards() { return gMJGame != nullptr ? *gMJGame->fCards : gNoCards; }

bool gRandomChance(double p) {
  return static_cast<double>(gRandomNext()) / 32767.0 < p;
}

tGame::tGame(int32_t ruleSet)
    : fStage(&gNoStage), fNetwork(&gNoNetwork), fCards(&gNoCards), fScoring(&gNoScoring), fAI(&gNoComputer), fRuleSet(ruleSet) {
  fSetList.reserve(50);
  fSeenCounts.mCompact();
  gMJGame = this;
}

tGame::~tGame() {
  // The hands release their card matches while the game still answers for the card engine.
  for (tPlayer* player : fPlayers) delete player;
  fPlayers.clear();
  fTurnOrder.clear();
  fSeatOrder.clear();
  delete fWall;
  fWall = nullptr;
  if (gMJGame == this) gMJGame = nullptr;
}

void tGame::mCreatePlayersAndWall(const std::array<int32_t, 4>& kinds) {
  for (int32_t i = 0; i < 4; ++i) {
    auto* player = new tPlayer(kinds[static_cast<size_t>(i)]);
    player->fSeat = i;
    fPlayers.push_back(player);
  }
  fTurnOrder = fPlayers;
  fSeatOrder = fPlayers;
  fWall = new tWall();
  fWall->mCreateTiles();
  mResetDiscardSpots();
}

void tGame::mSetState(int32_t state, const char* source, int32_t line) {
  fRequestedState = state;
  if (fDropPending && fMoveNumber > fDropMoveNumber) {
    fDropPending = 0;
    fDropMoveNumber = -1;
  }
  fNetwork->mSendReady();
  mOnSetState(fState, source, line);
}

void tGame::mSelectTile(tMJLogicTile* tile) {
  tMJLogicTile* previous = fSelectedTile;
  fSelectedTile = tile;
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
  if (fFreeSpotCount <= 0) return -1;
  const auto at = static_cast<size_t>(gRandomModulo(fFreeSpotCount));
  const int32_t spot = fFreeSpots[at];
  fFreeSpots[at] = fFreeSpots[static_cast<size_t>(--fFreeSpotCount)];
  return spot;
}

void tGame::mReturnDiscardSpot(int32_t spot) {
  if (spot < 0 || spot >= mDiscardSpotCount() || fFreeSpotCount >= kMaxDiscardSpots) return;
  for (int32_t i = 0; i < fFreeSpotCount; ++i)
    if (fFreeSpots[static_cast<size_t>(i)] == spot) return;
  fFreeSpots[static_cast<size_t>(fFreeSpotCount++)] = spot;
}

void tGame::mAddSeenTiles(int32_t kind, int32_t count) { fSeenCounts.mAdd(kind, count); }

void tJapaneseGame::mSetNagareChoice(int32_t seat, int32_t choice) {
  if (seat >= 0 && seat < 4) fNagareChoice[static_cast<size_t>(seat)] = choice;
}
