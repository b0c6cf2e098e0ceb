// The claim notices' OK, their keys and the self-close of the two dead-hand notices.
#include "mahjong/table/tMJClaimNotices.h"

#include "game/net/tMahJonggPackets.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJManager.h"
#include "engine/foundation/tEvtViews.h"

// A kind that is neither of the two named ones falls through to the invalid claim, here and in
// mScopeName.
const char* tMJClaimNotice::mGroupName(int32_t kind) {
  return kind == kDeadHand ? "dMJDeadHand" : kind == kMajInError ? "dMJMajInError" : "dMJInvalidClaim";
}

const char* tMJClaimNotice::mScopeName(int32_t kind) {
  return kind == kDeadHand ? "tMJDeadHand" : kind == kMajInError ? "tMJMajInError" : "tMJInvalidClaim";
}

void tMJClaimNotice::mSendPenalty() {
  tGame* game = fTable.mGetGame();
  if (game == nullptr) return;
  const int32_t player = game->mGetPlayerNumber(fTable.mGetUserPlayer());
  // A user without a seat number sends nothing, yet the notice stays closed, since mOk has already
  // marked it.
  if (player < 0) return;
  if (fKind == kInvalidClaim) {
    // The American rules punish a false claim by nothing but the lost turn.
    if (game->mGetRuleSet() == kMJAmerican) return;
    tFalseDeclarationPacket packet(player);
    fTable.fNetwork.mSend(packet);
  } else {
    tDeadHandPacket packet(player);
    fTable.fNetwork.mSend(packet);
  }
}

void tMJClaimNotice::mOk() {
  if (fClosed) return;
  // Set before the packet goes out, so a second OK, from a key or from mThink, cannot send the
  // penalty twice.
  fClosed = true;
  mSendPenalty();
}

void tMJClaimNotice::mThink(double now, bool networkGame) {
  if (fClosed || fKind == kInvalidClaim) return;
  // Zero means the notice has not thought yet. First seen at 1000000, it closes on the first
  // network frame later than 9000000.
  if (fOpenTime == 0.0) fOpenTime = now;
  if (networkGame && now - fOpenTime > kSelfClose) mOk();
}

bool tMJClaimNotice::mHandleKey(int32_t key) {
  // Only the low byte counts; higher bits are ignored.
  key &= 0xFF;
  if (key == kKeyEnter || key == kKeyEscape) mOk();
  return true;
}
