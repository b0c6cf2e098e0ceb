// The faces of the kids' tile sets: what each of the 36 kinds shows (a picture from the symbol
// font, a word or a letter, a number or a sign) and in which ink. Kinds 0 to 33 have four equal
// tiles; the four flowers and the four seasons each show a picture of their own and match as one
// kind, as in every set.
#pragma once

#include <cstdint>
#include <string>

enum class eFaceSet { kMahJongg, kPets, kMath, kHousehold, kSpelling, kAlphabet };

struct tKidsFace {
  uint32_t fCodePoint = 0;  // a picture of the symbol font, or 0 for the text below
  std::string fText;        // a word, a letter or a number, drawn in the text face
  uint32_t fInk = 0;
};

// The face of tile `face` 0 to 143 in `set` (not kMahJongg).
tKidsFace gKidsFace(eFaceSet set, int face);
