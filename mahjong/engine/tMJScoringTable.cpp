/*
 * Turns a rule-set letter and an element code into a tag, fetches the text for it from the stage
 * and parses it into a number. Each value getter checks the code, picks its cell in a cache and
 * calls mRead only while that cell is unread. The caches belong to the current source, so
 * mUseSource empties them when the source changes.
 */
#include "mahjong/engine/tMJScoringTable.h"

#include <algorithm>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tMJHooks.h"
#include "mahjong/engine/tMJTileKinds.h"

namespace {

// A letter or suffix of 0 and a negative code are left out: letter 0, code 7 and suffix B give
// "tMJDbl07B".
tString gTag(const char* prefix, char letter, int32_t code, char suffix) {
  tString tag(prefix);
  if (letter != 0) tag.mAppendChar(static_cast<char16_t>(letter));
  if (code >= 0) tag.mAppendNumber(code, 2);
  if (suffix != 0) tag.mAppendChar(static_cast<char16_t>(suffix));
  return tag;
}

bool gIsCode(int32_t code) { return code >= 0 && code < tMJScoringTable::kCodes; }

}  // namespace

char tMJScoringTable::mLetter(int32_t ruleSet) {
  switch (ruleSet) {
    case kMJAmerican: return 'A';
    case kMJChinese: return 'C';
    case kMJJapanese: return 'J';
    default: return 'W';
  }
}

// No letter for the Japanese rules, because the tags with J hold the han that mHan reads.
char tMJScoringTable::mDoublesLetter(int32_t ruleSet) { return ruleSet == kMJJapanese ? 0 : mLetter(ruleSet); }

tString tMJScoringTable::mPointsTag(char letter, int32_t code, char suffix) {
  return gTag("tMJPoints", letter, code, suffix);
}
tString tMJScoringTable::mDoublesTag(char letter, int32_t code, char suffix) {
  return gTag("tMJDbl", letter, code, suffix);
}

// Any letter gives a valid index, but unknown letters share slot 4 with 0 and would share its
// cached values.
int32_t tMJScoringTable::mSlot(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'W': return 1;
    case 'J': return 2;
    case 'A': return 3;
    default: return 4;
  }
}

void tMJScoringTable::mForget() {
  for (tValues& values : fPoints) values.fill(kUnread);
  for (tValues& values : fFactors) values.fill(kUnread);
  fHan.fill(kUnread);
  fLimits.fill(kUnread);
}

void tMJScoringTable::mUseSource(tMJStageHooks* source) {
  // The same pointer keeps the values, even if its texts have changed since.
  if (source == fSource) return;
  fSource = source;
  mForget();
}

tString tMJScoringTable::mText(const tString& tag) {
  return (fSource != nullptr ? *fSource : gMJNoStage()).mGetText(tag.mGetCString());
}

int32_t tMJScoringTable::mRead(int32_t& cached, const tString& tag, bool skipFirst) {
  if (cached != kUnread) return cached;
  tString text = mText(tag);
  if (skipFirst) text = text.mSubString(1, text.mGetLength());
  const int64_t value = text.mToLong();
  // The lower bound stays one above kUnread, so a parsed value cannot pass for an unread cell.
  cached = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN + 1, INT32_MAX));
  return cached;
}

int32_t tMJScoringTable::mPointValue(char letter, int32_t code) {
  if (!gIsCode(code)) return 0;
  int32_t& cached = fPoints[static_cast<size_t>(mSlot(letter))][static_cast<size_t>(code)];
  // Testing the cell here as well as in mRead avoids building the tag string for a value already
  // known.
  return cached != kUnread ? cached : mRead(cached, mPointsTag(letter, code, 'B'), false);
}

int32_t tMJScoringTable::mDoubleFactor(char letter, int32_t code) {
  if (!gIsCode(code)) return 0;
  int32_t& cached = fFactors[static_cast<size_t>(mSlot(letter))][static_cast<size_t>(code)];
  return cached != kUnread ? cached : mRead(cached, mDoublesTag(letter, code, 'B'), true);
}

// Has its own cache and keeps the first character: read as a factor, a text "13" would become 3.
int32_t tMJScoringTable::mHan(int32_t code) {
  if (!gIsCode(code)) return 0;
  int32_t& cached = fHan[static_cast<size_t>(code)];
  return cached != kUnread ? cached : mRead(cached, mDoublesTag('J', code, 'B'), false);
}

int32_t tMJScoringTable::mLimit(char letter) {
  int32_t& cached = fLimits[static_cast<size_t>(mSlot(letter))];
  return cached != kUnread ? cached : mRead(cached, gTag("tMJLimit", letter, -1, 0), false);
}

tString tMJScoringTable::mPointName(char letter, int32_t code) { return mText(mPointsTag(letter, code, 'A')); }
tString tMJScoringTable::mDoubleName(char letter, int32_t code) { return mText(mDoublesTag(letter, code, 'A')); }
