/*
 * Moves one wall of fame page between preference keys, rows in memory and the texts on show.
 * Reading fills names and raw scores, mPlaceNewScore inserts into those rows, and storing writes
 * them back. The shown scores are a separate copy that mFormatScores derives, so it has to run
 * again after reading or placing.
 */
#include "game/modes/tWallOfFame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tPrefsStore.h"
#include "engine/foundation/tgPrefs.h"

namespace {

void gAppendTwoDigits(tString& text, int64_t value) { text.mAppendNumber64(value, 2); }

}  // namespace

// Row 9 with kind 'S' gives the page's prefix followed by "S09"; a page past the table gets no
// prefix.
tString gWallOfFameKey(uint32_t page, char kind, int32_t row) {
  tString key(page < kWallOfFamePages ? gWallPrefixes[page] : "");
  const char letter[2] = {kind, 0};
  key += letter;
  key.mAppendNumber(row, 2);
  return key;
}

// The minutes are the whole minutes less those counted as hours: 3725 seconds is 62 minutes, so 1
// hour and 2 minutes, shown as " 01: 02: 05".
tString gWallOfFameTime(int64_t seconds) {
  const int64_t hours = seconds / 3600, minutes = seconds / 60 - 60 * hours;
  tString text(" ");
  gAppendTwoDigits(text, hours);
  text += ": ";
  gAppendTwoDigits(text, minutes);
  text += ": ";
  gAppendTwoDigits(text, seconds % 60);
  return text;
}

void tWallOfFameTable::mRead(const tPreferences& file) {
  J8_ASSERT(file.mIsOpen(), kPrefsInvalidHandle);
  mReadFrom(*file.mGetObject());
}

void tWallOfFameTable::mReadFrom(tPrefsStore& store) {
  for (int32_t n = 0; n < kWallOfFameRows; ++n) {
    fNames[size_t(n)] = store.mGetUnicodeString(gWallOfFameKey(fPage, 'N', n), tString());
    fRawScores[size_t(n)] = store.mGetUnicodeString(gWallOfFameKey(fPage, 'S', n), tString());
  }
}

void tWallOfFameTable::mStore(const tPreferences& file) {
  J8_ASSERT(file.mIsOpen(), kPrefsInvalidHandle);
  mStoreTo(*file.mGetObject());
}

void tWallOfFameTable::mStoreTo(tPrefsStore& store) {
  const auto write = [&](tString& value, char kind, int32_t n) {
    const tString key = gWallOfFameKey(fPage, kind, n);
    tPrefsStore::mStripChars(value);
    try {
      value = store.mSetUnicodeString(key, value);
    } catch (const tDataError&) {
      // Units whose bytes meet as a line end once the stripped ones are gone: the row loses them.
      gDebugReport("Wall of fame: %s could not be stored and is cleared\n", key.mToUTF8().c_str());
      value = store.mSetUnicodeString(key, tString());
    }
  };
  for (int32_t n = 0; n < kWallOfFameRows; ++n) {
    write(fNames[size_t(n)], 'N', n);
    write(fRawScores[size_t(n)], 'S', n);
  }
}

int32_t tWallOfFameTable::mPlaceNewScore(double score) {
  const tWallOfFamePage* page = gWallOfFamePage(fPage);
  // This 0 is also a valid row number, so a caller has to check the page itself.
  if (page == nullptr) return 0;
  if (std::isnan(score)) return -1;
  // The rows hold 32-bit numbers: a larger result is kept as the largest they can hold.
  score = std::clamp(score, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
  int32_t row = -1;
  for (int32_t n = 0; n < kWallOfFameRows && row < 0; ++n) {
    const int32_t old = gPrefsParseLong(fRawScores[size_t(n)]);
    // Strict comparisons put a tie below: with higher better, 300 against 500, 300, 100 passes two
    // rows and takes row 2. With lower better, a row that reads as 0 counts as free, since 0 would
    // otherwise beat any positive result.
    if (page->fHigherIsBetter ? double(old) < score : (double(old) > score || old == 0)) row = n;
  }
  if (row < 0) return -1;
  // Runs from the bottom up so that each row is copied before it is overwritten.
  for (int32_t n = kWallOfFameRows - 1; n > row; --n) {
    fNames[size_t(n)] = fNames[size_t(n - 1)];
    fRawScores[size_t(n)] = fRawScores[size_t(n - 1)];
  }
  fNames[size_t(row)] = tString();
  tString text;
  // The fraction is cut off: 59.9 is stored as "59", and 7 as "07".
  gAppendTwoDigits(text, int64_t(score));
  fRawScores[size_t(row)] = text;
  return row;
}

void tWallOfFameTable::mFormatScores() {
  const tWallOfFamePage* page = gWallOfFamePage(fPage);
  for (int32_t n = 0; n < kWallOfFameRows; ++n) {
    const tString& raw = fRawScores[size_t(n)];
    fShownScores[size_t(n)] = page != nullptr && page->fShownAsTime ? gWallOfFameTime(gPrefsParseLong(raw)) : raw;
  }
}
