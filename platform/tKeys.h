// The two codes a key message carries: the virtual-key code of the key (the message's word) and,
// for the keys that are not characters, the engine's key code (the message's long; 0 for the
// others). A window backend gives both from its one key table, so a key is translated once; the
// shell posts the engine's code as a key event, and the engine's events use these codes.
#pragma once

#include <cstdint>

// Virtual-key codes of the keys the backends report (the rest come through as text).
enum eVirtualKey : int32_t {
  kVkBackspace = 8,
  kVkTab = 9,
  kVkEnter = 13,
  kVkShift = 16,
  kVkControl = 17,
  kVkEscape = 27,
  kVkSpace = 32,
  kVkPageUp = 33,
  kVkPageDown = 34,
  kVkEnd = 35,
  kVkHome = 36,
  kVkLeft = 37,
  kVkUp = 38,
  kVkRight = 39,
  kVkDown = 40,
  kVkInsert = 45,
  kVkDelete = 46,
  kVkLetterA = 65,  // A to Z are 65 to 90
  kVkF1 = 112,
};

// The engine's key codes for the keys that are not characters.
enum eKeyCode : int32_t {
  kKeyHome = 1,
  kKeyEnd = 4,
  kKeyInsert = 5,
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyPageUp = 11,
  kKeyPageDown = 12,
  kKeyEnter = 13,
  kKeyEscape = 27,
  kKeyLeft = 28,
  kKeyRight = 29,
  kKeyUp = 30,
  kKeyDown = 31,
  kKeySpace = 32,
  kKeyDelete = 127,
};
