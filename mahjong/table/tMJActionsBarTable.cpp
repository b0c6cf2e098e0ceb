// The table's share of the person's seat: it owns the actions bar, the open claim notices and the
// joker dialog, thinks them once a frame, moves the user's selection and guards the take-back.
#include <algorithm>

#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJActionsBar.h"
#include "mahjong/table/tMJClaimNotices.h"
#include "mahjong/table/tMJJokerDialog.h"
#include "mahjong/table/tMJManager.h"

namespace {
// Shares the bar's constant, so mTakeBack measures the same span as the bar's class defines.
constexpr double kTakeBackWindow = tMJActionsBar::kTakeBackWindow;
}  // namespace

// Makes the bar on the first call; a later call keeps it and only sets the labels again. Until
// then mOpenJokerDialog, mShowDeadHandNotice and mThinkPersonSeat return at once.
tMJActionsBar& tMJManager::mCreateActionsBar() {
  if (fActionsBar == nullptr) fActionsBar = std::make_unique<tMJActionsBar>(*this);
  fActionsBar->mSetButtonLabels();
  return *fActionsBar;
}

// Notices wait in the order they were opened. Only the front one is handed out by mGetOpenNotice,
// so the next appears once mThinkPersonSeat has erased it.
void tMJManager::mOpenNotice(int32_t kind, const tString& message) {
  fNotices.push_back(std::make_unique<tMJClaimNotice>(*this, kind, message));
}

tMJClaimNotice* tMJManager::mGetOpenNotice() const { return fNotices.empty() ? nullptr : fNotices.front().get(); }
tMJJokerDialog* tMJManager::mGetJokerDialog() const { return fJokerDialog.get(); }

void tMJManager::mOpenJokerDialog(tTileSet* set, tMJLogicTile* joker) {
  // A request made while a joker dialog is still held is dropped, not queued.
  if (fActionsBar == nullptr || set == nullptr || joker == nullptr || fJokerDialog != nullptr) return;
  fJokerDialog = std::make_unique<tMJJokerDialog>(*this, fStage.mGetText("tResolveJoker"));
  fJokerDialog->mSetSetAndJoker(set, joker);
  // The group's bounds as the cast lays the dialog out for 640 by 480.
  fJokerDialog->mSetup(80, 60, 560, 420, fServices.fStageWidth > 640);
}

void tMJManager::mShowDeadHandNotice(const char* tag) {
  if (fActionsBar == nullptr) return;
  mOpenNotice(tMJClaimNotice::kDeadHand, fStage.mGetText(tag));
}

void tMJManager::mThinkPersonSeat() {
  if (fActionsBar == nullptr) return;
  const double now = mNow();
  const bool network = mIsNetworkGame();
  // The waiting notices think too, so their self-close time runs while they stand behind the front
  // one.
  for (auto& notice : fNotices) notice->mThink(now, network);
  const size_t before = fNotices.size();
  // mOk only marks a notice closed; it is freed here, after the loop, so no notice is destroyed
  // inside its own call.
  fNotices.erase(std::remove_if(fNotices.begin(), fNotices.end(), [](const auto& n) { return n->mIsClosed(); }),
                 fNotices.end());
  if (fJokerDialog != nullptr && fJokerDialog->mIsClosed()) fJokerDialog.reset();
  if (fNotices.size() != before) fView.mUpdateActionsBar(0);
  fActionsBar->mUpdateButtons(false);
}

void tMJManager::mSelectUserTile(int32_t step) {
  if (fGame == nullptr) return;
  tGame& game = *fGame;
  tPlayer* user = mGetUserPlayer();
  if (user == nullptr) return;
  if (game.mGetState() == tGame::kSetDecision) {
    const int32_t count = static_cast<int32_t>(game.fSetList.size());
    if (count == 0) return;
    game.mClearCandidateHighlight();
    // The remainder of a negative number is negative in C++, hence the added count: with 5 sets,
    // index 0 and step -1 give (-1 + 5) % 5 = 4, the last set.
    game.fCandidateIndex = ((game.fCandidateIndex + step) % count + count) % count;
    game.mHighlightCandidateSet(game.fCandidateIndex);
    mDisplayHand(user);
    return;
  }
  const std::vector<tMJLogicTile*>& tiles = user->fHand->fConcealed;
  if (tiles.empty()) return;
  const int32_t count = static_cast<int32_t>(tiles.size());
  const auto at = std::find(tiles.begin(), tiles.end(), game.fSelectedTile);
  // With no selected tile in the hand the start lies just outside it: of 13 tiles, step 1 lands on
  // 0 and step -1 on 12.
  int32_t i = at == tiles.end() ? (step > 0 ? -1 : count) : static_cast<int32_t>(at - tiles.begin());
  i = ((i + step) % count + count) % count;
  // In a hand of one tile the step wraps to the same tile, which is not selected again.
  if (tiles[static_cast<size_t>(i)] != game.fSelectedTile) game.mSelectTile(tiles[static_cast<size_t>(i)]);
  mDisplayHand(user);
}

// Returns true only when the discard was taken back. The user must still be the current player in
// the claim window, and the time since fEnteredAt must be strictly below kTakeBackWindow.
bool tMJManager::mTakeBack() {
  if (fGame == nullptr) return false;
  tGame& game = *fGame;
  const bool open = game.mGetState() == tGame::kClaimWindow && game.mIsUser(game.fCurrentPlayer) && !mIsNetworkGame() &&
                    fStage.mGetPref("TakeBackPref", 0) != 0 && game.mGetRuleSet() != kMJJapanese &&
                    mNow() - game.fEnteredAt < kTakeBackWindow;
  if (!open) return false;
  game.mTakeBackDiscard();
  if (fActionsBar != nullptr) fActionsBar->mUpdateButtons(false);
  return true;
}
