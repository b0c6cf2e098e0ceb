// The current player's own-turn actions (discard, kong, win on its own draw), the take-back of
// a discard, and the candidate highlight of a set choice.
#include <algorithm>

#include "game/common/tSoundIds.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tTurnHelpers.h"
#include "mahjong/engine/tWall.h"

namespace {

// The kind the jokers of a set stand for: its first natural tile's, 27 when it holds only jokers.
int32_t gNaturalKind(const tTileSet& set) {
  for (const tMJLogicTile* tile : set.fTiles)
    if (tile->fKind != kMJJoker) return tile->mGetKind();
  return kMJEast;
}

}  // namespace

void gGiveJokersKind(tTileSet& set) {
  const int32_t kind = gNaturalKind(set);
  // Overwrites a kind the joker already had: in 5, joker, 5 the joker becomes a 5 whatever it
  // stood for before.
  for (tMJLogicTile* tile : set.fTiles)
    if (tile->fKind == kMJJoker) tile->fJokerKind = kind;
}

// The first exposed pung the tile can make a kong: of the tile's kind, or the tile a joker, or a
// joker pung standing for the tile's kind.
tTileSet* gPungForKong(tHand& hand, const tMJLogicTile* tile) {
  for (tTileSet& set : hand.fSets) {
    if (set.fKind != tTileSet::kPung || set.fTiles.empty()) continue;
    // The first tile speaks for the whole pung. When it is a joker, its fJokerKind is compared as
    // well.
    const tMJLogicTile* first = set.fTiles.front();
    if (tile->mIsSameKind(first->mGetKind()) || tile->fKind == kMJJoker ||
        (first->fKind == kMJJoker && first->fJokerKind == tile->mGetKind()))
      return &set;
  }
  return nullptr;
}

// The winner's hand becomes its best winning arrangement (unless a special hand won).
void gTakeBestArrangement(tPlayer& player) {
  if (!player.fSpecialHands.empty() || player.fWinningArrangements.empty()) return;
  const int32_t best = tScore::mBestArrangement(player.fWinningArrangements);
  // A copy is taken because the arrangements are deleted separately by mDeleteWinningArrangements.
  // The old hand is freed here, so a reference to *player.fHand taken before the call must not be
  // used after it.
  auto* hand = new tHand(*player.fWinningArrangements[static_cast<size_t>(best)]);
  hand->fOwner = &player;
  delete player.fHand;
  player.fHand = hand;
  hand->mMovePairSetLast();
  hand->mUpdateTileSprites();
}

// Carries out the action that mApplyMove left in fPendingAction. Each finished branch sets it back
// to kNoAction, so one request runs once.
void tGame::mDoPlayerAction() {
  tPlayer* p = fCurrentPlayer;
  tHand& hand = *p->fHand;
  switch (p->fPendingAction) {
    case tPlayer::kDiscardAction:
      // Without a chosen tile the action stays pending and is tried again on a later call.
      if (fCurrentDiscard == nullptr) return;
      // The drawn tile's mark is cleared while fLastDrawn still points at it.
      if (hand.fLastDrawn != nullptr) hand.fLastDrawn->fMarked = 0;
      hand.fLastDrawn = nullptr;
      hand.mDiscardTile(fCurrentDiscard);
      p->fPendingAction = tPlayer::kNoAction;
      fStateAfterClaims = kClaimWindow;
      mSetState(kWaitWinCheck, kSource, kLine);
      if (fTable != nullptr) {
        fTable->mRedraw();
        fTable->mDisplayHand(p);
      }
      mSelectTile(nullptr);
      return;
    case tPlayer::kKongAction: {
      std::vector<int32_t> found;
      // The loop walks a copy, so changes to the hand's own list during the search cannot upset
      // it.
      std::vector<tMJLogicTile*> concealed = hand.fConcealed;
      for (const tMJLogicTile* tile : concealed) {
        const int32_t kind = tile->mGetKind();
        // Each kind that gave an option is searched once. With four equal tiles the first adds the
        // kong and the other three are skipped, so the same kong is not listed again.
        if (std::find(found.begin(), found.end(), kind) != found.end()) continue;
        const size_t before = fSetList.size();
        hand.mFindKongOptions(kind, fSetList);
        if (fSetList.size() > before) found.push_back(kind);
      }
      // Three outcomes follow: several options open a choice, one option of two or more tiles is a
      // concealed kong, and one option of a single tile extends a pung already laid down.
      if (fSetList.size() >= 2) {
        mHint(mIsUser(p) ? "tMJHelpUserSelectKong" : "tMJHelpConcealed", p);
        mSetState(kSetDecision, kSource, kLine);
        for (tTileSet& set : fSetList)
          if (set.mGetCount() >= 2) {
            // Single-tile options keep their kind, as they stand for a tile to be added to a pung.
            set.fKind = tTileSet::kKong;
            set.mSetConcealed();
          }
        mSelectTile(nullptr);
        mHighlightCandidateSet(0);
      } else if (fSetList.size() == 1 && fSetList.front().mGetCount() >= 2) {
        if (!mIsUser(p)) mHint("tMJHelpConcealed", p);
        hand.mExposeSet(fSetList.front());
        tTileSet& kong = hand.fSets.back();
        // The kong is taken as the newest set of the hand and its exposed flag cleared.
        // mCanDeclareRiichi refuses only hands with an exposed set, so this kong does not bar
        // riichi.
        kong.mSetConcealed();
        mSetState(kReplacementDraw, kSource, kLine);
        gGiveJokersKind(kong);
        hand.mUpdateTileSprites();
        if (fTable != nullptr) {
          fTable->mRedraw();
          fStage->mPlaySound(kSoundMJMeld);
          mAnimateSet(kong);
          fTable->mDisplayHand(p);
        }
      } else if (fSetList.size() == 1) {
        tMJLogicTile* tile = fSetList.front().fTiles.front();
        // When no pung fits, nothing is changed and the pending action is simply dropped below.
        if (tTileSet* pung = gPungForKong(hand, tile)) {
          if (!mIsUser(p)) mHint("tMJHelpNotConcealed", p);
          pung->mAddTile(tile);
          pung->fKind = tTileSet::kKong;
          hand.mRemoveTile(tile);
          // The added tile becomes the current discard, so the other players can answer it. In
          // kClaimAll, mApplyMove accepts only a win claim and turns the rest into passes.
          mSetDiscard(tile);
          // Runs after the tile has joined the pung, so the joker finds the pung's natural tile to
          // copy its kind from.
          if (tile->fKind == kMJJoker) gGiveJokersKind(*pung);
          hand.mUpdateTileSprites();
          if (fTable != nullptr) {
            fTable->mDisplayHand(p);
            fStage->mPlaySound(kSoundMJMeld);
            mAnimateTile(tile);
          }
          fKongChecksDone = 0;
          mSetState(kClaimAll, kSource, kLine);
        }
      }
      p->fPendingAction = tPlayer::kNoAction;
      if (fTable != nullptr) fTable->mClearUserAnswered();
      return;
    }
    case tPlayer::kWinAction:
      fHandResult = mSeatOf(p);
      // The cast holds because it is made only under the Japanese rule set.
      if (fRuleSet == kMJJapanese) static_cast<tJapaneseGame*>(this)->mSetWinKind(1);
      mSetState(kHandOver, kSource, kLine);
      // This may replace and free the player's hand, so the local reference to it must not be used
      // from here on.
      gTakeBestArrangement(*p);
      if (fTable != nullptr) fTable->mDisplayHand(p);
      // Deleted only after the best arrangement has been copied into the hand.
      p->mDeleteWinningArrangements();
      if (fTable != nullptr) fTable->mPlayCallout(kWinClaim, mSeatOf(p));
      p->fPendingAction = tPlayer::kNoAction;
      mSelectTile(nullptr);
      return;
    default: return;
  }
}

void tAmericanGame::mDoPlayerAction() {
  // No own-turn kong under the American rules: the pending action is dropped.
  if (fCurrentPlayer->fPendingAction == tPlayer::kKongAction) {
    fCurrentPlayer->fPendingAction = tPlayer::kNoAction;
    return;
  }
  tGame::mDoPlayerAction();
}

void tJapaneseGame::mDoPlayerAction() {
  tPlayer* p = fCurrentPlayer;
  if (p->fPendingAction != tPlayer::kDiscardAction || fCurrentDiscard == nullptr) {
    tGame::mDoPlayerAction();
    return;
  }
  // Kept in a local because the shared code below changes state, and the checks after it need the
  // tile that was thrown.
  tMJLogicTile* discard = fCurrentDiscard;
  tGame::mDoPlayerAction();
  // The same test as gInRiichi: the discard count stands one above the mark.
  if (p->fJapaneseDiscards == p->fRiichiMark + 1 && mIsUser(p)) fAI->mRestartPlanner(p);
  const int32_t kind = discard->fKind;
  const bool sameWind =
      kind >= kMJEast && kind <= kMJNorth && std::all_of(fPlayers.begin(), fPlayers.end(), [&](const tPlayer* q) {
        // A player with no discard yet makes the test fail, so four last discards of East end the
        // hand, but three and an empty row do not.
        const tMJLogicTile* last = q->fHand->mGetLastDiscard();
        return last != nullptr && last->fKind == kind;
      });
  if (sameWind) {
    fHandResult = kAbortiveDraw;
    // Comes after the base call, so this request follows its kWaitWinCheck.
    mSetState(kHandOver, kSource, kJapaneseLine);
    mHint("tMJHelpSameWindRedeal");
  }
}

void tGame::mTakeBackDiscard() {
  if (fState != kClaimWindow || fCurrentDiscard == nullptr) return;
  tPlayer* p = fCurrentPlayer;
  tHand& hand = *p->fHand;
  // Only the discarder's own last discard comes back.
  if (hand.fDiscards.empty() || hand.fDiscards.back() != fCurrentDiscard) return;
  tMJLogicTile* tile = fCurrentDiscard;
  hand.mReturnLastDiscard();
  hand.fTakenDiscards.pop_back();  // it goes back to the hand, not to another player
  hand.mAddTile(tile);
  // gRefusal accepts an own-turn move only while there is no current discard, so this must be
  // cleared before the player can throw again.
  mSetDiscard(nullptr);
  // Takes the count back to the mark, so a riichi declared with this discard is undone: with a
  // mark of 10, a count of 11 becomes 10 and gInRiichi answers no.
  p->fJapaneseDiscards = p->fRiichiMark;
  p->fLastDiscardMove = 0;
  p->fIppatsu = p->fFirstTurnDiscard = 0;
  tile->fDiscardedMove = 0;
  tile->mSetRiichiDiscard(0);
  mSelectTile(tile);
  if (tile->fSprite != nullptr) tile->fSprite->mUpdateFromLogicTile();
  // The tile counts as freshly drawn again, as it did before the discard.
  hand.fLastDrawn = tile;
  mSetState(kPlayerJustDrew, kSource, kLine);
}

void tGame::mHighlightCandidateSet(int32_t i) {
  const auto mark = [&](int32_t index, uint8_t value) {
    // An index outside the list is ignored, so passing -1 just removes the highlight.
    if (index < 0 || index >= static_cast<int32_t>(fSetList.size())) return;
    for (tMJLogicTile* tile : fSetList[static_cast<size_t>(index)].fTiles) tile->fMarked = value;
  };
  // The old set is unmarked first because candidates can share tiles. Going from 4-5-6 to 5-6-7 in
  // the other order would wipe the marks of 5 and 6.
  if (fCandidateIndex >= 0) mark(fCandidateIndex, 0);
  fCandidateIndex = i;
  mark(i, 1);
  if (fTable != nullptr) fTable->mDisplayHand(mGetUserPlayer());
}

void tGame::mClearCandidateHighlight() {
  // The index refers to fSetList, so this must run before the list is emptied or changed.
  // fCandidateIndex itself is kept.
  if (fCandidateIndex < 0 || fCandidateIndex >= static_cast<int32_t>(fSetList.size())) return;
  for (tMJLogicTile* tile : fSetList[static_cast<size_t>(fCandidateIndex)].fTiles) tile->fMarked = 0;
}
