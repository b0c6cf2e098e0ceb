// The rules engine's network hooks over the game's network object: the seat queries, the
// lock-step, and every packet the engine and the computer players send (the host's options,
// wall order and dice, the seats' actions), built here as the packet of its type. Alone, the
// network object loops each packet back to this machine on its next think. Main thread only.
#pragma once

#include "mahjong/engine/tMJHooks.h"

class tPairlockNetworkObj;
class tPairlockNetPacket;

class tMJTableNetwork : public tMJNetworkHooks {
 public:
  explicit tMJTableNetwork(tPairlockNetworkObj& net) : fNet(net) {}

  bool mIsStarting() override;
  int32_t mGetLocalPlayer() override;
  void mSendReady() override;
  void mNextFrame() override;
  bool mIsHost() override;
  void mSendOptions(const tGame& game, const std::vector<uint8_t>& cardText) override;
  void mSendArrangement(int32_t player, const std::vector<uint8_t>& order) override;
  void mSendDice(int32_t die1, int32_t die2) override;
  void mSendNagareChoice(int32_t player, int32_t choice) override;
  bool mIsLocalPlayer(int32_t seat) override;
  void mPostAction(const tMJAction& action) override;
  void mSend(tPairlockNetPacket& packet);

  tPairlockNetworkObj& fNet;
};
