// The special hands' loader: the string-table entries of each set and the pattern language.
#include <cstdlib>
#include <utility>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tSpecialHands.h"

namespace {

bool gIsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '(' || c == ')'; }
bool gIsBlank(char c) { return c == ' ' || c == '\t'; }

// A text of the tables; one the tables lack is empty.
std::string gTableText(tGame& game, const std::string& tag) {
  const tString text = game.fStage->mGetText(tag.c_str());
  // Without this test the marker itself would be taken for a hand's name.
  if (text == "???") return {};
  return text.mToUTF8();
}

// The number is padded to three digits, so it can tell apart 0 to 999: hand 7 of set C, entry B,
// is "tSpecialHand007CB".
std::string gHandTag(int32_t number, char letter, char entry) {
  std::string tag = "tSpecialHand";
  tag += static_cast<char>('0' + number / 100 % 10);
  tag += static_cast<char>('0' + number / 10 % 10);
  tag += static_cast<char>('0' + number % 10);
  tag += letter;
  tag += entry;
  return tag;
}

// Text without a leading number and negative numbers give 0, and anything above 1000 gives 1000,
// including numbers too long for strtol, which saturates. Characters after the digits are ignored:
// "12x" is 12.
int32_t gToInt(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return 0;
  if (value < 0) return 0;
  return value > 1000 ? 1000 : static_cast<int32_t>(value);
}

// "half" is the only fraction understood; "1.5" reads as 1.
double gParseValue(const std::string& text) { return text == "half" ? 0.5 : gToInt(text); }

// "run" shares the chow type and differs only in bringing its own length.
const std::pair<const char*, int32_t> kGroupWords[] = {
    {"pung", tSpecialGroup::kPung}, {"pair", tSpecialGroup::kPair}, {"tile", tSpecialGroup::kTile},
    {"chow", tSpecialGroup::kChow}, {"run", tSpecialGroup::kChow},  {"fourtiles", tSpecialGroup::kFourTiles},
};
const std::pair<const char*, int32_t> kConstraintWords[] = {
    {"allhonors", tSpecialGroup::kAllHonours},
    {"nohonors", tSpecialGroup::kNoHonours},
    {"allthonors", tSpecialGroup::kAllTerminalsHonours},
    {"nothonors", tSpecialGroup::kNoTerminalsHonours},
    {"nowind", tSpecialGroup::kNoWind},
    {"nodragon", tSpecialGroup::kNoDragon},
    {"nojoker", tSpecialGroup::kNoJoker},
    {"allpaired", tSpecialGroup::kAllPaired},
};

// Every code in the two tables is positive, so -1 can only mean an unknown word.
template <size_t N>
int32_t gLookUp(const std::pair<const char*, int32_t> (&table)[N], const std::string& word) {
  for (const auto& [name, code] : table)
    if (word == name) return code;
  return -1;
}

// The slot a relation gives: same the first, a numbered one its own, the rest none.
int32_t gSlotOf(int32_t relation, bool fourTiles) {
  // Slot 0 is also what "suit1" and "face1" name, so groups using those words share it with
  // "same".
  if (relation == tSpecialGroup::kRelSame || relation == tSpecialGroup::kRelConsec) return 0;
  // Only the face relation of a fourtiles group gets slot 4; the suit relation is always looked up
  // with fourTiles false.
  if (relation == tSpecialGroup::kRelDifferent) return fourTiles ? 4 : tSpecialGroup::kNoSlot;
  if (relation >= 0 && relation < tSpecialGroup::kNoSlot) return relation;
  return tSpecialGroup::kNoSlot;
}

}  // namespace

// A word's position in the list is its code, so reordering or inserting words changes what every
// later code stands for. The empty token at the end of a pattern also gives 23.
int32_t gParseTileWord(const std::string& word) {
  static const char* const kWords[] = {
      "one",    "two",      "three",  "four",    "five",        "six",         "seven",      "eight",    "nine",
      "east",   "south",    "west",   "north",   "whiteDragon", "greenDragon", "redDragon",  "dragon",   "wind",
      "simple", "terminal", "honor",  "thonor",  "anyInHand",   "any",         "greenBam",   "greenDot", "greenKrak",
      "green",  "redBam",   "redDot", "redKrak", "red",         "greenRed",    "redBamDrag", "white",    "anyOrWind"};
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kWords)); ++i)
    if (word == kWords[i]) return i;
  return 23;
}

// The codes start at 1 to leave 0 for any suit; "any" is not listed and gets 0 that way.
int32_t gParseSuitWord(const std::string& word) {
  static const char* const kWords[] = {"bam", "krak", "dot", "bamhonor", "krakhonor", "dothonor", "nohonor", "cross"};
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kWords)); ++i)
    if (word == kWords[i]) return i + 1;
  return 0;
}

// Numbered words count from 1 and slots from 0: "face3" gives 2 and "suit14" gives 13, the last
// slot. The two prefixes are interchangeable here; the word's place in the pattern decides whether
// it relates faces or suits.
int32_t gParseRelationWord(const std::string& word) {
  if (word == "none") return tSpecialGroup::kRelNone;
  if (word == "same") return tSpecialGroup::kRelSame;
  if (word == "different") return tSpecialGroup::kRelDifferent;
  if (word == "consec") return tSpecialGroup::kRelConsec;
  if (word.size() > 4 && (word.compare(0, 4, "suit") == 0 || word.compare(0, 4, "face") == 0)) {
    int32_t n = 0;
    for (size_t i = 4; i < word.size(); ++i) {
      if (word[i] < '0' || word[i] > '9') return tSpecialGroup::kRelNone;
      n = n * 10 + (word[i] - '0');
      // Leaving early keeps a long row of digits from overflowing n.
      if (n > 99) return tSpecialGroup::kRelNone;
    }
    // "suit0" or "face15" names no slot.
    if (n >= 1 && n <= tSpecialGroup::kNoSlot) return n - 1;
  }
  return tSpecialGroup::kRelNone;
}

std::string gNextPatternToken(const std::string& text, size_t& pos) {
  while (pos < text.size() && gIsSeparator(text[pos])) ++pos;
  const size_t start = pos;
  while (pos < text.size() && !gIsSeparator(text[pos])) ++pos;
  std::string token = text.substr(start, pos - start);
  // Only one separator is taken here; the rest of a run is skipped by the next call. mParsePattern
  // relies on this when it extends an unknown word from pos.
  if (pos < text.size()) ++pos;  // the separator
  return token;
}

// Constraints hold no tiles and count 0.
int32_t tSpecialGroup::mSize() const {
  switch (fType) {
    case kPung: return 3;
    case kPair: return 2;
    case kTile: return 1;
    case kChow: return fRunLength;
    case kFourTiles: return 4;
    default: return 0;
  }
}

// Each group is read as type, count, run length (for "run" only), tile word or four of them, suit
// word, face relation and suit relation. The hand stores indexes into fGroups, not pointers,
// because that vector moves as it grows. Groups read before an unknown word ends the pattern stay
// in the hand.
void tSpecialHands::mParsePattern(tSpecialHand& hand, const std::string& text, bool splitGroups) {
  size_t pos = 0;
  for (std::string token = gNextPatternToken(text, pos); !token.empty(); token = gNextPatternToken(text, pos)) {
    // An unknown word is extended by the characters after it up to the next blank and read again;
    // when it still names nothing, or the text ends, the pattern ends there.
    const auto known = [](const std::string& word) {
      return word == "kong" || gLookUp(kGroupWords, word) >= 0 || gLookUp(kConstraintWords, word) >= 0;
    };
    // The tokenizer has already dropped the separator after the word, so the pieces join directly:
    // "no,wind" first gives "no", then grows letter by letter until "nowind" is known.
    while (!known(token)) {
      if (pos >= text.size() || gIsBlank(text[pos])) return;
      token += text[pos++];
    }
    // It takes no arguments, so the next token is again a group or constraint word.
    if (token == "kong") continue;
    const int32_t constraint = gLookUp(kConstraintWords, token);
    if (constraint >= 0) {
      // A constraint has a single argument, the suit word, and is kept apart from the groups that
      // take tiles.
      tSpecialGroup group;
      group.fType = constraint;
      group.fSuitCode = gParseSuitWord(gNextPatternToken(text, pos));
      hand.fConstraints.push_back(static_cast<int32_t>(fGroups.size()));
      fGroups.push_back(group);
      continue;
    }
    const int32_t type = gLookUp(kGroupWords, token);
    tSpecialGroup group;
    group.fType = type;
    group.fCount = gToInt(gNextPatternToken(text, pos));
    // A chow keeps the default length of 3.
    if (token == "run") group.fRunLength = gToInt(gNextPatternToken(text, pos));
    const int32_t words = type == tSpecialGroup::kFourTiles ? 4 : 1;
    for (int32_t i = 0; i < words; ++i)
      group.fTileCodes[static_cast<size_t>(i)] = gParseTileWord(gNextPatternToken(text, pos));
    // Copies the one tile word to all four places, so every code of the group is set whatever its
    // type.
    if (words == 1) group.fTileCodes.fill(group.fTileCodes[0]);
    group.fSuitCode = gParseSuitWord(gNextPatternToken(text, pos));
    group.fFaceRelation = gParseRelationWord(gNextPatternToken(text, pos));
    group.fSuitRelation = gParseRelationWord(gNextPatternToken(text, pos));
    const bool four = type == tSpecialGroup::kFourTiles;
    group.fFaceSlot = gSlotOf(group.fFaceRelation, four);
    group.fSuitSlot = gSlotOf(group.fSuitRelation, false);
    // gSlotOf gives "consec" slot 0, which is right for faces only; as a suit relation it must not
    // bind a suit slot.
    if (group.fSuitRelation == tSpecialGroup::kRelConsec) group.fSuitSlot = tSpecialGroup::kNoSlot;
    // With splitting, "pung 3" becomes three groups of count 1, otherwise one group of count 3. A
    // count of 0 adds no group when splitting.
    const int32_t copies = splitGroups ? group.fCount : 1;
    if (splitGroups) group.fCount = 1;
    for (int32_t i = 0; i < copies; ++i) {
      hand.fGroups.push_back(static_cast<int32_t>(fGroups.size()));
      fGroups.push_back(group);
    }
  }
}

// Adds to fHands and fEntries together, which keeps a hand's position the same in both. The
// returned reference lasts only until the next hand is added, since fHands may then move.
tSpecialHand& tSpecialHands::mAddHand(const tString& name, double value, const std::string& pattern,
                                      const std::string& flag, bool splitGroups) {
  tSpecialHand& hand = fHands.emplace_back();
  hand.fIndex = static_cast<int32_t>(fHands.size()) - 1;
  hand.fName = name;
  hand.fValue = value;
  // Only the exact text "c" sets the flag.
  hand.fConcealedOnly = flag == "c" ? 1 : 0;
  mParsePattern(hand, pattern, splitGroups);
  fEntries.push_back({name, value});
  return hand;
}

// The tags count from 1 but the indexes from 0. If set C has 10 hands, set O starts with first =
// 10, and its hand number 1 gets index 10.
int32_t tSpecialHands::mLoadSet(tGame& game, int32_t first, int32_t n, char letter) {
  const bool split =
      game.mGetRuleSet() == kMJJapanese || (game.mGetRuleSet() == kMJChinese && game.mGetPaymentMode() != 3);
  for (int32_t i = 1; i <= n; ++i) {
    const tString name(gTableText(game, gHandTag(i, letter, 'A')).c_str());
    const double value = gParseValue(gTableText(game, gHandTag(i, letter, 'B')));
    mAddHand(name, value, gTableText(game, gHandTag(i, letter, 'C')), gTableText(game, gHandTag(i, letter, 'D')),
             split);
    fHands.back().fIndex = first + i - 1;
  }
  return first + n;
}

// Clears first, so loading again replaces the hands instead of adding to them. The rule set must
// be stored before the switch that reads it.
void tSpecialHands::mLoad(tGame& game) {
  mClear();
  fRuleSet = game.mGetRuleSet();
  fFourConcealedName = tString(gTableText(game, "tFourConPongs").c_str());
  const auto count = [&game](const char* tag) { return gToInt(gTableText(game, tag)); };
  switch (fRuleSet) {
    case kMJChinese: {
      // The cast is valid because this case is reached only when the game reports the Chinese rule
      // set.
      const auto& rules = static_cast<const tChineseGame&>(game).fRules;
      const int32_t c = count("tSpecialHandsMaxC");
      // A set whose option is off has a count of 0; mLoadSet then returns its first index
      // unchanged, so the next set follows without a gap.
      const int32_t o = rules.MJJewelHands != 0 ? count("tSpecialHandsMaxO") : 0;
      const int32_t p = rules.MJPairsHands != 0 ? count("tSpecialHandsMaxP") : 0;
      fHands.reserve(static_cast<size_t>(c + o + p));
      int32_t next = mLoadSet(game, 0, c, 'C');
      next = mLoadSet(game, next, o, 'O');
      mLoadSet(game, next, p, 'P');
      if (rules.MJPayment == 3) mAddBuiltIns();
      break;
    }
    case kMJWestern: mLoadSet(game, 0, count("tSpecialHandsMaxW"), 'W'); break;
    case kMJJapanese:
      mLoadSet(game, 0, count("tSpecialHandsMaxJ"), 'J');
      // Must come after the loaded set, because the built-in indexes start at the number of hands
      // loaded so far.
      mAddBuiltIns();
      break;
    default: break;
  }
  fCursor = -1;
}

// The five shapes are all the ways to divide four sets between pungs and chows, from four pungs to
// none, each with a pair: 4 x 3 + 2 = 14 tiles.
void tSpecialHands::mAddBuiltIns() {
  static const char* const kShapes[] = {
      "pung 4 any any none none pair 1 any any none none",
      "pung 3 any any none none chow 1 any any none none pair 1 any any none none",
      "pung 2 any any none none chow 2 any any none none pair 1 any any none none",
      "pung 1 any any none none chow 3 any any none none pair 1 any any none none",
      "chow 4 any any none none pair 1 any any none none",
  };
  // With 20 loaded hands the built-in ones get indexes 20 to 24. They have no entry in fEntries,
  // so mHas is false for them and mGetCount leaves them out.
  const int32_t base = static_cast<int32_t>(fHands.size());
  for (const char* shape : kShapes) {
    tSpecialHand& hand = fBuiltIns.emplace_back();
    hand.fIndex = base + static_cast<int32_t>(fBuiltIns.size()) - 1;
    // Splitting is fixed here, whatever the rule set, so each shape becomes five groups of one
    // set.
    mParsePattern(hand, shape, true);
  }
}

// Loaded and built-in hands index the same fGroups, so all three lists have to be emptied
// together.
void tSpecialHands::mClear() {
  fEntries.clear();
  fHands.clear();
  fBuiltIns.clear();
  fGroups.clear();
  fCursor = -1;
  fTiles.clear();
  fSorted.clear();
  fExposed.clear();
}

// Members left out of the list, such as the cursor, the collected tiles and the slots, start at
// their defaults.
tSpecialHands::tSpecialHands(const tSpecialHands& other)
    : fEntries(other.fEntries),
      fHands(other.fHands),
      fBuiltIns(other.fBuiltIns),
      fGroups(other.fGroups),
      fRuleSet(other.fRuleSet),
      fFourConcealedName(other.fFourConcealedName) {
  // The copy's tiles are other records: no match or collected tile is carried over.
  for (tSpecialHand& hand : fHands) hand.mClearMatch();
  for (tSpecialHand& hand : fBuiltIns) hand.mClearMatch();
  // Candidates are indexes into the collected tiles, and the copy has none; with fBuilt at 0 they
  // do not pass for current ones.
  for (tSpecialGroup& group : fGroups) {
    group.fCandidates.clear();
    group.fBuilt = 0;
    group.fUsed = 0;
  }
}

// Goes through the copy constructor so that assignment drops the running check and the matches in
// the same way. The target is changed only once the copy is complete; assigning an object to
// itself keeps its state.
tSpecialHands& tSpecialHands::operator=(const tSpecialHands& other) {
  if (this != &other) {
    tSpecialHands copy(other);
    *this = std::move(copy);
  }
  return *this;
}

const tString& tSpecialHands::mGetName(int32_t index) const {
  // A static, so the returned reference stays valid after the call.
  static const tString kNone;
  return mHas(index) ? fEntries[static_cast<size_t>(index)].fName : kNone;
}
