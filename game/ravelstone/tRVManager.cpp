/*
 * Deals and starts a Ravelstone game, steps it frame by frame and applies the packets that arrive.
 * Each packet enters through mHandle: mGuard tests it against the present state, mExecute applies
 * it, then come the game-over check and the hook. Click requests are queued in the game, and the
 * host's answers bring the actual change. mFrame must set fNow before its other steps, because the
 * computer's hold, the cleanup and the power texts are all timed against it. The remaining methods
 * turn click results into sounds and judge the finished game's score.
 */
#include "game/ravelstone/tRVManager.h"

#include <algorithm>
#include <variant>

#include "engine/foundation/tDebug.h"
#include "game/ravelstone/tRVAI.h"

namespace {

// Seats run from 0 to 4.
bool gPlayer(int32_t player) { return player >= 0 && player <= 4; }
// Player 5 stands for no player and is let through only in a refusal: 5 passes with accepted false
// and fails with accepted true.
bool gPlayerOrNone(int32_t player, bool accepted) { return gPlayer(player) || (!accepted && player == 5); }

}  // namespace

// Game code such as mDeclarePower calls back into the manager, so the game receives this pointer
// before anything is dealt.
tRVManager::tRVManager() {
  fGame.mAttachManager(this);
  fGame.mAttachRavelstone(this);
}

// The opponent is deleted through the game while fGame still exists; members are destroyed only
// after this body has run.
tRVManager::~tRVManager() { fGame.mDeleteOpponent(); }

void tRVManager::mAttachServices(tRVNetwork* network, tRVStage* stage, tRVScreen* screen) {
  fGame.mAttachServices(network, stage, screen);
}

// Clears what is left of the last result before dealing, so that the new game starts undecided and
// its score can be handled again.
void tRVManager::mDealAndSend() {
  fOutcome = 0;
  fScoreHandled = 0;
  fResultShown = 0;
  fGameOverPosted = 0;
  // Dealing needs positions to lay tiles on, so an empty layout is replaced first.
  if (fGame.mGetLayout().mNumPositions() == 0) fGame.mUseBuiltInLayout();
  fGame.mNewGame();
  // Written after the deal, so the packet carries the new tiles. The tag must be 0xFF, since
  // mExecute ignores an arrangement with another one.
  fGame.mNet().mSend(tRVArrangementCommand{0xFF, fGame.mWriteArrangement()});
}

void tRVManager::mStartNewGame() {
  fGame.mRestartGame();
  mRefreshPlayScreen();
  mUI().mLayOutTiles(false);
  mUI().mUpdateMenus();
  if (mUI().mGetOption(kRVOptionVoices)) {
    mUI().mPlaySound(6, 1);
    // Until fNow reaches this time mIdle returns early, so the computer does not move while the
    // opening voice starts.
    fComputerHoldUntil = fNow + 1000000;
  }
}

// The clock is set first because the steps below compare their times with it. Waiting clicks and
// moves are handled before mIdle, so the computer thinks about the position they lead to.
void tRVManager::mFrame(double now) {
  fNow = now;
  mRefreshPlayScreen();
  mStepPowerTexts();
  mIdle();
}

// The waiting removal, moves and clicks are worked off before the parts are updated, so the screen
// shows their effect at once. The click sounds call this too, so queued work can also run in the
// middle of mExecute, not just once a frame.
void tRVManager::mRefreshPlayScreen() {
  fGame.mHostRemovePair();
  fGame.mHostProcessMoves();
  fGame.mHostProcessClicks();
  fGame.mHostProcessSpaceClicks();
  mUI().mUpdateParts();
  if (mUI().mHasActionPanel()) mUI().mShowHandPictures();
}

// Looks at both hands as well as the Heart, Limb and board, and stops at the first tile found.
bool tRVManager::mAnyGroupTileRemoving() {
  tTileLayout& layout = fGame.mGetLayout();
  // A position that counts as empty while a tile is still attached holds a tile on its way out.
  auto removing = [](const tTilePos* p) { return p != nullptr && p->fTileObj != nullptr && p->mIsEmpty(); };
  for (int32_t i = 0; i < layout.mHeartCount(); ++i)
    if (removing(layout.mHeartPosition(i))) return true;
  for (int32_t i = 0; i < layout.mLimbCount(); ++i)
    if (removing(layout.mLimbPosition(i))) return true;
  for (int32_t i = 0; i < layout.mGroup3Count(); ++i)
    if (removing(layout.mGroup3Position(i))) return true;
  for (int32_t i = 0; i < layout.mSlayerCount(); ++i)
    if (removing(layout.mSlayerPosition(i))) return true;
  for (int32_t i = 0; i < layout.mMasterCount(); ++i)
    if (removing(layout.mMasterPosition(i))) return true;
  return false;
}

void tRVManager::mIdle() {
  // A negative time means no cleanup has been planned; the first call makes it due at once.
  if (fNextCleanup < 0) fNextCleanup = fNow;
  // Holds back both the cleanup and the computer while a dialog is open, the hold runs, packets
  // are outstanding or a tile is still leaving, so neither acts on a half-changed board.
  if (fDialogOpen || fNow < fComputerHoldUntil || !fGame.mNet().mAllCaughtUp() || mAnyGroupTileRemoving()) return;
  if (mNetworkGame() && fNow >= fNextCleanup) {
    // Drops the selection of the seat that is not to move: seat 1 when seat 0 moves, otherwise
    // seat 0.
    fGame.mDeselect(fGame.mGetCurrentPlayer() == 0 ? 1 : 0);
    fNextCleanup = fNow + kCleanupInterval;
  }
  tRVAI* opponent = fGame.mOpponent();
  // The computer plays seat 1, and only in an undecided game without two human players. A pending
  // power must be settled first, as it can still change the board and the turn.
  if (fOutcome == 0 && !fGame.mPowerDecisionPending() && fGame.mGetCurrentPlayer() == 1 && fGame.fBothHuman == 0 &&
      opponent != nullptr) {
    mUI().mLayOutTiles(false);
    opponent->mThink(fNow);
  }
}

// ---------------------------------------------------------------------------------------------
// The packet guard: every field in range, requests only from the machine of their seat (and in a
// network game only for the player to move), answers only from the host.

const char* tRVManager::mGuard(const tRVCommand& command, const tRVSender& sender) {
  // Returns null for a packet that may be applied, otherwise the reason it is dropped. Ranges are
  // tested before the values are used to look up tiles or positions.
  const int32_t tiles = fGame.mTileCount();
  const int32_t spaces = fGame.mSpaceCount();
  const bool network = mNetworkGame();
  const int32_t mover = fGame.mGetCurrentPlayer();
  // The sender must play the seat it names. The turn is tested only in a network game: there, a
  // request for seat 1 while seat 0 is to move is dropped, while a local game lets it through to
  // the game's own rules.
  auto request = [&](int32_t player) -> const char* {
    if (!gPlayer(player)) return "player out of range";
    if (!sender.mPlays(player)) return "a request for a seat its sender does not play";
    if (network && player != mover) return "a request of the player not to move";
    return nullptr;
  };
  auto answer = [&]() -> const char* { return sender.fFromHost ? nullptr : "an answer not from the host"; };
  // Done and Draw share the generic entry at the end. A new command type with an fPlayer field
  // would fall into it silently, so it needs its own entry here; mExecute has no such catch-all.
  return std::visit(
      tOverloads{[&](const tClickCommand& c) -> const char* {
                   if (c.fTile < 0 || c.fTile >= tiles) return "tile out of range";
                   return request(c.fPlayer);
                 },
                 [&](const tClickAckCommand& c) -> const char* {
                   if (!gPlayerOrNone(c.fPlayer, c.fAccepted)) return "player out of range";
                   if (c.fTile < 0 || c.fTile >= tiles) return "tile out of range";
                   return answer();
                 },
                 [&](const tRVSpaceClickCommand& c) -> const char* {
                   if (c.fSpace < 0 || c.fSpace >= spaces) return "space out of range";
                   return request(c.fPlayer);
                 },
                 [&](const tRVSpaceAckCommand& c) -> const char* {
                   if (!gPlayerOrNone(c.fPlayer, c.fAccepted)) return "player out of range";
                   if (c.fSpace < 0 || c.fSpace >= spaces) return "space out of range";
                   return answer();
                 },
                 [&](const tRVArrangementCommand&) -> const char* { return answer(); },
                 [&](const tRVPowerCommand& c) -> const char* {
                   if (!gPlayer(c.fPlayer)) return "player out of range";
                   if (c.fPower < 0 || c.fPower > 5) return "power type out of range";
                   // The sizes must agree with kScrambleSize and kRecordSize in the power code.
                   if (c.fData.size() != (c.fPower == kRVScramble ? 100u : 8u)) return "power record of the wrong size";
                   if (const char* problem = answer()) return problem;
                   if (c.fPlayer != fGame.fSlayerPlayer) return "a power not of the Slayer";
                   // The host applied it as it drew it; every other machine applies it here.
                   if (fGame.mNet().mIsHost()) return nullptr;
                   // A power is accepted only while a removal waits for it, so the same record
                   // cannot be applied twice.
                   if (!fGame.mPowerDecisionPending()) return "a power with no pair of power tiles removed";
                   return fGame.mPowerRecordProblem(c.fPower, c.fData.data(), c.fData.size());
                 },
                 [&](const tPairRemovalCommand& c) -> const char* {
                   if (!gPlayer(c.fFirstPlayer) || !gPlayer(c.fSecondPlayer)) return "player out of range";
                   if (c.fFirstTile < 0 || c.fFirstTile >= tiles || c.fSecondTile < 0 || c.fSecondTile >= tiles ||
                       c.fFirstTile == c.fSecondTile)
                     return "tile out of range";
                   if (const char* problem = answer()) return problem;
                   // The state is looked at only after the sender is known to be the host and both
                   // indices are in range.
                   if (!mLive(c.fFirstTile) || !mLive(c.fSecondTile)) return "a pair of a tile not in play";
                   if (!fGame.mTilesMatch(*fGame.mGetTile(c.fFirstTile), *fGame.mGetTile(c.fSecondTile)))
                     return "a pair of tiles that do not match";
                   return nullptr;
                 },
                 [&](const tRVMoveCommand& c) -> const char* {
                   if (!gPlayer(c.fPlayer)) return "player out of range";
                   if (c.fTile < 0 || c.fTile >= tiles) return "tile out of range";
                   if (const char* problem = answer()) return problem;
                   const tTilePos* to = fGame.mGetLayout().mFindPosition(c.x, c.y, c.z);
                   // A tile that is still leaving keeps the position occupied here, because the
                   // test is on the attached tile and not on mIsEmpty.
                   if (to == nullptr || to->fTileObj != nullptr) return "a move to no empty position";
                   if (!fGame.mHandHoldsTile(mover, c.fTile)) return "a move of a tile not in the mover's hand";
                   return nullptr;
                 },
                 [&](const auto& c) -> const char* {  // Done and Draw: the host's re-sending, or a request
                   // The host checked seat and turn when the request came in, so its re-sending
                   // needs only a valid seat.
                   if (sender.fFromHost) return gPlayer(c.fPlayer) ? nullptr : "player out of range";
                   if (const char* problem = request(c.fPlayer)) return problem;
                   return c.fPlayer == fGame.fSlayerPlayer ? nullptr : "Done or Draw not of the Slayer";
                 }},
      command);
}

// A tile is in play if it has a position other than the wall or the match position and is not
// removed; tiles in the hands count.
bool tRVManager::mLive(int32_t tile) {
  tTileObj* t = fGame.mGetTile(tile);
  tTileLayout& layout = fGame.mGetLayout();
  return t != nullptr && t->fPos != nullptr && t->fPos != layout.mMatchPosition() &&
         t->fPos != layout.mWallPosition() && t->fState != tTileObj::kStateRemoved;
}

// Returns false for a dropped packet, which leaves the game untouched.
bool tRVManager::mHandle(const tRVCommand& command, const tRVSender& sender) {
  if (const char* problem = mGuard(command, sender)) {
    gDebugReport("Ravelstone: dropped a packet of type %d: %s\n", gRVCommandType(command), problem);
    return false;
  }
  mExecute(command, sender);
  // Skipped once an outcome is set, so a decided game is not judged again here.
  if (fOutcome == 0) fGame.mCheckGameOver();
  // Called after the change, so the hook sees the new state; it also runs for packets that
  // mExecute chose to ignore.
  if (fAppliedHook) fAppliedHook(command, sender);
  return true;
}

// Does not repeat the guard's range checks, so a command must pass mGuard before it comes here.
void tRVManager::mExecute(const tRVCommand& command, const tRVSender& sender) {
  std::visit(tOverloads{[&](const tClickCommand& c) {
                          // The time is clamped once, and the request and its queue entry share
                          // the same value.
                          const uint32_t time = fGame.mClampTime(c.fTime);
                          fGame.mRequestClick(c.fPlayer, c.fTile, time);
                          fGame.mQueueClick({c.fPlayer, c.fTile, time});
                        },
                        [&](const tClickAckCommand& c) {
                          // A refusal takes back what the request had marked, and no click result
                          // is reported for it.
                          if (!c.fAccepted) {
                            fGame.mRefuseClick(c.fPlayer, c.fTile);
                            return;
                          }
                          const int32_t result = fGame.mOnTileClick(c.fPlayer, c.fTile, c.fTime);
                          mTileClickSounds(result);
                          mUI().mClickResult(2, result);
                        },
                        [&](const tRVSpaceClickCommand& c) {
                          const uint32_t time = fGame.mClampTime(c.fTime);
                          fGame.mTrySelectSpace(c.fPlayer, c.fSpace, time);
                          fGame.mQueueSpaceClick({c.fPlayer, c.fSpace, time});
                        },
                        [&](const tRVSpaceAckCommand& c) {
                          if (!c.fAccepted) {
                            fGame.mClearSelections(c.fPlayer, c.fSpace);
                            return;
                          }
                          const int32_t result = fGame.mOnSpaceClick(c.fPlayer, c.fSpace);
                          mSpaceClickSounds(result);
                          mUI().mClickResult(18, result);
                        },
                        [&](const tRVArrangementCommand& c) {
                          if (c.fTag != 0xFF) return;
                          // If the arrangement cannot be read, the result flags and the screen
                          // stay as they are and no ready message goes out.
                          if (!fGame.mReadArrangement(c.fBytes.data(), c.fBytes.size(), fGame.mNet().mIsHost())) return;
                          fOutcome = 0;
                          fScoreHandled = 0;
                          fResultShown = 0;
                          fGameOverPosted = 0;
                          fTileSetFellBack = 0;
                          if (mUI().mHasActionPanel()) mUI().mLoadRoleNames();
                          mUI().mRebuildAfterArrangement();
                          mUI().mLayOutTiles(true);
                          // Sent last, when the tiles are in place and the screen has been
                          // rebuilt.
                          fGame.mNet().mSendReady();
                        },
                        [&](const tRVPowerCommand& c) {
                          if (c.fPlayer != fGame.fSlayerPlayer) return;
                          // mApplyPower returns true only if the turn still has to be ended here.
                          // The game-over check comes first, so a finished game does not pass to
                          // another turn.
                          if (fGame.mApplyPower(c.fPlayer, c.fPower, c.fData.data(), c.fData.size()) &&
                              fGame.mCheckGameOver() == kRVPlayOn)
                            fGame.mEndTurn();
                          if (mUI().mHasActionPanel()) mUI().mUpdateButtons();
                        },
                        [&](const tPairRemovalCommand& c) {
                          fGame.mRemovePair(c.fFirstPlayer, c.fSecondPlayer, c.fFirstTile, c.fSecondTile);
                        },
                        [&](const tRVMoveCommand& c) { fGame.mOnTileMoved(c.fPlayer, c.fTile, c.x, c.y, c.z); },
                        [&](const tRVDoneCommand& c) {
                          // Done takes two steps. The seat's request makes the host send the
                          // command again, and the host's copy is the one that changes the game;
                          // other machines ignore the request.
                          if (!sender.fFromHost) {
                            if (fGame.mNet().mIsHost()) fGame.mNet().mSend(c);  // accepted: every machine applies it
                            return;
                          }
                          fGame.mSlayerDone(c.fPlayer);
                        },
                        [&](const tRVDrawCommand& c) {
                          // The same two steps as for Done, so no machine draws before the host
                          // has agreed.
                          if (!sender.fFromHost) {
                            if (fGame.mNet().mIsHost()) fGame.mNet().mSend(c);
                            return;
                          }
                          fGame.mSlayerDraw(c.fPlayer);
                        }},
             command);
}

// Accepted clicks refresh the screen before the sound, so that what is heard is already visible.
void tRVManager::mTileClickSounds(int32_t result) {
  switch (result) {
    case kRVPairRequested:
      mRefreshPlayScreen();
      mUI().mPlaySound(0, 1);
      // With animations off, the second sound is played right here.
      if (!mUI().mGetOption(kRVOptionAnimations)) mUI().mPlaySound(4, 1);
      break;
    case kRVSelected:
    case kRVSelectionMoved:
    case kRVDeselected:
      mRefreshPlayScreen();
      mUI().mPlaySound(0, 1);
      break;
    case kRVRefused: mUI().mPlaySound(1, 1); break;
    case kRVNotPlayable:
      mUI().mPlaySound(1, 1);
      gDebugReport("HEY!  Got bad info on a tile click!  What's up with that?!@?!\n");
      break;
    // These give no sound for a tile click, though mSpaceClickSounds has one for each of them.
    case kRVMoveRequested:
    case kRVSpaceTaken:
    case kRVNoSelection: break;
    default:
      // Results from 8 to 16 without a case of their own sound like a refusal; other unknown
      // results stay silent.
      if (result >= 8 && result <= 16) mUI().mPlaySound(1, 1);
      break;
  }
}

// Here a taken space or a missing selection counts as a refused click and is heard, unlike in
// mTileClickSounds. Results not listed are silent.
void tRVManager::mSpaceClickSounds(int32_t result) {
  switch (result) {
    case kRVNotPlayable:
      mUI().mPlaySound(1, 1);
      gDebugReport("HEY!  Got bad info on a space click!  What's up with that?!@?!\n");
      break;
    case kRVMoveRequested:
      mRefreshPlayScreen();
      mUI().mPlaySound(0, 1);
      break;
    case kRVSpaceTaken:
    case kRVHeartFirst:
    case kRVLimbFirst:
    case kRVNotInHand:
    case kRVNoSelection:
    case kRVHandTileUsed: mUI().mPlaySound(1, 1); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// The finished game.

double tRVManager::mGetGameValue(int32_t kind) {
  // Kind 11 is the only value provided; other kinds give 0.
  if (kind != 11) return 0;
  const int32_t slayer = *fGame.mScoreOf(kRVSlayer);
  const int32_t master = *fGame.mScoreOf(kRVMaster);
  // Against the computer the value is the score of seat 0, whichever role that seat plays.
  if (fGame.fBothHuman == 0) return fGame.fSlayerPlayer != 0 ? master : slayer;
  // With two human players the higher score counts and equal scores give 0: 120 against 95 gives
  // 120.
  return slayer == master ? 0 : std::max(slayer, master);
}

bool tRVManager::mShouldRecordScore(double score) {
  // A score is considered once per game, and not in a network game; mDealAndSend or a new
  // arrangement clears the mark.
  if (fScoreHandled != 0 || mNetworkGame() || fGame.mRVStage().mIsNetworkGame()) return false;
  const eRVOutcome r = fGame.mCheckGameOver();
  if (fGame.fBothHuman != 0 && r != kRVTie) return mIsHighScore(score);
  const bool slayerWin = r == kRVSlayerBigWin || r == kRVSlayerPointWin;
  const bool masterWin = r == kRVMasterBigWin || r == kRVMasterPointWin;
  // Against the computer, the winning role must belong to seat 0; a win by the computer is not
  // recorded.
  if ((slayerWin && fGame.fSlayerPlayer == 0) || (masterWin && fGame.fMasterPlayer == 0)) return mIsHighScore(score);
  return false;
}

bool tRVManager::mIsHighScore(double score) {
  // Scores below 1 never qualify, even when the list has a free place.
  if (score < 1.0) return false;
  const int64_t tenth = fGame.mRVStage().mGetWallOfFameText("RvWS09").mToLong();
  // A stored 0 counts as a free place. Otherwise the score must be higher, not equal: against 500,
  // a score of 500 fails and 501 qualifies.
  return tenth == 0 || static_cast<double>(tenth) < score;
}

void tRVManager::mStartPowerText(int32_t power) {
  if (mUI().mHasActionPanel()) {
    mUI().mShowPower(power);
    mUI().mSetPowerBlink(true);
  }
  // Starts from the present time, so a power declared while another text is showing restarts the
  // interval.
  fPowerTextTime = fNow + kPowerTextInterval;
}

void tRVManager::mStopPowerTexts() {
  if (mUI().mHasActionPanel()) {
    mUI().mShowPower(kRVNoPower);
    // Texts are still left, so the timer keeps running and mStepPowerTexts clears them later.
    if (mUI().mExpirePowerTexts()) return;
  }
  fPowerTextTime = 0;
}

void tRVManager::mStepPowerTexts() {
  // A time of 0 means that no text is running.
  if (fPowerTextTime <= 0 || fNow < fPowerTextTime) return;
  bool remain = false;
  if (mUI().mHasActionPanel()) {
    mUI().mSetPowerBlink(true);
    mUI().mNextPowerText();
    remain = mUI().mExpirePowerTexts();
  }
  // The next step is counted from this frame, so a late frame delays the texts instead of making
  // several steps at once. With no text left, or no panel, the timer stops.
  fPowerTextTime = remain ? fNow + kPowerTextInterval : 0;
}
