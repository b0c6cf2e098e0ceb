// tSpecialHands: the game's special hands: the table scoring reads (by index, each hand's name and
// its value: the share of the limit it is worth; Japanese: its yakuman multiple) and the matcher
// that credits a player with them.
//
// The hands are data: mLoad reads the sets of the game's rule set from the string tables (four
// entries a hand: name, value, pattern, flag) and, where the rules want the ordinary winning
// shapes, adds five built-in hands after them. A player's matched special hands
// (tPlayer::fSpecialHands) are indexes into the loaded hands, the best match first; the built-in
// hands are never credited by name, they set the hand's winning-shape flag. Scoring gives the
// first, the third and the last hand of the Japanese table their own elements (thirteen orphans,
// nine gates, seven pairs). The win check calls mCheckHand once per step, one hand per call, so
// that many hands never stall a frame. A copy (a simulation's game) keeps the table and the
// patterns and starts with no check running and no recorded match. Main thread only.
//
// Pattern words: groups "pung", "pair", "tile", "chow", "run" (with a run length), "fourtiles"
// (four tile words), each with a count, tile word, suit word, face relation and suit relation;
// constraints "allhonors", "nohonors", "allthonors", "nothonors", "nowind", "nodragon",
// "nojoker", "allpaired", each with a suit word; "kong" adds nothing. Relations: "none",
// "same", "different", "consec" (the face of the set's first tile is one more than the last
// group's that used the relation), "suitN" / "faceN" (slot N - 1, N from 1 to 14).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/tString.h"
#include "mahjong/engine/tTileSet.h"

class tMJSpecialHandsMatcher;

class tGame;
class tHand;
class tMJLogicTile;
class tPlayer;

// The words of the pattern language.
int32_t gParseTileWord(const std::string& word);      // 0 .. 35; an unknown word is 23 ("any")
int32_t gParseSuitWord(const std::string& word);      // 0 .. 8; an unknown word is 0 (any suit)
int32_t gParseRelationWord(const std::string& word);  // 0 .. 13 a slot, 14 none, 15 same, 16 different, 17 consec
// The next token of text from pos (separators: blank, tab, comma and parentheses; a run of them
// is skipped); empty at the end of the text.
std::string gNextPatternToken(const std::string& text, size_t& pos);

struct tSpecialGroup {
  enum eType : int32_t {
    kPung = 1,
    kPair = 3,
    kTile = 4,
    kChow = 5,
    kFourTiles = 6,
    kAllHonours = 7,
    kNoHonours = 8,
    kAllTerminalsHonours = 9,
    kNoTerminalsHonours = 10,
    kNoWind = 11,
    kNoDragon = 12,
    kNoJoker = 13,
    kAllPaired = 14,
  };
  static constexpr int32_t kNoSlot = 14;
  static constexpr int32_t kRelNone = 14, kRelSame = 15, kRelDifferent = 16, kRelConsec = 17;

  // One way of filling the group: indexes into the collected tiles, the first one tested.
  struct tCandidate {
    std::array<uint8_t, 9> fTiles{};
    uint8_t fCount = 0;
    uint32_t fMask = 0;
  };

  int32_t fType = kPung;
  int32_t fCount = 1;
  int32_t fFaceSlot = kNoSlot;
  int32_t fSuitSlot = kNoSlot;
  std::array<int32_t, 4> fTileCodes{23, 23, 23, 23};
  int32_t fSuitCode = 0;
  int32_t fFaceRelation = kRelNone;
  int32_t fSuitRelation = kRelNone;
  int32_t fRunLength = 3;
  // Rebuilt for each player's tiles.
  std::vector<tCandidate> fCandidates;
  uint8_t fBuilt = 0;
  uint8_t fUsed = 0;

  int32_t mSize() const;  // tiles of one set
};

// A hand's result of its last match, as the win check copies it.
struct tSpecialMatchState {
  tSpecialMatchState() = default;
  explicit tSpecialMatchState(const struct tSpecialHand& source);
  std::vector<std::vector<const tMJLogicTile*>> fMatchedSets;  // one a filled group, in group order
  std::vector<const tMJLogicTile*> fUnused;                    // a waiting match: the tiles beside the sets
  int32_t fSkippedGroup = -1;                                  // a waiting match: the group left open
};

struct tSpecialHand {
  int32_t fIndex = 0;
  double fValue = 0;
  tString fName;
  uint8_t fConcealedOnly = 0;
  std::vector<int32_t> fGroups;       // into tSpecialHands::fGroups, in pattern order
  std::vector<int32_t> fConstraints;  // the same
  tSpecialMatchState fMatch;
  uint8_t fWaitingPass = 0;

  void mClearMatch() { fMatch = tSpecialMatchState(); }
};

class tSpecialHands {
 public:
  struct tEntry {
    tString fName;
    double fValue = 0;
  };
  static constexpr int32_t kSlots = 15;
  static constexpr int32_t kUnsetFace = 23;
  static constexpr int32_t kMaxTiles = 32;

  tSpecialHands() = default;
  tSpecialHands(const tSpecialHands& other);
  tSpecialHands& operator=(const tSpecialHands& other);
  tSpecialHands(tSpecialHands&&) = default;
  tSpecialHands& operator=(tSpecialHands&&) = default;

  // The table scoring reads: the loaded hands.
  int32_t mGetCount() const { return static_cast<int32_t>(fEntries.size()); }
  bool mHas(int32_t index) const { return index >= 0 && index < mGetCount(); }
  // 0 and an empty name for an index outside the table.
  double mGetValue(int32_t index) const { return mHas(index) ? fEntries[static_cast<size_t>(index)].fValue : 0; }
  const tString& mGetName(int32_t index) const;
  void mAdd(const tString& name, double value) { fEntries.push_back({name, value}); }
  // Forgets every hand, loaded and built in, and the check.
  void mClear();

  // The loader (tSpecialHandsLoad.cpp): the sets of the game's rule set ("C", with "O" and "P" by
  // the Chinese options; "W"; "J"; none for the American rules), then the built-in hands where the
  // rules want them. Missing texts give empty ones: a count of 0 loads nothing.
  void mLoad(tGame& game);
  // n hands of the set letter from number 1, indexed from first; the next index.
  int32_t mLoadSet(tGame& game, int32_t first, int32_t n, char letter);
  // Appends the pattern's groups and constraints to the hand. Split groups: a count n adds n
  // groups of one set each (Japanese, and Chinese unless "MJPayment" is 3).
  void mParsePattern(tSpecialHand& hand, const std::string& text, bool splitGroups);
  void mAddBuiltIns();
  // A hand added by its texts (the loader's step; tools and tests add their own).
  tSpecialHand& mAddHand(const tString& name, double value, const std::string& pattern, const std::string& flag,
                         bool splitGroups);

  // The check (tSpecialHandsMatch.cpp). Clears every hand's match state and the slots; with
  // rebuild, collects the player's tiles again.
  void mResetForPlayer(tPlayer& player, bool rebuild);
  // Tests the hand at the cursor for the player and advances; true when the check is over.
  bool mCheckHand(tPlayer& player, bool waiting);
  // Every step of one check.
  void mCheckAll(tPlayer& player, bool waiting) {
    while (!mCheckHand(player, waiting)) {}
  }
  // One hand against the collected tiles; true when it matches. In waiting mode a match that
  // leaves one set open is recorded in the hand's wait table and fTenpai, not counted here.
  bool mTest(tSpecialHand& hand, tPlayer& player, bool waiting);
  // The recorded matches against the player's current tiles: true when one still stands (every
  // tile of its sets still held).
  bool mMatchRecursive(tPlayer& player);

  int32_t mGetCursor() const { return fCursor; }
  const std::vector<tSpecialHand>& mLoaded() const { return fHands; }
  const std::vector<tSpecialHand>& mBuiltIns() const { return fBuiltIns; }
  const tSpecialGroup& mGroup(int32_t index) const { return fGroups[static_cast<size_t>(index)]; }

  std::vector<tEntry> fEntries;

 private:
  struct tSlots {
    std::array<int32_t, kSlots> fFace;
    std::array<int32_t, kSlots> fSuit;
    int32_t fLastConsec = -1;
  };
  tSpecialHand& mHandAt(int32_t cursor);
  void mCollect(tPlayer& player);
  void mBuildCandidates(tSpecialGroup& group, const std::vector<const tMJLogicTile*>& tiles, size_t concealedCount,
                        const std::vector<tTileSet>* exposed) const;
  bool mAdmits(const tSpecialGroup& group, const tMJLogicTile& tile, int32_t code) const;
  bool mBind(const tSpecialGroup& group, const std::vector<const tMJLogicTile*>& tiles,
             const tSpecialGroup::tCandidate& candidate, tSlots& slots) const;
  bool mConstraintHolds(const tSpecialGroup& group, bool waiting) const;
  struct tSearch;
  bool mRecurse(tSearch& search, size_t level, uint32_t used, tSlots slots, int32_t skipped);
  void mRecordWait(tSearch& search, uint32_t used, const tSlots& slots, int32_t skipped);

  std::vector<tSpecialHand> fHands;
  std::vector<tSpecialHand> fBuiltIns;
  std::vector<tSpecialGroup> fGroups;
  int32_t fCursor = -1;
  uint8_t fWaiting = 0;
  uint8_t fConcealed = 0;
  uint8_t fCreditedThisCheck = 0;
  int32_t fRuleSet = 0;
  tString fFourConcealedName;
  // The collected tiles: the concealed ones, then three of each exposed set.
  std::vector<const tMJLogicTile*> fTiles;
  std::vector<const tMJLogicTile*> fSorted;
  size_t fConcealedCount = 0;
  std::vector<tTileSet> fExposed;
  std::array<int32_t, 64> fKindCounts{};
  tSlots fSlots{};
};

// The matcher of the win checks that tests a hand against its own game's special hands
// (tGame::fSpecialHands), the flag being the check's waiting mode; a hand without an owner is
// special in nothing.
tMJSpecialHandsMatcher& gMJGameSpecialHands();
