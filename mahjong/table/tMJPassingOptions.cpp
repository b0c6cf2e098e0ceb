/*
 * Applies a changed passing option to the discard the user is being asked about, by sending a pass
 * or by setting the deadline measured from the current frame time.
 */
#include "mahjong/table/tMJPassingOptions.h"

#include "game/net/tMahJonggPackets.h"
#include "mahjong/table/tMJManager.h"

namespace {

constexpr double kPassTimes[kMJPassTimeCount] = {1e6, 2e6, 3e6, 4e6, 5e6, 10e6, 30e6, 60e6};

}  // namespace

double gMJPassTime(int32_t index) {
  return kPassTimes[index >= 0 && index < kMJPassTimeCount ? index : kMJDefaultPassTime];
}

bool gMJApplyPassingChoice(tMJManager& table, int32_t mode, int32_t timeIndex, bool actionsBar) {
  tGame* game = table.mGetGame();
  tPlayer* user = table.mGetUserPlayer();
  if (game == nullptr || user == nullptr || !actionsBar || game->mGetState() != tGame::kCollectClaims ||
      game->fCurrentPlayer == user || table.fUserActed != 0)
    return false;
  if (mode == kMJPassAutomatic) {
    tMahJonggClaimPacket pass(static_cast<int32_t>(table.fLocalSeat), tGame::kPass);
    table.fNetwork.mSend(pass);
    table.fAwaitingPacket = 1;
    // Marks the discard as answered, so a second choice for it stops at the guard above and sends
    // no second pass.
    table.fUserActed = 1;
    return true;
  }
  if (mode == kMJPassTimed) table.fAutoPassDeadline = table.fStage.mGetFrameTime() + gMJPassTime(timeIndex);
  return false;
}
