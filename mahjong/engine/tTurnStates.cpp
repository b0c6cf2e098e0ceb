// The turn state machine of the base game: one frame's work of every state, the deal, the bonus
// replacement, turn passing, dealer rotation, the end-of-hand bookkeeping and the check steps.
// Nothing here blocks: a wait compares the frame time with the entry time, and a check runs in
// slices of the clock part's time.
#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tRandom.h"
#include "game/common/tSoundIds.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tTurnHelpers.h"
#include "mahjong/engine/tWall.h"
#include "mahjong/engine/tWallOrder.h"

namespace {

constexpr double kSliceMicros = 100000;
constexpr double kDrawWait = 500000;
constexpr double kTakeBackWindow = 3000000;

}  // namespace

// A negative player number answers false before the network object is asked about it.
bool tGame::mIsLocal(const tPlayer* player) const {
  const int32_t number = mGetPlayerNumber(player);
  return number >= 0 && fNetwork->mIsLocalPlayer(number);
}

bool tGame::mIsComputer(const tPlayer* player) const {
  return player != nullptr && player->mGetSkill() < tPlayer::kHuman;
}

// Does at most one state's work per call and returns fState as it stands afterwards. A case that
// breaks without mSetState is simply tried again on the next call, which is how the waits work.
int32_t tGame::mThink() {
  const double now = fStage->mGetFrameTime();
  const auto waited = [&](double w) { return now - fEnteredAt > w; };
  // Repeats a check step until it reports completion or the slice is used up. The step runs before
  // the clock is read, so even a step longer than 0.1 seconds makes progress in every frame.
  const auto slice = [&](bool (tGame::*step)()) {
    const double deadline = fStage->mGetClockTime() + kSliceMicros;
    for (;;) {
      if ((this->*step)()) return true;
      if (fStage->mGetClockTime() >= deadline) return false;
    }
  };
  switch (fState) {
    case kStartHand:
      fStage->mStartMusicIfSilent();
      // fHandEnded keeps the bookkeeping to one run, although this state can last several frames
      // when the wall order fails to go out.
      if (!fHandEnded) {
        fHandEnded = 1;
        mEndHand();
      }
      // mEndHand may just have asked for kGameOver, and moving on to kWaitWall here would override
      // that.
      if (fRequestedState != kGameOver) {
        if (fNetwork->mIsHost()) {
          // On failure the state stays as it is, so the next frame builds another wall.
          if (!mBuildAndSendWall()) break;
        }
        mSetState(kWaitWall, kSource, kLine);
      }
      mSelectTile(nullptr);
      break;
    case kWaitWall:
      if (fWall->fOrderReceived) {
        // The flag is used up here so that the next hand waits for an order of its own.
        fWall->fOrderReceived = 0;
        mSetState(kRollDice, kSource, kLine);
      }
      break;
    case kRollDice:
      if (fNetwork->mIsHost()) {
        if (fTestDeal) {
          fDice = {3, 2};
        } else {
          // The remainder 0 to 5 plus 1 gives 1 to 6, the range mApplyDice accepts.
          fDice[0] = gRandomNext(mRandomState()) % 6 + 1;
          fDice[1] = gRandomNext(mRandomState()) % 6 + 1;
        }
        fNetwork->mSendDice(fDice[0], fDice[1]);
        if (fTable != nullptr) fTable->mSetAwaitingPacket();
      }
      mSetState(kDealing, kSource, kLine);
      break;
    case kDealing:
      if (mDealStep()) mSetState(kDealDone, kSource, kLine);
      break;
    case kDealDone:
      if (mFinishDeal()) {
        mHint("tMJHelpBlank");
        mSetState(kPlayerJustDrew, kSource, kLine);
      }
      break;
    case kCharleston1:
    case kCharleston2:
    case kCharleston3:
      // Computer players pass once per step. Without fStepDone the loop would run again in every
      // frame spent in this state.
      if (fStepDone) break;
      for (tPlayer* player : fPlayers)
        if (mIsComputer(player) && !player->fPassed && mIsLocal(player)) fAI->mPassCharleston(player);
      fStepDone = 1;
      break;
    case kPlayerJustDrew: {
      const tMJLogicTile* latest = fCurrentPlayer->fHand->fLastDrawn;
      // A bonus tile is set aside and the state goes to kReplacementDraw, which draws and comes
      // back here. A run of bonus tiles is thus cleared one per round trip, each with its own
      // pause.
      if (latest != nullptr && gIsFlowerKind(latest->fKind)) {
        fCurrentPlayer->fHand->mReplaceFlower();
        mSetState(kReplacementDraw, kSource, kLine);
      } else if (latest != nullptr && gIsSeasonKind(latest->fKind)) {
        fCurrentPlayer->fHand->mReplaceSeason();
        mSetState(kReplacementDraw, kSource, kLine);
      } else {
        // fStateAfterClaims does two jobs: it tells both check steps whose hand to test, and it
        // names the state that follows them. It must therefore be set before kWaitWinCheck is
        // entered.
        fStateAfterClaims = kPlayerTurn;
        mSetState(kWaitWinCheck, kSource, kLine);
      }
      break;
    }
    case kReplacementDraw:
    case kNextDraw:
      if (!waited(kDrawWait)) break;
      // An exhausted wall still goes through the win check, because with kHandOver as the
      // following state mStepWinCheck examines the Japanese hands that mEndHand later asks about.
      if (fWall->mIsExhausted()) {
        fHandResult = kWallExhausted;
        fStateAfterClaims = kHandOver;
        mSetState(kWaitWinCheck, kSource, kLine);
        break;
      }
      if (fState == kReplacementDraw) {
        fCurrentPlayer->mDrawTile(tPlayer::kDrawReplacement);
        if (fRequestedState == kHandOver) break;  // the Japanese fifth kong ended the hand
      } else if (!(mIsPlayerDroppedWhenReady() && fCurrentPlayer->fHand->mGetConcealedCount() >= 14)) {
        // Skipped when mIsPlayerDroppedWhenReady holds and the hand already has 14 concealed
        // tiles, since another draw would make 15.
        fCurrentPlayer->mDrawTile(tPlayer::kDrawFromWall);
      }
      mSetState(kPlayerJustDrew, kSource, kLine);
      break;
    case kPlayerTurn: mDoPlayerAction(); break;
    case kLimbo: mSetState(fLimboState, kSource, kLine); break;
    // The special hands are matched first because mStepClaimCheck counts a filled fSpecialHands as
    // a win.
    case kWaitWinCheck:
      if (slice(&tGame::mStepWinCheck)) mSetState(kWaitClaimCheck, kSource, kLine);
      break;
    case kWaitClaimCheck:
      if (slice(&tGame::mStepClaimCheck)) mSetState(fStateAfterClaims, kSource, kLine);
      break;
    case kClaimAll:
      // The checks run once per entry; later frames only wait for the four answers.
      if (!fKongChecksDone) {
        if (!slice(&tGame::mStepClaimCheck)) break;
        fKongChecksDone = 1;
      }
      // Counted afresh in each frame. A slot in fClaims that is not zero is an answer, whichever
      // order the answers came in.
      fClaimCount =
          static_cast<int32_t>(std::count_if(fClaims.begin(), fClaims.end(), [](int32_t c) { return c != 0; }));
      if (fClaimCount == 4) {
        fClaimCount = 0;
        mResolveClaims();
        if (fTable != nullptr) fTable->mClearUserAnswered();
      }
      break;
    case kClaimWindow:
      // After the user's own discard, and with the preference on, the computer players hold back
      // for three seconds. Later frames fall through to the loop once the window has passed.
      if (mIsUser(fCurrentPlayer) && !fNetwork->mIsStarting() && fStage->mGetPref("TakeBackPref", 0) != 0 &&
          now - fEnteredAt < kTakeBackWindow)
        break;
      // Asks in turn order from the next seat. With the current player in seat 2 the seats visited
      // are 3, 0, 1 and 2, and the last is skipped as the current player.
      for (int32_t k = 1; k <= 4; ++k) {
        tPlayer* player = fSeatOrder[static_cast<size_t>((mSeatOf(fCurrentPlayer) + k) % 4)];
        if (player != fCurrentPlayer && mIsComputer(player) && mIsLocal(player)) fAI->mConsiderClaim(player);
      }
      mSetState(kCollectClaims, kSource, kLine);
      break;
    case kCollectClaims:
      fClaimCount =
          static_cast<int32_t>(std::count_if(fClaims.begin(), fClaims.end(), [](int32_t c) { return c != 0; }));
      // Three answers are enough here because the current player does not claim, whereas kClaimAll
      // waits for all four slots.
      if (fClaimCount >= 3) {
        fClaimCount = 0;
        if (fTable != nullptr) fTable->mClearUserAnswered();
        mResolveClaims();
      }
      break;
    case kSetDecision:
      // A negative fChosenSet means no choice yet. Setting it back to -1 after use keeps one
      // choice from being applied twice.
      if (fCurrentPlayer->fChosenSet >= 0) {
        mApplySetDecision();
        fCurrentPlayer->fChosenSet = -1;
      }
      break;
    case kResolveJokers:
      if (fTable == nullptr || !fTable->mIsDialogOpen()) mResolveJokers();
      break;
    case kHandOver:
      // Results 0 to 3 are seats in fSeatOrder, counted from the dealer at 0. The other results
      // are named codes outside that range.
      if (fHandResult >= 0 && fHandResult <= 3) {
        tPlayer* winner = fSeatOrder[static_cast<size_t>(fHandResult)];
        mHint(mIsUser(winner) ? "tMJHelpUserWon" : "tMJHelpPlayerWon", winner);
      } else if (fHandResult == kWallExhausted) {
        mHint("tMJHelpWallGame");
      } else if (fHandResult == kFalseDeclaration) {
        mHint("tMJHelpPlayerFalseWin");
      } else if (fHandResult == kAllDead) {
        mHint("tMJHelpAllDead");
      }
      fClaimCount = 0;
      mSetState(kScoring, kSource, kLine);
      break;
    case kScoring: fSettlementDone = 1; break;
    case kPlayerDropped: {
      const int32_t s = fDroppedState;
      // Decides whether the hand can go on from the state in which the player dropped. The two
      // range tests depend on the order of the state enumerators, so a state inserted among them
      // changes the outcome.
      const bool goesOn = s == kStartHand || s == kWaitWall || s == kDealing || s == kDealDone ||
                          (s >= kPlayerJustDrew && s <= kWaitClaimCheck) || s == kClaimWindow ||
                          (s >= kNextDraw && s <= kGameOver);
      if (goesOn) {
        if (s == kClaimWindow) {
          // The claim window starts again from nothing, so answers collected before the drop do
          // not count towards the three.
          fClaims = {};
          fClaimCount = 0;
        }
        mSetState(s, kSource, kLine);
        if (fTable != nullptr) fTable->mShowMessage("tPlayerDroppedContinue", fDroppedPlayer);
      } else {
        // A hand that cannot go on ends like an exhausted wall, passing through the same checks.
        fHandResult = kWallExhausted;
        fStateAfterClaims = kHandOver;
        mSetState(kWaitWinCheck, kSource, kLine);
        if (fTable != nullptr) fTable->mShowMessage("tPlayerDroppedRestart", fDroppedPlayer);
      }
      break;
    }
    default: break;
  }
  return fState;
}

// Called by the host from kStartHand. True means the order was sent, false that the caller should
// stay in its state and try again.
bool tGame::mBuildAndSendWall() {
  const bool japanese = fRuleSet == kMJJapanese;
  fTestDeal ? fWall->mBuildRiggedDeal() : fWall->mShuffle();
  if (japanese) {
    fWall->mBuildDeadWall(tWall::kDeadWallSize);
  } else {
    mResetDiscardSpots();
  }
  // The expected size is worked out separately from the writing, so a disagreement between the two
  // is caught before anything is sent.
  const size_t n = gWallOrderSize(*fWall);
  std::vector<uint8_t> block;
  gWriteWallOrder(*fWall, block);
  if (block.size() != n) {
    // The attempt is repeated each frame, and the flag keeps the message to a single line.
    if (!fOrderMismatchReported) gDebugPrintf("mah-jongg: the wall order took %zu bytes, not %zu\n", block.size(), n);
    fOrderMismatchReported = 1;
    return false;
  }
  // The zero bytes travel with the order, as the packet always carried them.
  block.resize(n + 300, 0);
  fNetwork->mSendArrangement(mGetPlayerNumber(fCurrentPlayer), block);
  if (fTable != nullptr) fTable->mSetAwaitingPacket();
  return true;
}

// Refuses the order if a player holds any tile, since rebuilding would put that tile in the wall
// as well as in the hand. fOrderReceived, which releases kWaitWall, is set only on success.
bool tGame::mApplyWallOrder(const std::vector<uint8_t>& order) {
  // The order rebuilds the wall only between hands, while every tile is in it.
  for (const tPlayer* player : fPlayers) {
    const tHand& hand = *player->fHand;
    if (!hand.fConcealed.empty() || !hand.fSets.empty() || !hand.fFlowers.empty() || !hand.fSeasons.empty() ||
        !hand.fDiscards.empty() || !hand.fPassList.empty()) {
      gDebugPrintf("mah-jongg: a wall order arrived while tiles are in play\n");
      return false;
    }
  }
  if (!gReadWallOrder(*fWall, order.data(), order.size())) {
    gDebugPrintf("mah-jongg: a wall order was refused\n");
    return false;
  }
  fWall->fOrderReceived = 1;
  return true;
}

// Both dice must lie in 1 to 6. Otherwise fDice keeps its earlier values, even if just one die is
// out of range.
void tGame::mApplyDice(int32_t die1, int32_t die2) {
  if (die1 < 1 || die1 > 6 || die2 < 1 || die2 > 6) {
    gDebugPrintf("mah-jongg: dice %d and %d refused\n", die1, die2);
    return;
  }
  fDice = {die1, die2};
}

// A player who is not seated, null included, also yields 0, the dealer's seat, so the result alone
// cannot tell the two apart.
int32_t tGame::mSeatOf(const tPlayer* player) const {
  for (size_t i = 0; i < fSeatOrder.size(); ++i)
    if (fSeatOrder[i] == player) return static_cast<int32_t>(i);
  return 0;
}

// The deal.

bool tGame::mDealStep() {
  const double now = fStage->mGetFrameTime();
  const double elapsed = (now - fEnteredAt) * 0.000001;
  tPlayer* dealer = fSeatOrder[0];
  // The dealer's count paces the whole deal: it sets the size of each take, tells the others when
  // they are behind and ends the deal at 14.
  const int32_t n = dealer->fHand->mGetConcealedCount();
  tPlayer* user = mGetUserPlayer();
  const auto take = [&](tPlayer* player) {
    // Each take restarts the timer, so the dealer's half-second pause runs from the last take of
    // any player.
    fEnteredAt = now;
    const int32_t count = n < 12 ? 4 : 1;
    for (int32_t i = 0; i < count; ++i)
      if (tMJLogicTile* tile = player->mDrawTile(tPlayer::kDrawFromWall)) tile->mHide();
  };
  if (n >= 14) {
    // Only the front tile of the user's hand is tested to see whether the hand is still face down.
    const bool userHidden =
        user != nullptr && !user->fHand->fConcealed.empty() && !user->fHand->fConcealed.front()->fFaceUp;
    if (userHidden && elapsed > 0.5) {
      // Restarting the timer makes the three-second pause below count from the redisplay.
      fEnteredAt = now;
      for (tPlayer* player : fSeatOrder) player->mRedisplayHand();
      return false;
    }
    if (elapsed <= 3.0) return false;
    fEnteredAt = now;
    for (tPlayer* player : fSeatOrder) {
      player->fHand->mSortTiles();
      player->fHand->mRevealConcealed();
      player->fFalseDeclared = player->fDeadHand = 0;
    }
    // Taken after the sort. This tile stands in for the dealer's draw, and kPlayerJustDrew then
    // tests it for a bonus tile.
    tMJLogicTile* last = dealer->fHand->fConcealed.back();
    dealer->fHand->fLastDrawn = last;
    if (dealer == user) {
      if (fSelectedTile != last) mSelectTile(last);
    } else {
      if (user != nullptr) user->fHand->fLastDrawn = nullptr;
      mSelectTile(nullptr);
    }
    for (tPlayer* player : fSeatOrder)
      if (fTable != nullptr) fTable->mDisplayHand(player);
    if (fRuleSet != kMJJapanese && fTable != nullptr) fStage->mPlaySound(kSoundTileClick);
    return true;
  }
  // The first seat holding fewer than the dealer takes next, one take per call, and the dealer
  // takes when nobody is behind. The dealer goes 4, 8, 12, 13, 14. At 4 and 8 the others catch up
  // with four tiles at once, at 12 they go from 8 to 12 in single tiles, and they stop at 13
  // because the dealer's 14 ends the deal first.
  for (size_t i = 1; i < 4; ++i) {
    if (n > fSeatOrder[i]->fHand->mGetConcealedCount()) {
      take(fSeatOrder[i]);
      return false;
    }
  }
  if (elapsed < 0.5) return false;
  take(dealer);
  if (fTable != nullptr) {
    fTable->mDisplayHand(dealer);
    fStage->mPlaySound(kSoundTakeBack);
  }
  return false;
}

// Always true, so kDealDone takes a single frame. It records the move number at which play begins.
bool tGame::mFinishDeal() {
  fDealEndMove = fMoveNumber;
  return true;
}

// Handles at most one bonus tile per half second and returns true on the first pass that finds
// none. The search restarts at the dealer each time, so a later seat waits until the earlier seats
// have no bonus tiles left.
bool tGame::mReplaceBonusStep() {
  const double now = fStage->mGetFrameTime();
  if ((now - fEnteredAt) * 0.000001 < 0.5) return false;
  fEnteredAt = now;
  for (tPlayer* player : fSeatOrder) {
    if (player->fHand->mHasFlowerConcealed()) {
      player->fHand->mReplaceFlower();
      return false;
    }
    if (player->fHand->mHasSeasonConcealed()) {
      player->fHand->mReplaceSeason();
      return false;
    }
  }
  fDealEndMove = fMoveNumber;
  tPlayer* user = mGetUserPlayer();
  if (fCurrentPlayer == user && user != nullptr) {
    tMJLogicTile* latest = user->fHand->fLastDrawn;
    if (latest != nullptr && latest != fSelectedTile) mSelectTile(latest);
  } else if (user != nullptr) {
    // The user is not on turn, so no tile of that hand may stay marked as the latest draw before
    // the hand is sorted.
    user->fHand->fLastDrawn = nullptr;
    mSelectTile(nullptr);
    if (!user->fHand->fConcealed.empty()) user->fHand->fConcealed.back()->fMarked = 0;
    user->fHand->mSortTiles();
  }
  return true;
}

// Turn passing and the dealer.

void tGame::mSetCurrentPlayer(tPlayer* player) {
  tPlayer* user = mGetUserPlayer();
  if (fTable != nullptr) {
    if (fCurrentPlayer == user || player == user) fTable->mUpdateMenus();
    fTable->mHiliteCurrentPlayer();
  }
  // The table is called on both sides of this assignment: the calls above run while fCurrentPlayer
  // still holds the old player, those below once it holds the new one.
  fCurrentPlayer = player;
  if (fTable != nullptr) {
    if (player == user) fTable->mUpdateMenus();
    fTable->mHiliteCurrentPlayer();
  }
}

void tGame::mRotateDealer() {
  // Seat 0 is the dealer, so seats A B C D become B C D A. fDealerChips is left alone here, and
  // mEndHand decides whether it carries over.
  std::rotate(fSeatOrder.begin(), fSeatOrder.begin() + 1, fSeatOrder.end());
  fDealerRepeats = fDealerWins = 0;
  // Must come before mSetCurrentPlayer, after which fCurrentPlayer no longer names the outgoing
  // player.
  if (fCurrentPlayer != nullptr) fCurrentPlayer->fPendingAction = tPlayer::kNoAction;
  mSetCurrentPlayer(fSeatOrder[0]);
  fDealerChanged = 1;
  mNextHandNumber();
}

void tGame::mNextTurn() {
  int32_t seat = mSeatOf(fCurrentPlayer);
  // These three lines tidy up the player whose turn is ending, so they have to precede the change
  // of player.
  fCurrentPlayer->fPendingAction = tPlayer::kNoAction;
  fCurrentPlayer->fHand->mSortTiles();
  fCurrentPlayer->fFirstTurn = 0;
  seat = (seat + 1) % 4;
  mSetCurrentPlayer(fSeatOrder[static_cast<size_t>(seat)]);
  // Dead hands are skipped, but with four of them there is nobody to stop at, so the skipping is
  // left out and the next seat simply becomes current.
  const bool allDead = std::all_of(fPlayers.begin(), fPlayers.end(), [](const tPlayer* p) { return p->fDeadHand; });
  for (int32_t i = 0; !allDead && i < 4 && fCurrentPlayer->fDeadHand; ++i) {
    seat = (seat + 1) % 4;
    mSetCurrentPlayer(fSeatOrder[static_cast<size_t>(seat)]);
  }
  if (fTable != nullptr) fTable->mHiliteCurrentPlayer();
  mSetState(kNextDraw, kSource, kLine);
}

bool tGame::mAllPassed() const {
  return std::all_of(fPlayers.begin(), fPlayers.end(), [](const tPlayer* p) { return p->fPassed != 0; });
}

// The wind runs 0 to 3 and wraps to 0, which mEndHand takes as the end of a Chinese or Western
// game. The American game leaves both the wind and the hand number alone.
void tGame::mAdvanceRoundWind() {
  if (fRuleSet == kMJAmerican) return;
  fHandNumber = 1;
  fRoundWind = (fRoundWind + 1) % 4;
}

bool tJapaneseGame::mDealerKeepsDealAfterWallGame() const {
  const tPlayer* dealer = fSeatOrder[0];
  const tPlayer* firstDealer = fTurnOrder[0];
  const tPlayer* nextDealer = fSeatOrder[1];
  // Being one tile short is not enough once fDealerChips reaches 5: with 5 chips and fMeetsMinimum
  // at 0, a dealer in tenpai still counts as not ready.
  const bool notReady = !dealer->fHand->fTenpai || (fDealerChips >= 5 && !dealer->fMeetsMinimum);
  // If the next dealer is the first dealer, passing the deal would close the round. In round wind
  // 1 the dealer therefore keeps it, ready or not.
  const bool southLast = fRoundWind == 1 && firstDealer == nextDealer;
  const bool eastOnlyLast = fRules.MJEastRoundOnly != 0 && firstDealer != nextDealer;
  return !(notReady && !southLast && !eastOnlyLast);
}

// Settles the hand described by fHandResult before the next wall is built: counters are cleared,
// the deal stays or moves, the round may advance and the game may end. The round test near the end
// relies on fDealerChanged, so the rotation has to come first.
void tGame::mEndHand() {
  const int32_t r = fHandResult;
  // Moves 100 from each player to the kitty, 400 in all, and only in the Western game with
  // MJKittyOn set.
  const auto kittyAnte = [&] {
    if (fRuleSet != kMJWestern || static_cast<tWesternGame*>(this)->fRules.MJKittyOn == 0) return;
    for (tPlayer* player : fPlayers) {
      player->fScore -= 100;
      fKitty += 100;
    }
  };
  // With counts set, fJapaneseDiscards and fRiichiMark both become 0, and since riichi is
  // recognised by the first being one more than the second, no player counts as in riichi.
  const auto clearRiichi = [&](bool counts) {
    for (tPlayer* player : fPlayers) {
      if (counts) {
        player->fJapaneseDiscards = 0;
        player->fRiichiMark = 0;
        player->fLastDiscardMove = 0;
      }
      player->fIppatsu = player->fFirstTurnDiscard = 0;
    }
  };
  fDealerChanged = 0;
  mSetDiscard(nullptr);
  fSettlementDone = 0;
  for (tPlayer* player : fPlayers) {
    player->fFalseDeclared = player->fDeadHand = 0;
    player->fPendingAction = tPlayer::kNoAction;
  }
  if (fRuleSet == kMJJapanese) clearRiichi(false);
  fMoveNumber = 0;
  if (r == kWallExhausted) {
    // This is on top of the ante for the next hand further down, so after a Western wall game each
    // player pays 200 before play resumes.
    kittyAnte();
    if (fRuleSet == kMJJapanese) {
      if (!static_cast<tJapaneseGame*>(this)->mDealerKeepsDealAfterWallGame()) mRotateDealer();
    }
    if (fRuleSet == kMJAmerican) {
      mRotateDealer();
    } else {
      // In the Japanese game the chip is added even when the deal has just moved, so the count
      // passes to the new dealer.
      ++fDealerChips;
    }
  } else if (r == kAbortiveDraw) {
    ++fDealerChips;
  } else if ((r == 0 && fRuleSet != kMJAmerican) || r == kNoHandYet) {
    if (r == 0) {
      ++fDealerRepeats;
      ++fDealerChips;
      ++fDealerWins;
    }
    // fDealerRepeats counts dealer wins since the last rotation, so the eighth one moves the deal.
    // The rotation sets the counter back to 0.
    if (fRuleSet == kMJWestern && fDealerRepeats > 7 && static_cast<tWesternGame*>(this)->mUsesGoulash())
      mRotateDealer();
    if (fRuleSet == kMJChinese && fDealerWins == 13) mRotateDealer();
    clearRiichi(true);
  } else {
    // Reached for a win by another seat, for a dealer's win in the American game and for results
    // such as a false declaration.
    mRotateDealer();
    fDealerChips = 0;
    clearRiichi(true);
  }
  // The first dealer also sits in seat 0 on the opening hand, so fDealerChanged is needed to tell
  // a completed round from a deal that never moved.
  if (fTurnOrder[0] == fSeatOrder[0] && fDealerChanged) {
    mAdvanceRoundWind();
    if (fRuleSet == kMJJapanese) {
      const bool eastOnly = static_cast<tJapaneseGame*>(this)->fRules.MJEastRoundOnly != 0;
      if (fRoundWind == 2 || (eastOnly && fRoundWind == 1)) {
        mSetState(kGameOver, kSource, kLine);
        // Together with the rotation above this makes four, which restores the seats of the last
        // hand: D A B C became A B C D and ends as D A B C again.
        for (int32_t i = 0; i < 3; ++i) mRotateDealer();
        fRoundWind = 1;
      }
    } else if (fRoundWind == 0 && fRuleSet != kMJAmerican) {
      mSetState(kGameOver, kSource, kLine);
    }
  }
  // At hand numbers 9, 18 and so on, the first two seats change places. The number can pass 9
  // because mAdvanceRoundWind does not reset it in the American game.
  if (fRuleSet == kMJAmerican && fHandNumber % 9 == 0) {
    std::swap(fSeatOrder[0], fSeatOrder[1]);
    if (fTable != nullptr) {
      fStage->mPlaySound(kSoundMJPivot);
      mHint("tMJHelpPivot");
      fTable->mSetHoldUntil(fStage->mGetFrameTime() + 5000000);
    }
  }
  // The ante of the next hand; a game that ends here plays no further hand and takes none.
  if (fRequestedState != kGameOver) kittyAnte();
  // The dealer opens the hand, whether or not the deal moved.
  if (fCurrentPlayer != fSeatOrder[0]) mSetCurrentPlayer(fSeatOrder[0]);
}

// The check steps.

bool tGame::mStepWinCheck() {
  // Returns false to be called again and true when finished, with fCheckIndex holding the place
  // between calls. The lists are cleared here because mStepClaimCheck would read leftovers as
  // wins.
  if (mGetSpecialHandsUsage() == 2) {
    for (tPlayer* player : fPlayers) player->fSpecialHands.clear();
    return true;
  }
  const bool japanese = fRuleSet == kMJJapanese;
  const auto inRiichi = [](const tPlayer* p) { return p->fJapaneseDiscards == p->fRiichiMark + 1; };
  if (fStateAfterClaims == kPlayerTurn) {
    tPlayer* p = fCurrentPlayer;
    bool selfDrawn = false;
    if (japanese && !inRiichi(p)) {
      const tMJLogicTile* latest = p->fHand->fLastDrawn;
      // False when the latest tile has a claimer and the hand is furiten. Outside the Japanese
      // game, and in riichi, the flag stays false.
      selfDrawn = !(latest != nullptr && latest->fClaimer != nullptr && p->fHand->mIsFuriten(kMJNoKind));
    }
    const bool done = fSpecialMatcher->mCheckHand(*p->fHand, selfDrawn);
    if (!p->fSpecialHands.empty()) p->fCanWin = 1;
    return done;
  }
  if (fStateAfterClaims == kClaimWindow && fCheckIndex < 4) {
    tPlayer* p = fPlayers[static_cast<size_t>(fCheckIndex)];
    if (p != fCurrentPlayer) {
      // The discard is lent to the hand for one call and taken back even if the matcher is not
      // done, so no hand holds it between frames.
      p->fHand->mAddTile(fCurrentDiscard);
      const bool done = fSpecialMatcher->mCheckHand(*p->fHand, false);
      p->fHand->mRemoveTile(fCurrentDiscard);
      if (done) ++fCheckIndex;
    } else if (japanese && p->fCanWin) {
      if (fSpecialMatcher->mCheckHand(*p->fHand, true)) ++fCheckIndex;
    } else {
      ++fCheckIndex;
    }
    return false;
  }
  if (japanese && fStateAfterClaims == kHandOver && fCheckIndex <= 3) {
    tPlayer* p = fPlayers[static_cast<size_t>(fCheckIndex)];
    // A hand in riichi meets the minimum without being matched. mDealerKeepsDealAfterWallGame
    // reads the flag afterwards.
    if (inRiichi(p)) {
      p->fMeetsMinimum = 1;
      ++fCheckIndex;
    } else if (fSpecialMatcher->mCheckHand(*p->fHand, true)) {
      ++fCheckIndex;
    }
    return false;
  }
  // mStepClaimCheck uses the same index and expects to start at 0.
  fCheckIndex = 0;
  return true;
}

bool tGame::mStepClaimCheck() {
  // A special hand already found settles the matter, and the ordinary arrangements are then not
  // searched.
  const auto findsWin = [](tPlayer* p) {
    return !p->fSpecialHands.empty() || p->fHand->mFindWinningArrangements(p->fWinningArrangements);
  };
  // A kong being declared: step 0 tests the declarer as after a draw, steps 1 to 4 the four
  // players on the added tile.
  const bool kong = fRequestedState == kClaimAll;
  int32_t i = fCheckIndex;
  if (fStateAfterClaims == kPlayerTurn && (!kong || i == 0)) {
    tPlayer* p = fCurrentPlayer;
    p->mDeleteWinningArrangements();
    // A disconnected Japanese dealer on the first turn gets fCanWin whatever the hand holds.
    const bool disconnectedDealer = fRuleSet == kMJJapanese && p == fSeatOrder[0] && p->fFirstTurn && p->fDisconnected;
    p->fCanWin = findsWin(p) || disconnectedDealer;
    if (!kong) {
      fCheckIndex = 0;
      return true;
    }
    fCheckIndex = 1;
    return false;
  }
  // Shifts a kong's steps 1 to 4 onto players 0 to 3. Step 5 gives 4, fails the range test and
  // ends the check.
  if (kong) --i;
  if ((fStateAfterClaims == kClaimWindow || kong) && i >= 0 && i < 4) {
    tPlayer* p = fPlayers[static_cast<size_t>(i)];
    p->mDeleteWinningArrangements();
    // Nobody wins on their own discard or on a joker. The null test has to stand before the look
    // at fKind.
    if (p == fCurrentPlayer || fCurrentDiscard == nullptr || fCurrentDiscard->fKind == kMJJoker) {
      p->fCanWin = 0;
    } else {
      p->fHand->mAddTile(fCurrentDiscard);
      p->fCanWin = findsWin(p);
      p->fHand->mRemoveTile(fCurrentDiscard);
    }
    ++fCheckIndex;
    return false;
  }
  fCheckIndex = 0;
  return true;
}

tString tGame::mGetPositionTag(int32_t n) {
  tString tag("tPos");
  tag.mAppendNumber(n, 1);
  return tag;
}
