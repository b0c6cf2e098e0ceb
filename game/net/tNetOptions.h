// The options message (lobby code 0x504F): the game the host chose, sent to the other machines of
// the lobby before a launch so that every machine writes the same net-start file.
//
// Wire form from the code onward (36 bytes, little-endian): u16 code, u8 game kind (1 American, 2
// Chinese, 3 Japanese, 4 Western mah-jongg, 5 Ravelstone, 6 Corvane, 7 Duvizevozir), u8 number
// of computer players, five u8 levels (1-based), then per kind: Ravelstone bit 0 of byte 9 the
// power tiles, u32 at 10 the layout id, u32 at 14 host-is-Slayer; Corvane bit 0 of byte 9 the
// power tiles, u32 at 10 the layout id, the layout name at 14 (19 characters and a NUL);
// Duvizevozir u32 at 9 the layout id, the layout name at 13; the mah-jongg kinds carry their rule
// options in the 27 bytes from 9 (fRuleBytes, packed and checked by the lobby). What arrives is checked: a kind out
// of range refuses the message, counts and levels are clamped, and a layout name that is not a
// bare file name is dropped (the default layout is used), so a name from a peer is looked up only
// inside the layouts' folder.
#pragma once

#include <cstdint>
#include <string>

#include "game/net/tKavoConnection.h"

struct tNetOptions {
  static constexpr uint8_t kMinKind = 1;
  static constexpr uint8_t kMaxKind = 7;
  static constexpr uint8_t kMaxComputers = 4;
  static constexpr uint8_t kMaxLevel = 3;
  static constexpr size_t kMaxLayoutName = 19;
  static constexpr size_t kRuleBytes = 27;
  uint8_t fKind = 6;
  uint8_t fComputers = 0;
  uint8_t fLevels[5] = {1, 1, 1, 1, 1};
  bool fPowerTiles = true;
  uint32_t fLayoutId = 0;
  uint32_t fHostIsSlayer = 1;
  std::string fLayoutName;              // a bare file name, or empty for the default
  uint8_t fRuleBytes[kRuleBytes] = {};  // the mah-jongg kinds' rule options, as sent
};

// The message for the lobby connection.
tKavoConnection::tMessage gEncodeNetOptions(const tNetOptions& options);
// False, and `out` unchanged, when the message is no options message of a known kind.
bool gDecodeNetOptions(const tKavoConnection::tMessage& message, tNetOptions& out);
// The layout file a race of these options plays: the file of the catalogue id when one was sent
// (101 to 191), else the checked name (empty for the default).
std::string gNetOptionsLayoutFile(const tNetOptions& options);
