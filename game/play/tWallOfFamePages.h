// The wall of fame's page table, the one the whole game ranks and stores results by: per page
// (category) its key prefix, its preference file, its title tag, its order and how its score
// shows. Pages 0 to 6 and 11 live in "Corvane2 Pk WOF Preferences", 7 to 10 (mah-jongg) in
// "Corvane2 MJ WOF Preferences". The play screen's check, the wall-of-fame dialog and the results
// that enter it all read this table.
#pragma once

#include <cstdint>

constexpr uint32_t kWallOfFamePages = 12;
constexpr int32_t kWallOfFameRows = 10;

// The page prefixes, in page order, and one empty entry.
extern const char* const gWallPrefixes[kWallOfFamePages + 1];

struct tWallOfFamePage {
  const char* fPrefix;
  bool fMahJonggFile;
  const char* fTitleTag;
  bool fHigherIsBetter;
  bool fShownAsTime;
};
// The page's record; null outside 0 to 11.
const tWallOfFamePage* gWallOfFamePage(uint32_t page);
