// tMJManager: the one mah-jongg table. It puts a game on the stage and ties it to the rules
// engine and to the network object: it owns the game (deleting the table deletes it), the
// computer players, the engine's network hooks over the network object and the queue of game
// packets that arrive too early; it is the engine's table hooks. Every game packet (types 20 to
// 37) reaches it as an application event after the network object decoded it: mHandleEvent copies
// it (the sender checked), runs it at once or queues it, and mProcessGameEvent checks its fields
// against the game before anything changes, then applies it. mThink, once a frame, enters the
// state the engine requested, steps the engine, hands over one queued packet and asks the local
// computer players what the state wants of them. What it shows and the dialogs it opens go
// through tMJTableView and tMJTableDialogs (tMJTableView.h). The four subclasses mark the rule
// set the table was built for; all behaviour is the base's. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/gfx/tObjBase.h"
#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tMJHooks.h"
#include "mahjong/table/tMJPacketCopy.h"
#include "mahjong/table/tMJTableNetwork.h"
#include "mahjong/engine/tAI.h"
#include "mahjong/table/tMJTableView.h"

class tMJActionsBar;
class tMJClaimNotice;
class tMJJokerDialog;
class tPairlockNetworkObj;

// What the stage gives the table: its services (preferences, texts, sounds, the frame time), the
// network object, and the visuals and dialogs (none: the stand-ins of tMJTableView.h).
struct tMJTableServices {
  tMJStageHooks* fStage = nullptr;
  tPairlockNetworkObj* fNet = nullptr;
  tMJTableView* fView = nullptr;
  tMJTableDialogs* fDialogs = nullptr;
  tMJCardEngine* fCards = nullptr;  // the American card engine; none: the engine's stand-in
  // Stage width in pixels: over 640 the large table.
  int32_t fStageWidth = 960;
  // The computer plays the user's seat (a table without its actions bar).
  bool fComputerPlaysUser = false;
  // The view the table owns (its display), kept as long as the table.
  std::shared_ptr<tMJTableView> fOwnedView;
};

class tMJManager : public tObjBase, public tMJTableHooks {
 public:
  static constexpr double kSoundWait = 5000000;  // microseconds
  static constexpr double kRedeemHold = 2500000;
  static constexpr double kCalloutHold = 2000000;

  tMJManager(uint32_t localSeat, const tMJTableServices& services);
  ~tMJManager() override;

  // The game of the rule set (a number outside 1-4 is 1) with four players named and kinded
  // (tPlayer::fKind: 1-3 computer skill, 4 person) by player number; the table owns it.
  tGame& mCreateGame(int32_t ruleSet, const std::array<tString, 4>& names, const std::array<int32_t, 4>& kinds);
  tGame* mGetGame() const { return fGame.get(); }
  int32_t mGetRuleSet() const;

  // --- tObjBase.
  // The step, then the table's own objects (the display's blinks and hint follow-ups).
  void mIdle() override {
    mThink();
    tObjBase::mIdle();
  }
  bool mHandleEvent(tEvtRecord& event) override;
  // The per-frame step.
  void mThink();
  // The step is held: by a hold time, or while a voice or an animation plays (at most kSoundWait
  // from its start). The actions bar waits with it.
  bool mIsHolding();

  // --- The packets.
  // Runs a checked copy: its fields are checked against the game first; a copy that fails
  // changes nothing (a debug line, and a peer fault in a network game).
  void mProcessGameEvent(const tMJPacketCopy& packet);
  // Appends a copy for types 20 to 35 and 37; false (a debug line) for any other.
  bool mQueuePacket(const tMJPacketCopy& packet);
  size_t mQueuedPackets() const { return fPacketQueue.size(); }
  int32_t mPeerFaults() const { return fPeerFaults; }

  // --- The table.
  void mNewHand();
  tPlayer* mGetUserPlayer();
  void mCreateHandDisplayMgrs() { fHandDisplaysMade = 1; }
  // The game's own start: the host sends the options packet.
  void mStartGame();
  void mDisplayAllHands();
  bool mStateAcceptsInput() const;
  // Restore, next-hand and ready hooks.
  void mShowRestoredGame();
  void mStartNextHand();
  void mReadyForNextHand();
  // The stage's flag: keep the game for the next hand (set by mReadyForNextHand).
  bool mKeepGameForNextHand() const { return fKeepGameForNextHand != 0; }

  // --- The senders of the local user's actions (the actions bar and the arrow keys call them):
  // each does nothing in a state that does not allow its action.
  void mSendDiscard();
  void mSendKong();
  void mSendWinOrClaim();
  void mSelectPrevTile() { mStepTile(-1); }
  void mSelectNextTile() { mStepTile(1); }

  // --- tMJTableHooks (the rules engine's calls).
  void mRedraw() override;
  void mDisplayHand(tPlayer* player) override;
  void mDisplayDeadWall() override;
  void mShowWallCount() override;
  void mShowHint(const char* tag, tPlayer* player) override;
  void mUpdateActionButtons() override;
  bool mIsAITakeOver() override { return fAITakeOver != 0; }
  void mSetAutoPassDeadline(double frameTime) override { fAutoPassDeadline = frameTime; }
  void mSetHoldUntil(double frameTime) override { fHoldUntil = frameTime; }
  void mClearUserAnswered() override { fUserActed = 0; }
  void mSetAwaitingPacket() override { fAwaitingPacket = 1; }
  bool mIsDialogOpen() override;
  void mPlayCallout(int32_t kind, int32_t seat) override;
  void mHiliteCurrentPlayer() override;
  void mShowClaimNotice(int32_t code, const int32_t* claims) override { fView.mShowClaimNotice(code, claims); }
  // The sprite animates at the next step that is not held by a packet, a dialog or a sound.
  void mAnimateTile(tMJTileSprite* sprite) override { fAnimateTile = sprite; }
  void mAnimateBouquet(tMJTileSprite* sprite) override { fAnimateTile = sprite; }
  void mShowExtraWinningTile(tMJLogicTile* tile) override { fView.mShowExtraWinningTile(tile); }

  // --- The person's seat: the actions bar, the claim notices and the joker dialog. A table
  // without a bar (the computer plays every seat) opens none of them.
  tMJActionsBar& mCreateActionsBar();
  tMJActionsBar* mGetActionsBar() const { return fActionsBar.get(); }
  // A claim notice (tMJClaimNotice::eKind) with its text; the step waits while one is open.
  void mOpenNotice(int32_t kind, const tString& message);
  tMJClaimNotice* mGetOpenNotice() const;
  tMJJokerDialog* mGetJokerDialog() const;
  void mOpenJokerDialog(tTileSet* set, tMJLogicTile* joker) override;
  void mShowDeadHandNotice(const char* tag) override;
  // The previous (-1) or next (1) concealed tile of the user, or candidate set in state 24.
  void mSelectUserTile(int32_t step);
  // Takes the user's last discard back: only alone, with "TakeBackPref" on, under rules that keep
  // a take-back window (all but the Japanese), while the window of the user's own discard is open.
  bool mTakeBack();

  tMJTableServices fServices;
  tMJStageHooks& fStage;
  tMJTableView fNoView;
  tMJTableDialogs fNoDialogs;
  tMJTableView& fView;
  tMJTableDialogs& fDialogs;
  tMJTableNetwork fNetwork;
  tAI fAI;
  std::unique_ptr<tGame> fGame;
  tPlayer* fUserPlayer = nullptr;
  uint32_t fLocalSeat;
  uint16_t fTableRight;
  uint16_t fTableBottom;
  uint8_t fSequenceBusy = 0;
  uint8_t fVoiceBusy = 0;
  uint8_t fUserActed = 0;
  double fWaitStart = 0;
  tMJTileSprite* fAnimateTile = nullptr;
  uint8_t fAITakeOver = 0;
  uint8_t fStateActionDone = 0;
  uint8_t fAwaitingPacket = 0;
  uint8_t fHintPause = 0;
  double fHintPauseStart = 0;
  uint8_t fDeadHandAdvance = 0;
  uint8_t fHandDisplaysMade = 0;
  uint8_t fKeepGameForNextHand = 0;
  uint8_t fSetDecisionDone = 0;
  // The menus: evaluated while fMenusActive is set (the actions bar holds it while it acts);
  // fMenusDirty, a redraw of the bar is due; the card editor or its viewer is open.
  uint8_t fMenusActive = 1;
  uint8_t fMenusDirty = 0;
  uint8_t fCardEditorMode = 0;
  uint8_t fCardViewMode = 0;
  double fHoldUntil = 0;
  double fAutoPassDeadline = 0;
  int32_t fPeerFaults = 0;
  std::deque<tMJPacketCopy> fPacketQueue;
  std::unique_ptr<tMJActionsBar> fActionsBar;
  std::vector<std::unique_ptr<tMJClaimNotice>> fNotices;
  std::unique_ptr<tMJJokerDialog> fJokerDialog;
  // What the stage shows of the person's seat (the actions bar's screen), owned with the table.
  std::unique_ptr<tObjBase> fPersonScreen;

 private:
  // Once a frame: the notices think (and closed ones go), the bar follows the game.
  void mThinkPersonSeat();
  double mNow() { return fStage.mGetFrameTime(); }
  bool mIsNetworkGame();
  // The packet's fields against the game: nullptr when every player, tile and count it names is
  // in range, else why not.
  const char* mCheckPacket(const tMJPacketCopy& packet) const;
  void mCommonTail(int32_t player);
  bool mApply(const tMJMove& move);
  void mProcessDiscard(const tMJPacketCopy& packet);
  void mProcessJokerRedeem(const tMJPacketCopy& packet);
  void mProcessCharleston(const tMJPacketCopy& packet);
  void mProcessOptions(const tMJPacketCopy& packet);
  void mProcessArrangement(const tMJPacketCopy& packet);
  void mProcessDice(const tMJPacketCopy& packet);
  void mProcessFalseDeclaration(int32_t player);
  void mProcessDeadHand(int32_t player);
  void mPlayerDropped(int32_t player);
  // The packet decision of an arriving packet.
  void mDecide(const tMJPacketCopy& packet);
  // The table's share of the state the engine left the game in.
  void mStateAction(int32_t state);
  void mOpenScoreDialog();
  // The candidate set, or the selected concealed tile, one step back (-1) or on (1).
  void mStepTile(int32_t direction);
  // The user's action as the packet of its type, for the user's seat.
  void mSendUserAction(tMJAction action);
};

class tAmericanMJManager : public tMJManager {
 public:
  using tMJManager::tMJManager;
};
class tChineseMJManager : public tMJManager {
 public:
  using tMJManager::tMJManager;
};
class tJapaneseMJManager : public tMJManager {
 public:
  using tMJManager::tMJManager;
};
class tWesternMJManager : public tMJManager {
 public:
  using tMJManager::tMJManager;
};

// The packet decision of a network game: whether a packet of `type` that arrives in state S with
// state R requested waits in the queue (`caughtUp`: every machine's lock-step counter has reached
// this one's).
bool gMJPacketWaits(int32_t type, int32_t s, int32_t r, bool caughtUp);
// True when a file named "cheaters" stands in the program's folder: Control-Y then says so.
bool gCheatFileExists();

// The voice callouts, in the order of their sound blocks: the sound of `callout` in voice style
// `style` (0 American, 1 Japanese, any other international) for the player of turn index `turn`.
enum eMJCallout : int32_t {
  kCalloutWin,
  kCalloutPung,
  kCalloutKong,
  kCalloutChow,
  kCalloutUrge,
  kCalloutWarning,  // three exposed sets of one suit
  kCalloutRon,      // Japanese: a win on a discard
  kCalloutTsumo,    // Japanese: a self-drawn win
  kCalloutIppatsu,  // Japanese: a win with the one-shot flag
  kCalloutRiichi,
  kCalloutQuint,
};
int32_t gMJCalloutSound(int32_t callout, int32_t style, int32_t turn);

// The table of the rule set ("MahJonggVersion": 1 American, 2 Chinese, 3 Japanese, 4 Western; any
// other number 1).
std::unique_ptr<tMJManager> gNewMJManager(int32_t ruleSet, uint32_t localSeat, const tMJTableServices& services);
