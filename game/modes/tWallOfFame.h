// The wall of fame's model: the ten best results of each of twelve categories (pages), the key
// scheme they are stored under, the placing of a new result and the rows as they are shown.
//
// Pages 7 to 10 (mah-jongg) live in "Corvane2 MJ WOF Preferences", every other page in "Corvane2
// Pk WOF Preferences"; the stage opens both. Row n (0 the best) of a page is stored under the
// page's prefix, "N" or "S" and n as two digits ("ArcN00", "MJAS09"): the name and the score as
// wide texts, the score a whole number of at least two digits (seconds on the timed pages). An
// empty or missing key is an empty row, a score that is no number reads as 0; the preference
// reader drops a damaged record alone, so a damaged file costs only its bad rows, and the file is
// replaced atomically when it is written. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/foundation/tString.h"
#include "game/play/tWallOfFamePages.h"

class tPreferences;
class tPrefsStore;

// The key of a row's name (`kind` 'N') or score ('S').
tString gWallOfFameKey(uint32_t page, char kind, int32_t row);
// " hh: mm: ss" of a number of seconds.
tString gWallOfFameTime(int64_t seconds);

class tWallOfFameTable {
 public:
  explicit tWallOfFameTable(uint32_t page) : fPage(page) {}

  // The twenty keys of the page from its file (empty rows for missing keys); the file must be open.
  void mRead(const tPreferences& file);
  void mReadFrom(tPrefsStore& store);
  // The twenty keys back, also the empty rows, each value stripped of what a preference cannot
  // hold (a value the file still refuses goes out empty); the rows keep what the file holds now.
  void mStore(const tPreferences& file);
  void mStoreTo(tPrefsStore& store);
  // Puts a result at its place by the page's order (an equal result below the old ones), moving
  // the rows below down and dropping the tenth: the row, or -1 when it does not enter. A page
  // outside 0 to 11 answers 0 and changes nothing; a result beyond the stored range counts as its
  // end, and no number never enters.
  int32_t mPlaceNewScore(double score);
  // The shown scores from the raw ones: a time on pages 0, 1, 2 and 4, else the text as stored.
  void mFormatScores();

  uint32_t mGetPage() const { return fPage; }
  std::array<tString, kWallOfFameRows> fNames;
  std::array<tString, kWallOfFameRows> fRawScores;
  std::array<tString, kWallOfFameRows> fShownScores;

 private:
  uint32_t fPage;
};
