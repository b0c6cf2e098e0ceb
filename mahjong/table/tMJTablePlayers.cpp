/*
 * Picks a computer player's Charleston tiles from its concealed hand and sends them through the
 * table's network object, leaving the hand itself untouched.
 */
#include "mahjong/table/tMJTablePlayers.h"

#include <array>

#include "game/net/tMahJonggPackets.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJTableNetwork.h"

void tMJTablePlayers::mPassCharleston(tPlayer* player) {
  if (player == nullptr || player->fGame == nullptr) return;
  std::array<int32_t, tMJAction::kSetPlaces> tiles;
  // The packet takes all kSetPlaces places, so -1 marks those without a tile; in kCharleston3
  // every place stays -1.
  tiles.fill(-1);
  int32_t n = 0;
  if (player->fGame->fState != tGame::kCharleston3)
    for (const tMJLogicTile* tile : player->fHand->fConcealed)
      if (n < 3 && tile->fKind != kMJJoker) tiles[static_cast<size_t>(n++)] = static_cast<int32_t>(tile->fSerial);
  tMahJonggCharlestonPacket packet(player->fSeat, tiles.data(), tMJAction::kSetPlaces);
  fNetwork.mSend(packet);
}
