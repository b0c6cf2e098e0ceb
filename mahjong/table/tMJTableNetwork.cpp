/*
 * Passes the engine's queries and lock-step calls straight to the network object, and turns the
 * engine's data into packets. Each sending method builds one packet on its own stack, narrowing or
 * cutting values where the packet needs it, and hands it to mSend, the one place that calls
 * gSendPacket. Nothing is stored here between calls, so the methods depend on no order among
 * themselves.
 */
#include "mahjong/table/tMJTableNetwork.h"

#include <algorithm>

#include "game/net/tMahJonggPackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJRuleBits.h"

bool tMJTableNetwork::mIsStarting() { return fNet.mIsStarting(); }
int32_t tMJTableNetwork::mGetLocalPlayer() { return static_cast<int32_t>(fNet.mGetLocalPlayer()); }
void tMJTableNetwork::mSendReady() { fNet.mSendReady(); }
void tMJTableNetwork::mNextFrame() { fNet.mNextFrame(); }
bool tMJTableNetwork::mIsHost() { return fNet.mIsIdle(); }
bool tMJTableNetwork::mIsLocalPlayer(int32_t seat) { return fNet.mIsLocalPlayer(seat); }
void tMJTableNetwork::mSend(tPairlockNetPacket& packet) { gSendPacket(fNet, packet); }

void tMJTableNetwork::mSendOptions(const tGame& game, const std::vector<uint8_t>& cardText) {
  // Text beyond kMaxCardTextBytes is cut off, and the packet is given the shortened count.
  const uint32_t count = static_cast<uint32_t>(std::min<size_t>(cardText.size(), tGame::kMaxCardTextBytes));
  tMahJonggOptionsPacket packet(gPackRuleOptions(game), cardText.data(), count);
  mSend(packet);
}

void tMJTableNetwork::mSendArrangement(int32_t player, const std::vector<uint8_t>& order) {
  // The order may fill the largest payload less 64 bytes; entries past that are left out of the
  // packet.
  const int32_t count = static_cast<int32_t>(std::min(order.size(), tPairlockNetPacket::kMaxPayload - 64));
  tMahJonggArrangementPacket packet(player, order.data(), count);
  mSend(packet);
}

void tMJTableNetwork::mSendDice(int32_t die1, int32_t die2) {
  tMahJonggDicePacket packet(die1, die2);
  mSend(packet);
}

void tMJTableNetwork::mSendNagareChoice(int32_t player, int32_t choice) {
  // The choice travels as a signed byte, so a negative choice keeps its sign.
  tMahJonggNagareChoicePacket packet(static_cast<uint8_t>(player), static_cast<int8_t>(choice));
  mSend(packet);
}

// Each case reads just the fields its packet carries, so a caller need fill in no others. A type
// without a case sends nothing.
void tMJTableNetwork::mPostAction(const tMJAction& action) {
  switch (action.fType) {
    case tMJAction::kDiscard: {
      tMahJonggDiscardPacket packet(action.fSeat, action.fTileSerial, action.fRiichi);
      mSend(packet);
      return;
    }
    case tMJAction::kClaim: {
      tMahJonggClaimPacket packet(action.fSeat, action.fClaimCode);
      mSend(packet);
      return;
    }
    case tMJAction::kJokerRedeem: {
      tMahJonggJokerRedeemPacket packet(action.fSeat, action.fOwnerSeat, action.fTileSerial, action.fJokerSerial);
      mSend(packet);
      return;
    }
    case tMJAction::kSetDecision: {
      // The full kSetPlaces serials go out however many places the set uses, so unused places must
      // hold a defined value.
      tMahJonggSetDecisionPacket packet(action.fSeat, action.fSetKind, action.fSetFlag, action.fSerials.data(),
                                        tMJAction::kSetPlaces);
      mSend(packet);
      return;
    }
    case tMJAction::kKong: {
      tMahJonggKongPacket packet(action.fSeat);
      mSend(packet);
      return;
    }
    case tMJAction::kWin: {
      tMahJonggWinPacket packet(action.fSeat);
      mSend(packet);
      return;
    }
    case tMJAction::kCharleston: {
      tMahJonggCharlestonPacket packet(action.fSeat, action.fSerials.data(), tMJAction::kSetPlaces);
      mSend(packet);
      return;
    }
    case tMJAction::kFrishVote: {
      tMahJonggFrishPacket packet(action.fSeat, action.fVote);
      mSend(packet);
      return;
    }
  }
}
