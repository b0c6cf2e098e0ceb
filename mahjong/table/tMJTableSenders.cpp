// The table's senders: the local user's discard, kong, win and claim go out as packets (and come
// back through the loopback to be played like every other machine's), and the arrow keys step the
// candidate set or the selected tile.
#include <algorithm>

#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJManager.h"

namespace {
constexpr const char* kSource = "MJSenders";
constexpr int32_t kSoundAccepted = 0, kSoundRefused = 1, kSoundStep = 2;
}  // namespace

// Stamps the user's seat on its own copy of the action, so callers leave fSeat unset. Raising
// fAwaitingPacket makes mThink return early, which keeps the engine from stepping on before the
// action is played. Without a user nothing is sent and the flag stays down.
void tMJManager::mSendUserAction(tMJAction action) {
  tPlayer* user = mGetUserPlayer();
  if (user == nullptr) return;
  action.fSeat = user->fSeat;
  fNetwork.mPostAction(action);
  fAwaitingPacket = 1;
}

void tMJManager::mSendDiscard() {
  if (fGame == nullptr || fGame->fSelectedTile == nullptr || fUserActed != 0) return;
  tGame& game = *fGame;
  tMJLogicTile& tile = *game.fSelectedTile;
  tPlayer* current = game.fCurrentPlayer;
  // A kuikae discard is refused before anything is sent or marked as acted, so the user can still
  // choose another tile.
  if (game.mGetRuleSet() == kMJJapanese && game.mUsesKuikae() && current != nullptr && current->fHand != nullptr &&
      tile.fKind == current->fHand->fKuikaeKind) {
    fStage.mPlaySound(kSoundRefused);
    mShowHint("tMJHelpKuikae", nullptr);
    return;
  }
  fStage.mPlaySound(kSoundAccepted);
  tMJAction action;
  action.fType = tMJAction::kDiscard;
  action.fTileSerial = static_cast<int32_t>(tile.fSerial);
  action.fRiichi = tile.fRiichiDiscard;
  mSendUserAction(action);
  fUserActed = 1;
  // The present state is handed to mSetLimboState before limbo is requested, so the game keeps a
  // record of where it was.
  game.mSetLimboState(game.mGetState());
  game.mSetState(tGame::kLimbo, kSource, __LINE__);
}

// The same command has two meanings. While claims are collected it claims the discard and leaves
// the state alone; in the user's own turn it declares a kong and puts the game in limbo. In other
// states it does nothing.
void tMJManager::mSendKong() {
  if (fGame == nullptr) return;
  tGame& game = *fGame;
  const int32_t state = game.mGetState();
  tMJAction action;
  if (state == tGame::kCollectClaims) {
    action.fType = tMJAction::kClaim;
    action.fClaimCode = tMJAction::kKongClaim;
    mSendUserAction(action);
  } else if ((state == tGame::kPlayerJustDrew || state == tGame::kPlayerTurn) && game.mIsUser(game.fCurrentPlayer)) {
    action.fType = tMJAction::kKong;
    mSendUserAction(action);
    fUserActed = 1;
    game.mSetLimboState(state);
    game.mSetState(tGame::kLimbo, kSource, __LINE__);
  }
}

void tMJManager::mSendWinOrClaim() {
  if (fGame == nullptr) return;
  tGame& game = *fGame;
  const int32_t state = game.mGetState();
  tMJAction action;
  if (state == tGame::kCollectClaims) {
    action.fType = tMJAction::kClaim;
    action.fClaimCode = tMJAction::kWinClaim;
    // fCanWin is not consulted for a claim here, whereas a win in the user's own turn needs it.
    mSendUserAction(action);
  } else if ((state == tGame::kPlayerJustDrew || state == tGame::kPlayerTurn) && game.mIsUser(game.fCurrentPlayer) &&
             game.fCurrentPlayer->fCanWin != 0) {
    action.fType = tMJAction::kWin;
    mSendUserAction(action);
  }
}

void tMJManager::mStepTile(int32_t direction) {
  if (fGame != nullptr) {
    tGame& game = *fGame;
    tPlayer* user = mGetUserPlayer();
    const int32_t sets = static_cast<int32_t>(game.fSetList.size());
    if (game.mGetState() == tGame::kSetDecision && user != nullptr && game.mIsUser(game.fCurrentPlayer) && sets > 0) {
      // The choice wraps at both ends: with three sets, 2 steps forward to 0 and 0 steps back to
      // 2. From -1, no choice yet, forward gives 0.
      int32_t choice = user->fChosenSet + direction;
      if (choice < 0) choice = sets - 1;
      if (choice >= sets) choice = 0;
      user->fChosenSet = choice;
      game.mHighlightCandidateSet(choice);
    } else if (tMJLogicTile* selected = game.fSelectedTile) {
      tPlayer* holder = selected->mGetHolder();
      if (holder != nullptr && holder->fHand != nullptr && !holder->fHand->fConcealed.empty()) {
        const std::vector<tMJLogicTile*>& concealed = holder->fHand->fConcealed;
        const int32_t n = static_cast<int32_t>(concealed.size());
        // The hand position counts from 1 and the list from 0, so p is already the index of the
        // next tile and p - 2 that of the previous one. At position 5 of 14, right selects index 5
        // and left index 3; left from 1 wraps to index 13, right from 14 to index 0.
        const int32_t p = selected->mGetHandPosition();
        int32_t next = direction < 0 ? p - 2 : p;
        if (direction < 0 && p <= 1) next = n - 1;
        if (direction > 0 && p >= n) next = 0;
        game.mSelectTile(concealed[static_cast<size_t>(std::clamp(next, 0, n - 1))]);
      }
    }
  }
  fView.mUpdateActionsBar(0);
  fStage.mPlaySound(kSoundStep);
}
