// The rule-option bit set of the options packet: one 32-bit word naming the rule set (bit 0
// Chinese, 1 Western, 2 Japanese, 3 American) and its flags and choices from bit 10 on. Packing
// reads the game's rule record; unpacking writes it back, each choice from the first bit found of
// its group. What the set does not carry (the Western "MJCharleston", set to 1 on unpacking; the
// Japanese "MJKuikae", "MJPointSpread" and "MJOpeningStake", kept) is named beside the code.
#pragma once

#include <cstdint>

class tGame;

// 0 for a rule set the set cannot name.
uint32_t gPackRuleOptions(const tGame& game);
// False, and nothing changed, when the bits name no rule set or another than the game's.
bool gUnpackRuleOptions(tGame& game, uint32_t bits);
