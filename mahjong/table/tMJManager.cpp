// The table manager: construction, the game it owns, what the rules engine asks it to show, and
// the restore, next-hand and ready hooks.
#include "mahjong/table/tMJManager.h"

#include "engine/foundation/tDebug.h"
#include "game/net/tPairlockNetworkObj.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tWall.h"
#include "mahjong/table/tMJActionsBar.h"
#include "mahjong/table/tMJClaimNotices.h"
#include "mahjong/table/tMJJokerDialog.h"

namespace {
constexpr const char* kSource = "MJGame";
constexpr int32_t kHookLine = 226;
constexpr int32_t kSoundWin = 12, kSoundLose = 13, kSoundSweep = 347;
// The sound table's size: a callout's number stays below it.
constexpr int32_t kSoundCount = 369;
}  // namespace

// The default when no real score dialog is supplied: the table reports ready at once, so play goes
// on without anyone closing a score.
void tMJTableDialogs::mOpenScore(tMJManager& table, tScore&) { table.mReadyForNextHand(); }

tMJManager::tMJManager(uint32_t localSeat, const tMJTableServices& services)
    : fServices(services),
      fStage(services.fStage != nullptr ? *services.fStage : gMJNoStage()),
      fView(services.fView != nullptr ? *services.fView : fNoView),
      fDialogs(services.fDialogs != nullptr ? *services.fDialogs : fNoDialogs),
      fNetwork(*services.fNet),
      fLocalSeat(localSeat) {
  J8_ASSERT(services.fNet != nullptr, "a mah-jongg table needs the network object");
  const bool large = services.fStageWidth > 640;
  fTableRight = large ? 957 : 637;
  fTableBottom = large ? 718 : 478;
  mSetWantsIdle(true);
}

// The game holds pointers to this table and its network member, so it is reset and destroyed here
// in the body, while all the members still exist.
tMJManager::~tMJManager() {
  if (fGame != nullptr) fGame->mResetForNewGame();
  fPacketQueue.clear();
  fGame.reset();
}

int32_t tMJManager::mGetRuleSet() const { return fGame != nullptr ? fGame->mGetRuleSet() : 0; }

tGame& tMJManager::mCreateGame(int32_t ruleSet, const std::array<tString, 4>& names,
                               const std::array<int32_t, 4>& kinds) {
  if (ruleSet < kMJAmerican || ruleSet > kMJWestern) ruleSet = kMJAmerican;
  fGame.reset();
  // The cached pointer belongs to the game just destroyed. mGetUserPlayer looks the player up
  // again on its next call.
  fUserPlayer = nullptr;
  fGame = gMJNewGame(ruleSet);
  tGame& game = *fGame;
  // The hooks and computer players are installed before the options are loaded and the players
  // made. The names come last because they are written into the players that mCreatePlayersAndWall
  // makes.
  game.fStage = &fStage;
  game.fNetwork = &fNetwork;
  game.fTable = this;
  if (fServices.fCards != nullptr) game.fCards = fServices.fCards;
  gInstallComputerPlayers(game, fAI);
  game.mLoadOptions();
  game.mCreatePlayersAndWall(kinds);
  game.fWall->mReset();
  for (size_t i = 0; i < 4; ++i) game.fPlayers[i]->fName = names[i];
  return game;
}

void tMJManager::mStartGame() {
  if (fGame != nullptr) fGame->mStartGame();
}

tPlayer* tMJManager::mGetUserPlayer() {
  if (fUserPlayer == nullptr && fGame != nullptr) fUserPlayer = fGame->mGetPlayer(static_cast<int32_t>(fLocalSeat));
  return fUserPlayer;
}

bool tMJManager::mIsNetworkGame() { return fNetwork.fNet.mIsStarting(); }

bool tMJManager::mStateAcceptsInput() const {
  if (fGame == nullptr) return false;
  const int32_t s = fGame->mGetState();
  return (s >= 6 && s <= 14) || s == 17 || s == 21 || s == 23 || s == 24 || s == 28 || s == 29;
}

void tMJManager::mNewHand() {
  fAnimateTile = nullptr;
  // The takeover returns to the service's setting, whatever the last hand left in it.
  fAITakeOver = fServices.fComputerPlaysUser ? 1 : 0;
  fUserActed = 0;
  fDeadHandAdvance = 0;
  if (fGame != nullptr) fGame->mNewHand();
}

void tMJManager::mDisplayAllHands() {
  if (fGame == nullptr) return;
  for (int32_t i = 0; i < 4; ++i)
    if (tPlayer* player = fGame->mGetPlayer(i)) mDisplayHand(player);
}

// --- What the rules engine asks of the table.

void tMJManager::mRedraw() { fView.mRedraw(); }

void tMJManager::mDisplayHand(tPlayer* player) {
  if (fGame == nullptr || player == nullptr || player->fHand == nullptr) return;
  fView.mDisplayHand(fGame->mGetRelativeSeat(player), *player->fHand);
  mRedraw();
}

void tMJManager::mDisplayDeadWall() { fView.mDisplayDeadWall(); }
void tMJManager::mShowWallCount() { fView.mShowWallCount(); }
void tMJManager::mShowHint(const char* tag, tPlayer* player) { fView.mShowHint(tag, player); }
void tMJManager::mUpdateActionButtons() {
  fView.mUpdateActionsBar(0);
  if (fActionsBar != nullptr) fActionsBar->mUpdateButtons(false);
}
// A notice counts as open for as long as it stays in fNotices, and the joker dialog until its
// pointer is reset, even if either has already been closed.
bool tMJManager::mIsDialogOpen() { return fDialogs.mIsDialogOpen() || !fNotices.empty() || fJokerDialog != nullptr; }
void tMJManager::mHiliteCurrentPlayer() { fView.mHiliteCurrentPlayer(); }

// Each style has a block of 44 sounds: 11 callouts with four variants each, picked by the turn
// index. Style 1, kCalloutPung and turn 2 give 86 + 4 + 2 = 92. A new callout in the enum would
// make the blocks overlap.
int32_t gMJCalloutSound(int32_t callout, int32_t style, int32_t turn) {
  const int32_t base = style == 0 ? 42 : style == 1 ? 86 : 130;
  return base + 4 * callout + (turn & 3);
}

// Announces a claim or win by the player in that seat. With either preference off it returns
// before fVoiceBusy is set, so the step is not held for a voice that never plays.
void tMJManager::mPlayCallout(int32_t kind, int32_t seat) {
  if (fGame == nullptr || seat < 0 || seat >= static_cast<int32_t>(fGame->fSeatOrder.size())) return;
  tGame& game = *fGame;
  tPlayer* player = game.fSeatOrder[static_cast<size_t>(seat)];
  if (player == nullptr || fStage.mGetPref("Voices", 1) == 0 || fStage.mGetPref("Sounds", 1) == 0) return;
  fVoiceBusy = 1;
  fWaitStart = mNow();
  int32_t callout = -1;
  if (kind != tGame::kWinClaim) {
    // Three exposed sets of one suit: the others are warned.
    const std::vector<tTileSet>& sets = player->fHand->fSets;
    int32_t suit = -1;
    bool oneSuit = sets.size() == 3;
    for (const tTileSet& set : sets) {
      const int32_t first = set.fTiles.empty() ? kMJNoKind : set.fTiles.front()->fKind;
      // Kinds 0 to 26 are three suits of nine; anything else, an honour for instance, becomes -2
      // and rules the warning out. Only the first tile of each set is looked at. First kinds 2, 7
      // and 5 all give suit 0 and warn; 2, 11 and 5 fail at the second set, and oneSuit then stays
      // false.
      const int32_t s = first >= 0 && first <= 26 ? first / 9 : -2;
      oneSuit = oneSuit && s >= 0 && (suit < 0 || s == suit);
      suit = s;
    }
    // The warning takes the place of the claim's own call: a pung that completes the third set is
    // announced as a warning, not as a pung. With a fourth set the count no longer matches and the
    // normal call returns.
    if (oneSuit) {
      mShowHint("tMJHelpWarning", player);
      callout = kCalloutWarning;
    } else if (kind == tGame::kChow) {
      callout = kCalloutChow;
    } else if (kind == tGame::kPung) {
      callout = kCalloutPung;
    } else if (kind == tGame::kKongClaim) {
      callout = kCalloutKong;
    } else if (kind == tGame::kQuint) {
      callout = kCalloutQuint;
    }
  } else if (game.mGetRuleSet() == kMJJapanese) {
    // The one-shot flag is tested first, so such a win plays kCalloutIppatsu even when it was made
    // on a discard.
    callout = player->fIppatsu != 0                       ? kCalloutIppatsu
              : game.mGetState() == tGame::kCollectClaims ? kCalloutRon
                                                          : kCalloutTsumo;
  } else {
    callout = kCalloutWin;
  }
  if (callout >= 0) {
    const int32_t sound = gMJCalloutSound(callout, game.mGetVoiceStyle(), player->mGetTurnIndex());
    if (sound < kSoundCount) fStage.mPlaySound(sound);
  }
  // This comes on top of the callout above and sets a hold of two seconds from now.
  if (game.mGetRuleSet() == kMJWestern && game.fMoveNumber == 1) {
    fStage.mPlaySound(kSoundSweep);
    mShowHint("tMJHelpSweep", nullptr);
    fHoldUntil = mNow() + kCalloutHold;
  }
}

// --- Restore, next-hand and ready hooks.

void tMJManager::mShowRestoredGame() {
  fAwaitingPacket = 0;
  fView.mUpdateActionsBar(0);
  mRedraw();
  fNetwork.mNextFrame();
  if (fGame != nullptr && fGame->mGetRuleSet() == kMJJapanese) {
    mDisplayDeadWall();
    mRedraw();
    mDisplayDeadWall();
  }
  // A game restored during scoring goes straight to its score; any other resumes play with music.
  if (fGame != nullptr && fGame->mGetState() == tGame::kScoring && fGame->fScoreList != nullptr) {
    const int32_t result = fGame->fHandResult;
    // A result from 0 to 3 indexes the winner's seat in fSeatOrder. The range test must come
    // first, since any other value would read outside the seats; such a result plays the losing
    // sound.
    const bool userWon = result >= 0 && result < 4 && fGame->mIsUser(fGame->fSeatOrder[static_cast<size_t>(result)]);
    fStage.mPlaySound(userWon ? kSoundWin : kSoundLose);
    fVoiceBusy = 1;
    fWaitStart = mNow();
    fView.mUpdateActionsBar(0);
    fDialogs.mOpenScore(*this, *fGame->fScoreList);
  } else {
    fStage.mStartMusicIfSilent();
  }
  fKeepGameForNextHand = 0;
}

void tMJManager::mStartNextHand() {
  fAwaitingPacket = 0;
  if (fGame == nullptr) return;
  // The hands of the last hand go back into the wall before the new one is dealt.
  fGame->mResetForNewGame();
  mNewHand();
  fView.mUpdateActionsBar(0);
  mRedraw();
  fNetwork.mNextFrame();
  // The engine is moved on only after the old hand has been cleared and the table redrawn.
  fGame->mSetState(tGame::kStartHand, kSource, kHookLine);
  fStage.mStartMusicIfSilent();
  fKeepGameForNextHand = 0;
}

// The counterpart of mStartNextHand: the awaiting and keep-game flags set here are cleared there.
// They go up before mSendReady, so whatever the send sets off already finds the table waiting.
void tMJManager::mReadyForNextHand() {
  if (fGame == nullptr) return;
  fGame->mSetState(tGame::kWaitNextHand, kSource, kHookLine);
  fAwaitingPacket = 1;
  fKeepGameForNextHand = 1;
  if (mIsNetworkGame()) mShowHint("tMJHelpWaiting", nullptr);
  fNetwork.fNet.mGetWaitingFlag() = 1;
  fNetwork.mSendReady();
}

// The rule set only picks the class here. The game gets its own from mCreateGame, so the caller
// must pass the same number to both.
std::unique_ptr<tMJManager> gNewMJManager(int32_t ruleSet, uint32_t localSeat, const tMJTableServices& services) {
  switch (ruleSet) {
    case kMJChinese: return std::make_unique<tChineseMJManager>(localSeat, services);
    case kMJJapanese: return std::make_unique<tJapaneseMJManager>(localSeat, services);
    case kMJWestern: return std::make_unique<tWesternMJManager>(localSeat, services);
    default: return std::make_unique<tAmericanMJManager>(localSeat, services);
  }
}
