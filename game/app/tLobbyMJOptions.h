// The mah-jongg part of the lobby's options message: the host's rule options of the game kind (1
// American, 2 Chinese, 3 Japanese, 4 Western), packed into the kind-specific bytes of
// tNetOptions (fRuleBytes[i] is the message's byte 11 + i) and unpacked on the other machines
// over the rule record they hold, so that every machine launches with the host's rules.
//
// The packing: American byte 11 bits 0 dead hand, 1 hot wall, 2 mah-jongg in error, 3 dealer wall
// not 1, 4 throw penalty not 1, 5 Frish, 6 Mish, 7 a card other than the default; bytes 12 to 31
// the card's file name (19 characters and a NUL). Chinese byte 11 bits 0 flowers, 1 penalty, 2
// thrower pays, 3 pairs hands, 4 jewel hands; byte 12 bits 0-1 the limit less 1; byte 16 bit 0
// payment not 1; byte 17 bits 0-1 the minimum score less 1. Japanese byte 11 bits 0 ippatsu, 1
// furiten reach, 2 kuitan, 3 keishiki, 4 kuikae, 5 red fives, 6 yakitori, 7 pao soku; byte 12
// bits 0 reach sentaku, 1 kan dora, 2 east round only; byte 13 bits 0-1 the point spread, bits
// 2-4 the opening stake. Western byte 11 bits 0 flowers, 1 kitty, 2 jokers, 3 double dice; byte
// 12 bits 0-1 the special hands' usage less 1; byte 16 bit 0 win restrictions not 1. A field the
// message does not carry keeps the receiver's value; what arrives is held to the options' tables,
// and a card name that is not a bare ".crd" file name gives the default card. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/net/tNetOptions.h"
#include "mahjong/engine/tMJRules.h"

struct tLobbyMJRules {
  static constexpr const char* kDefaultCard = "2000.crd";
  tMJAmericanRules fAmerican;
  tMJChineseRules fChinese;
  tMJJapaneseRules fJapanese;
  tMJWesternRules fWestern;
  int32_t fCardId = 0;                   // "kCurrentAmericanCardID": 0 the default card
  std::string fCardName = kDefaultCard;  // "kCurrentAmericanCardPref"
};

// The kind's rules into options.fRuleBytes; nothing for another kind.
void gPackLobbyMJRules(int32_t kind, const tLobbyMJRules& rules, tNetOptions& options);
// The kind's rules from options.fRuleBytes over `rules`; false (nothing changed) for another kind.
bool gUnpackLobbyMJRules(int32_t kind, const tNetOptions& options, tLobbyMJRules& rules);

// The rules as this machine's preferences hold them, and stored back.
tLobbyMJRules gLoadLobbyMJRules();
void gStoreLobbyMJRules(int32_t kind, const tLobbyMJRules& rules);
