// tMJScoringTable: the names and values of the scoring elements, as texts of the scoring string
// table "uscoring.txt" looked up by tag through the stage (tMJStageHooks::mGetText).
//
// Tags, for element code n (0 to 99, written with at least two digits) and a rule-set letter L
// (C Chinese, W Western, J Japanese, A American):
//   "tMJPoints" L nn "A" / "B"   name / value of point element n (value: the whole text)
//   "tMJDbl" L nn "A" / "B"      name / value of double element n (value: the text after its
//                                first character, a sign such as "x": the factor)
//   "tMJDbl" nn "B"              the factor of double element n in the rating of a Japanese
//                                arrangement (no letter)
//   "tMJDblJ" nn "B"             the han of Japanese element n (the whole text)
//   "tMJLimit" L                 the limit amount (Western, Japanese, American)
// A text the tables lack ("???") and a text that is no number give 0. Values are parsed once per
// text source and kept; names are fetched each time. The game holds one table and points it at
// its stage (tGame::mGetScoringTable); main thread only.
#pragma once

#include <array>
#include <climits>
#include <cstdint>

#include "engine/foundation/tString.h"

class tMJStageHooks;

class tMJScoringTable {
 public:
  static constexpr int32_t kCodes = 100;

  tMJScoringTable() { mForget(); }
  // The letter of a rule set's tags, and the doubles letter of its arrangement rating: none (0)
  // for the Japanese rules.
  static char mLetter(int32_t ruleSet);
  static char mDoublesLetter(int32_t ruleSet);
  // "tMJPoints" + letter + code + suffix, "tMJDbl" + letter (none when 0) + code + suffix.
  static tString mPointsTag(char letter, int32_t code, char suffix);
  static tString mDoublesTag(char letter, int32_t code, char suffix);

  // Reads through this source from now on; a new source forgets the values read.
  void mUseSource(tMJStageHooks* source);

  int32_t mPointValue(char letter, int32_t code);
  int32_t mDoubleFactor(char letter, int32_t code);  // letter C, W, A or 0
  int32_t mHan(int32_t code);
  int32_t mLimit(char letter);
  tString mPointName(char letter, int32_t code);
  tString mDoubleName(char letter, int32_t code);
  tString mText(const tString& tag);

 private:
  static constexpr int32_t kUnread = INT32_MIN;
  using tValues = std::array<int32_t, kCodes>;
  static int32_t mSlot(char letter);  // 0-4 for C, W, J, A, none
  int32_t mRead(int32_t& cached, const tString& tag, bool skipFirst);
  void mForget();

  tMJStageHooks* fSource = nullptr;
  std::array<tValues, 5> fPoints;
  std::array<tValues, 5> fFactors;
  tValues fHan;
  std::array<int32_t, 5> fLimits;
};
