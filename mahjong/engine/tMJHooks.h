// What the mah-jongg rules engine needs of the layers above it and of the parts built beside it:
// the table manager, the tile sprites, the application stage with its string tables, the network
// object and the computer players. The engine reaches them only through these interfaces, whose
// defaults answer as a program without a screen, a sound or a peer: nothing is shown, every
// preference is its default, every text is "???", no network game runs and the computer players
// want nothing. The game holds them (tGame::fTable, which stays null without a table, fStage and
// its siblings). Tests set answers by overriding them. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tMJAction.h"
#include "mahjong/engine/tMJTileKinds.h"

class tGame;
class tHand;
class tMJLogicTile;
class tPlayer;
class tTileSet;

// The table sprite of one tile record (the table draws it; the record only asks it to follow).
class tMJTileSprite {
 public:
  virtual ~tMJTileSprite() = default;
  virtual void mHide() {}
  virtual void mUpdateFromLogicTile() {}
  virtual void mSetLogicTile(tMJLogicTile* /*tile*/) {}
  virtual void mSetStacking(int32_t /*value*/) {}
  virtual int16_t mGetScreenX() const { return 0; }
  // The tile's own short animation and its sound (`play`; else only a refresh).
  virtual void mAnimate(bool /*play*/) {}
};

// The table manager, its hint box and the actions bar.
class tMJTableHooks {
 public:
  virtual ~tMJTableHooks() = default;
  virtual void mRedraw() {}
  virtual void mDisplayHand(tPlayer* /*player*/) {}
  virtual void mDisplayDeadWall() {}
  virtual void mShowWallCount() {}
  // A hint by its string tag, about the given player.
  virtual void mShowHint(const char* /*tag*/, tPlayer* /*player*/) {}
  // The complete bouquet's display takes the fourth tile's sprite.
  virtual void mAnimateBouquet(tMJTileSprite* /*sprite*/) {}
  // A new set's tile animates at the table's next step (a kong, a claimed set, its jokers settled).
  virtual void mAnimateTile(tMJTileSprite* /*sprite*/) {}
  virtual void mShowDeadHandNotice(const char* /*tag*/) {}
  virtual void mUpdateActionButtons() {}
  // The computer plays the human seats.
  virtual bool mIsAITakeOver() { return false; }
  virtual void mSetAutoPassDeadline(double /*frameTime*/) {}
  virtual void mSetHoldUntil(double /*frameTime*/) {}
  // The local user's answer in the claim window is forgotten (a new turn or claim round).
  virtual void mClearUserAnswered() {}
  virtual void mUpdateMenus() {}
  // The frame time at which the game entered its state.
  virtual void mSetStateTime(double /*frameTime*/) {}
  // The host's options packet went out.
  virtual void mNoteOptionsSent() {}
  // The table waits for the echo of the arrangement or dice packet before it enters a state.
  virtual void mSetAwaitingPacket() {}
  // A dialog is open on the dialog layer (the joker state waits for it).
  virtual bool mIsDialogOpen() { return false; }
  // The joker dialog for the local user: which kind the joker of the set stands for.
  virtual void mOpenJokerDialog(tTileSet* /*set*/, tMJLogicTile* /*joker*/) {}
  // The claim notice of the four claim codes (by seat index); 76 and 81 are the Charleston's.
  virtual void mShowClaimNotice(int32_t /*code*/, const int32_t* /*claims*/) {}
  virtual void mPlayCallout(int32_t /*kind*/, int32_t /*seat*/) {}
  // A one-button message by its string tag, naming a player.
  virtual void mShowMessage(const char* /*tag*/, tPlayer* /*player*/) {}
  // The yes-or-no question of the nine-terminals redeal, answered through mGetRedealAnswer
  // (2 while unanswered, 0 yes, 1 no).
  virtual void mAskRedeal(const char* /*tag*/) {}
  virtual int32_t mGetRedealAnswer() { return 2; }
  virtual void mHiliteCurrentPlayer() {}
  // An action packet went out for the current step (the computer players set it after posting).
  virtual void mSetActionSent() {}
  // The table's extra winning tile shows the tile record (the first winner's copy of the discard
  // in a Japanese double win); none shows nothing.
  virtual void mShowExtraWinningTile(tMJLogicTile* /*tile*/) {}
};

// The application stage: integer preferences, the texts of the string tables, sounds, voices and
// the frame time.
class tMJStageHooks {
 public:
  virtual ~tMJStageHooks() = default;
  virtual int32_t mGetPref(const char* /*key*/, int32_t fallback) { return fallback; }
  // The text of a string tag; "???" for a tag the tables lack.
  virtual tString mGetText(const char* /*tag*/) { return tString("???"); }
  virtual void mPlaySound(int32_t /*sound*/) {}
  virtual void mPlayVoice(int32_t /*voice*/) {}
  virtual double mGetFrameTime() { return 0; }  // microseconds
  virtual tString mGetPrefString(const char* /*key*/, const tString& fallback) { return fallback; }
  virtual void mSetPrefString(const char* /*key*/, const tString& /*value*/) {}
  // A data file of the game's folders (a card, the melds), whole; false when it is missing or
  // larger than limit.
  virtual bool mReadDataFile(const tString& /*path*/, size_t /*limit*/, std::vector<uint8_t>& /*bytes*/) {
    return false;
  }
  // A message to the user by its string tag, with a detail (a file name) for its text.
  virtual void mReportProblem(const char* /*tag*/, const tString& /*detail*/) {}
  // The clock part's time in microseconds, for the check slices; a clock that stands still lets
  // every slice run to its end.
  virtual double mGetClockTime() { return 0; }
  // The in-game music, when none is playing.
  virtual void mStartMusicIfSilent() {}
  // A new game: the next variant of the table's background picture, and the music (-1: the
  // stage's choice of track).
  virtual void mNextBackgroundVariant() {}
  virtual void mPlayMusic(int32_t /*track*/) {}
  // The table's right-click pop-up with its two lines at the point: the item chosen, or -1. The
  // stage's pop-up lock is set while one is up; presses on the table do nothing meanwhile.
  virtual int32_t mTrackTablePopup(const tString& /*first*/, const tString& /*second*/, int32_t /*x*/, int32_t /*y*/) {
    return -1;
  }
  virtual bool mPopupLocked() { return false; }
  virtual void mSetPopupLock() {}
};

class tMJNetworkHooks {
 public:
  virtual ~tMJNetworkHooks() = default;
  virtual bool mIsStarting() { return false; }  // a network session is in progress
  virtual int32_t mGetLocalPlayer() { return 0; }
  virtual void mSendReady() {}
  virtual void mNextFrame() {}  // the lock-step frame counter
  // This machine deals the game: a solo game, or the host of a network game.
  virtual bool mIsHost() { return true; }
  // The options packet of a new game: the rule set's options and, American only, the card text.
  virtual void mSendOptions(const tGame& /*game*/, const std::vector<uint8_t>& /*cardText*/) {}
  // The names block that opens a game's state record: the local player, the seats and the
  // start-up record. mReadNames checks the block and, only with commit, takes it over; it
  // consumes the same bytes either way. Without a network object the block is empty.
  virtual void mWriteNames(std::vector<uint8_t>& /*out*/) {}
  virtual bool mReadNames(tVarReader& /*in*/, bool /*commit*/) { return true; }
  // The host's wall order (the arrangement packet) and dice; their echo is applied by the table
  // (tGame::mApplyWallOrder, tGame::mApplyDice).
  virtual void mSendArrangement(int32_t /*player*/, const std::vector<uint8_t>& /*order*/) {}
  virtual void mSendDice(int32_t /*die1*/, int32_t /*die2*/) {}
  virtual void mSendNagareChoice(int32_t /*player*/, int32_t /*choice*/) {}
  // A seat this machine plays (alone, every seat is).
  virtual bool mIsLocalPlayer(int32_t /*seat*/) { return true; }
  // Sends the action as its packet (alone: onto the local queue).
  virtual void mPostAction(const tMJAction& /*action*/) {}
};

// The computer players and their hand planners.
class tMJComputerPlayers {
 public:
  virtual ~tMJComputerPlayers() = default;
  virtual int32_t mChooseWantedTile(tPlayer* /*player*/) { return kMJNoKind; }
  virtual void mRestartPlanner(tPlayer* /*player*/) {}
  // Japanese scoring of a hand without melds: whether the player's planner holds four chows of
  // one kind.
  virtual bool mPlannerHasFourSameChows(tPlayer* /*player*/) { return false; }
  // What the turn engine asks of the computer players; each answers by sending its move
  // (tMJMove) as a person does, never by changing the game.
  virtual void mTakeTurn(tPlayer* /*player*/) {}
  virtual void mConsiderClaim(tPlayer* /*player*/) {}
  virtual void mConsiderClaimAmerican(tPlayer* /*player*/) {}
  virtual void mClaimWin(tPlayer* /*player*/) {}
  virtual void mDecideSet(tPlayer* /*player*/) {}
  virtual void mAssignJokerValues(tPlayer* /*player*/, tTileSet* /*set*/) {}
  virtual void mPassCharleston(tPlayer* /*player*/) {}
  virtual void mPassFrish(tPlayer* /*player*/) {}
  virtual void mPassAmericanCharleston(tPlayer* /*player*/) {}
  virtual void mBlindPassAmerican(tPlayer* /*player*/) {}
  virtual void mPassOptional(tPlayer* /*player*/) {}
  virtual void mPassMish(tPlayer* /*player*/) {}
  virtual void mVoteSecondCharleston(tPlayer* /*player*/) {}
  // The hand planners of the Chinese and Japanese computer players, one per player number: made
  // anew before every hand, told of a fresh hand at its start; the claim window waits until the
  // planner of a player has finished.
  virtual void mCreatePlanners(tGame& /*game*/) {}
  virtual void mDeletePlanners() {}
  virtual void mSetPlannerFreshHand(tPlayer* /*player*/) {}
  virtual bool mIsPlannerFinished(tPlayer* /*player*/) { return true; }
  // One frame's slice of planning (the table calls it every frame of a Chinese or Japanese game).
  virtual void mStepPlanners(tGame& /*game*/) {}
};

// The special-hands matcher: one step of the test of a hand against the game's table of special
// hands (a match is recorded in the player's fSpecialHands); true once every special hand has been
// tested. Without a matcher no hand is special.
class tMJSpecialHandsMatcher {
 public:
  virtual ~tMJSpecialHandsMatcher() = default;
  virtual bool mCheckHand(tHand& /*hand*/, bool /*selfDrawn*/) { return true; }
};

// The answers of a program without stage, peers or computer players: the hooks a game starts with
// and a simulation keeps.
tMJStageHooks& gMJNoStage();
tMJNetworkHooks& gMJNoNetwork();
tMJComputerPlayers& gMJNoComputerPlayers();
tMJSpecialHandsMatcher& gMJNoSpecialHands();
