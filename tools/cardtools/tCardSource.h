// The readable source of a card (data/cards/*.txt): one hand a line - section, name, value, "C"
// for a concealed hand or "-", then its groups ("ANum3@1", "ANum4@2:S", "ANum4@1:P1"). A line
// that does not read is an error naming the line; nothing is answered then.
#pragma once

#include <string>
#include <vector>

#include "mahjong/card/tMJCardWriter.h"

struct tCardSourceHand {
  std::string fSection;
  tMJCardTextHand fHand;
};

bool gReadCardSource(const std::string& text, std::vector<tCardSourceHand>& out, std::string& error);
