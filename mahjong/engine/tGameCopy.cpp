// The copy of a game for a simulation (tGame::mClone): the one place that knows every record a
// game owns and every pointer between them.
#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tStream.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tWall.h"

namespace {

// Pointers into one game turned into the same records of its copy: tiles by serial, players by
// player number.
class tGameCopyMap {
 public:
  tGameCopyMap(const tGame& from, tGame& to) : fFrom(from), fTo(to) {}

  tMJLogicTile* mTile(const tMJLogicTile* tile) const {
    if (tile == nullptr) return nullptr;
    J8_ASSERT(fFrom.fWall->mGetTile(tile->fSerial) == tile, "a game's records hold only its wall's tiles");
    return fTo.fWall->mGetTile(tile->fSerial);
  }

  tPlayer* mPlayer(const tPlayer* player) const {
    if (player == nullptr) return nullptr;
    const int32_t number = fFrom.mGetPlayerNumber(player);
    J8_ASSERT(number >= 0, "a game's records hold only its players");
    return fTo.fPlayers[static_cast<size_t>(number)];
  }

  void mTiles(std::vector<tMJLogicTile*>& tiles) const {
    for (tMJLogicTile*& tile : tiles) tile = mTile(tile);
  }

  void mSet(tTileSet& set) const {
    for (tMJLogicTile*& tile : set.fTiles) tile = mTile(tile);
  }

  void mSets(std::vector<tTileSet>& sets) const {
    for (tTileSet& set : sets) mSet(set);
  }

  // A hand of the copy from a hand of the original: the card results too, which a plain hand
  // copy leaves to the hand that made them.
  tHand* mHand(const tHand& hand) const {
    auto* copy = new tHand(hand);
    copy->fGame = &fTo;
    copy->fCandidate = hand.fCandidate;
    copy->fCardGroups = hand.fCardGroups;
    copy->fCardGroupCount = hand.fCardGroupCount;
    copy->fOwner = mPlayer(hand.fOwner);
    copy->fLastDrawn = mTile(hand.fLastDrawn);
    for (auto* list : {&copy->fConcealed, &copy->fFlowers, &copy->fSeasons, &copy->fDiscards, &copy->fTakenDiscards,
                       &copy->fPassList})
      mTiles(*list);
    mSets(copy->fSets);
    for (std::vector<tTileSet>& sets : copy->fSpecialSets) mSets(sets);
    return copy;
  }

  void mHands(const std::vector<tHand*>& from, std::vector<tHand*>& to) const {
    to.clear();
    for (const tHand* hand : from) to.push_back(mHand(*hand));
  }

 private:
  const tGame& fFrom;
  tGame& fTo;
};

}  // namespace

// A field added to the game must be copied below and, when it is state of the play, written by
// mWriteState.
static_assert(sizeof(tGame) == 5984, "tGame(const tGame&) and tGame::mWriteState must know every field");

tGame::tGame(const tGame& other)
    : fMoveNumber(other.fMoveNumber),
      fHandNumber(other.fHandNumber),
      fDealEndMove(other.fDealEndMove),
      fDealerStreak(other.fDealerStreak),
      fHandResult(other.fHandResult),
      fClaims(other.fClaims),
      fClaimCount(other.fClaimCount),
      fSpare(other.fSpare),
      fCandidateIndex(other.fCandidateIndex),
      fLimboState(other.fLimboState),
      fDroppedState(other.fDroppedState),
      fEnteredAt(other.fEnteredAt),
      fStepDone(other.fStepDone),
      fSpareFlag(other.fSpareFlag),
      fDealerChanged(other.fDealerChanged),
      fState(other.fState),
      fRequestedState(other.fRequestedState),
      fDealerWins(other.fDealerWins),
      fDealerRepeats(other.fDealerRepeats),
      fHandEnded(other.fHandEnded),
      fOrderMismatchReported(other.fOrderMismatchReported),
      fKongChecksDone(other.fKongChecksDone),
      fDealerChips(other.fDealerChips),
      fRoundWind(other.fRoundWind),
      fKitty(other.fKitty),
      fDice(other.fDice),
      fStateAfterClaims(other.fStateAfterClaims),
      fCheckIndex(other.fCheckIndex),
      fSettlementDone(other.fSettlementDone),
      fDiscardCount(other.fDiscardCount),
      fTestDeal(other.fTestDeal),
      fKongRobbed(other.fKongRobbed),
      fDropPending(other.fDropPending),
      fDropMoveNumber(other.fDropMoveNumber),
      fFreeSpotCount(other.fFreeSpotCount),
      fFreeSpots(other.fFreeSpots),
      fSetList(other.fSetList),
      fSeenCounts(other.fSeenCounts),
      fSpecialHands(other.fSpecialHands),
      // A simulation shows nothing, tells no peer, asks no computer player and draws from a
      // generator of its own; it reads the stage's texts and preferences and the card as the
      // original does.
      fTable(nullptr),
      fStage(other.fStage),
      fNetwork(&gMJNoNetwork()),
      fCards(other.fCards),
      fOwnedCards(other.fOwnedCards),
      fAI(&gMJNoComputerPlayers()),
      fSpecialMatcher(other.fSpecialMatcher),
      fOwnRandom(*other.fRandom),
      fRandom(&fOwnRandom),
      fRuleSet(other.fRuleSet),
      fScoringTable(other.fScoringTable) {
  // The tiles first: every other record points at them.
  if (other.fWall != nullptr) {
    fWall = new tWall(this);
    for (const tMJLogicTile* tile : other.fWall->fAllTiles) {
      auto* copy = new tMJLogicTile(*tile);
      copy->fGame = this;
      copy->fSprite = nullptr;
      fWall->fAllTiles.push_back(copy);
    }
    fWall->fKindCounts = other.fWall->fKindCounts;
    fWall->fOrderReceived = other.fWall->fOrderReceived;
    fWall->fBaseTiles = other.fWall->fBaseTiles;
  }
  for (const tPlayer* player : other.fPlayers) {
    auto* copy = new tPlayer(player->fKind, this);
    std::vector<uint8_t> state;
    player->mWrite(state);
    tVarReader in(state.data(), state.size());
    const bool read = copy->mRead(in);
    J8_ASSERT(read && in.mRemaining() == 0, "a player reads its own serial form");
    fPlayers.push_back(copy);
  }
  const tGameCopyMap map(other, *this);
  if (fWall != nullptr) {
    fWall->fLive = other.fWall->fLive;
    fWall->fDead = other.fWall->fDead;
    map.mTiles(fWall->fLive);
    map.mTiles(fWall->fDead);
    for (tMJLogicTile* tile : fWall->fAllTiles) {
      tile->fOwner = map.mPlayer(tile->fOwner);
      tile->fClaimer = map.mPlayer(tile->fClaimer);
    }
  }
  for (size_t i = 0; i < fPlayers.size(); ++i) {
    tPlayer& player = *fPlayers[i];
    delete player.fHand;
    player.fHand = map.mHand(*other.fPlayers[i]->fHand);
    map.mHands(other.fPlayers[i]->fWinningArrangements, player.fWinningArrangements);
  }
  for (const tPlayer* player : other.fTurnOrder) fTurnOrder.push_back(map.mPlayer(player));
  for (const tPlayer* player : other.fSeatOrder) fSeatOrder.push_back(map.mPlayer(player));
  fCurrentDiscard = map.mTile(other.fCurrentDiscard);
  fSelectedTile = map.mTile(other.fSelectedTile);
  fCurrentPlayer = map.mPlayer(other.fCurrentPlayer);
  fDroppedPlayer = map.mPlayer(other.fDroppedPlayer);
  map.mSets(fSetList);
  map.mHands(other.fSettleArrangements, fSettleArrangements);
  if (other.fScoreList != nullptr) {
    std::vector<uint8_t> scores;
    other.fScoreList->mWriteToBuffer(scores);
    tVarReader in(scores.data(), scores.size());
    fScoreList = tScore::mReadChain(in, this);
    J8_ASSERT(fScoreList != nullptr, "the score records read their own serial form");
  }
}
