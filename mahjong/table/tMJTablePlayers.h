// The table's computer players: the engine's (tAI), with the Western Charleston's passes standing
// in until the computer players make them: each seat passes its first three tiles that are not
// jokers, and nothing in the third, blind pass. Each pass goes out as its packet, as a person's.
#pragma once

#include "mahjong/engine/tAI.h"

class tMJTableNetwork;

class tMJTablePlayers : public tAI {
 public:
  explicit tMJTablePlayers(tMJTableNetwork& network) : fNetwork(network) {}
  void mPassCharleston(tPlayer* player) override;

 private:
  tMJTableNetwork& fNetwork;
};
