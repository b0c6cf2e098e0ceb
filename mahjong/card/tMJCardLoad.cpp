// The card loader: the header, the records and their commit order, reuse and hand relations.
#include <cstring>

#include "mahjong/card/tMJCardDB.h"
#include "mahjong/card/tMJCardText.h"

namespace {

// These values are positions in kRecordKinds, since gCardTextFindKeyword answers the index of the
// matched word. The key enums below pair with their tables in the same way, so an entry must be
// added at the same place in both.
enum eRecordKind : int32_t { kRecordNone = -1, kRecordMeld, kRecordHand, kRecordCard, kRecordCond };
const char* const kRecordKinds[] = {"M", "H", "Card", "Cond"};

enum eMeldKey : int32_t { kMTile, kMTR, kMSR, kMCond, kMSc, kMDouble, kMTag, kMName };
const char* const kMeldKeys[] = {"Tile", "TR", "SR", "Cond", "Sc", "Double", "Tag", "Name"};
enum eHandKey : int32_t { kHM, kHTR, kHSR, kHCond, kHSc, kHDouble, kHTag, kHName };
const char* const kHandKeys[] = {"M", "TR", "SR", "Cond", "Sc", "Double", "Tag", "Name"};
enum eCardKey : int32_t { kCH, kCCond, kCTag, kCName };
const char* const kCardKeys[] = {"H", "Cond", "Tag", "Name"};
enum eCondKey : int32_t { kKTile, kKSuit, kKScore, kKDouble, kKTag, kKName, kKWhat };
const char* const kCondKeys[] = {"Tile", "Suit", "Score", "Double", "Tag", "Name", "What"};
// The position of a word here is stored straight into fKind of the condition, where mComputeCode
// compares it with kCardKindMeld and kCardKindHand, so the order must agree with those constants.
const char* const kWhatValues[] = {"Hand", "Meld", "Card"};

// The field reader hands back the end of a line as a field holding a lone newline. Without this
// test, the first word of the next line would be taken as a key or value of the current one.
bool gIsLineToken(const char* field) { return field[0] == '\n' && field[1] == 0; }

// Calls each(item) for every ";"-item of field.
template <class F>
void gForEachItem(const char* field, F each) {
  const char* end = field + std::strlen(field);
  char item[kCardFieldMax];
  for (const char* pos = field; pos < end;) {
    const char* next = gCardTextNextItem(pos, end, item, kCardFieldMax);
    if (item[0] != 0) each(item);
    if (next == pos) break;
    pos = next;
  }
}

// One relation word has two codes, one for a meld's own groups and one for the hand level. An
// unknown word gives 0, which the callers treat as no relation.
uint32_t gRelationCode(const char* field, bool hand) {
  int32_t n = 0;
  const tCardWord* table = gCardRelations(n);
  const tCardWord* word = gCardTextFindWord(field, table, n);
  return word == nullptr ? 0 : hand ? word->fHandCode : word->fMeldCode;
}

template <class T>
void gAppendBounded(std::vector<T>& list, T value, size_t max) {
  if (list.size() < max) list.push_back(value);
}

// The records under construction; committed in the fixed order when the next record starts.
struct tPending {
  int32_t fKind = kRecordNone;
  tMJCondition fCondition;
  // The open group stays outside fMeld until the next Tile key or the commit, because TR and SR
  // keys that follow still change it, while the meld holds only the index of a stored group.
  bool fHasGroup = false;
  tMJTileGroup fGroup;
  tMJMeld fMeld;
  tMJCardHandRecord fHand;
  tMJCard fCard;
};

// A narrow read that stopped at a NUL (not behind a TAB) has met the end of the text.
bool gStoppedAtNul(const uint8_t* start, const uint8_t* stop, const uint8_t* end) {
  return stop < end && *stop == 0 && (stop == start || stop[-1] != '\t');
}

// Answering end makes the callers' loops finish, while the field read before the NUL is still in
// the buffer and gets handled.
const uint8_t* gReadNarrow(const uint8_t* pos, const uint8_t* end, char* field) {
  const uint8_t* stop = gCardTextReadField(pos, end, field, kCardFieldMax);
  return gStoppedAtNul(pos, stop, end) ? end : stop;
}

}  // namespace

// The header must be parsed first, since it sets fBytesPerString, on which the reading of names in
// the records depends. Without a Header line mParseHeader answers end and no record is read.
void tMJCardDB::mParseText(const std::vector<uint8_t>& text, const char16_t* sourceName) {
  const uint8_t* pos = text.data();
  const uint8_t* end = pos + text.size();
  const uint8_t* body = mParseHeader(pos, end, sourceName);
  if (body < end) mParseRecords(body, end);
}

const uint8_t* tMJCardDB::mParseHeader(const uint8_t* pos, const uint8_t* end, const char16_t* sourceName) {
  char field[kCardFieldMax];
  // Only the first field of a line is compared: any word other than Header skips its line, and an
  // empty line is already consumed as the line token.
  bool found = false;
  while (pos < end && !found) {
    pos = gCardTextReadField(pos, end, field, kCardFieldMax);
    if (gCardTextCompare(field, "Header") == 0)
      found = true;
    else if (!gIsLineToken(field))
      pos = gCardTextSkipLine(pos, end);
  }
  if (!found) return end;
  static const char* const kKeys[] = {"Version", "BytesPerString", "Encryption", "CardName"};
  while (pos < end) {
    const uint8_t* before = pos;
    pos = gCardTextReadField(pos, end, field, kCardFieldMax);
    if (gIsLineToken(field)) return pos;
    const int32_t key = gCardTextFindKeyword(field, kKeys, 4, -1);
    if (key < 0 || pos >= end) return gCardTextSkipLine(pos, end);
    // The name's width follows fBytesPerString as it stands at this moment, so BytesPerString has
    // to come before CardName in the line to take effect.
    if (key == 3) {
      std::u16string name;
      if (fBytesPerString == 2) {
        pos = gCardTextReadWideField(pos, end, name, kCardWideMax);
      } else {
        pos = gCardTextReadField(pos, end, field, kCardFieldMax);
        // Going through uint8_t keeps a byte above 0x7F from being sign-extended where char is
        // signed: 0xE9 becomes 0x00E9 and not 0xFFE9.
        if (!gIsLineToken(field))
          for (const char* c = field; *c != 0; ++c) name.push_back(static_cast<char16_t>(static_cast<uint8_t>(*c)));
      }
      fCardNames.push_back(name);
      fSourceNames.push_back(sourceName);
      continue;
    }
    pos = gCardTextReadField(pos, end, field, kCardFieldMax);
    if (gIsLineToken(field)) return pos;
    const int32_t value = gCardTextReadInt(field, 0);
    if (key == 0) fVersion = value;
    if (key == 1) fBytesPerString = value;
    if (key == 2) fEncryption = static_cast<uint8_t>(value);
    if (pos == before) return end;
  }
  return pos;
}

// Reads one record per line, a kind word followed by keys and values, into p. References to
// conditions, melds and hands are looked up as they are read, and one that is not found at that
// moment is dropped, so melds have to come before the hands that use them, and hands before cards.
void tMJCardDB::mParseRecords(const uint8_t* pos, const uint8_t* end) {
  tPending p;
  char field[kCardFieldMax];
  // A narrow read that stops at a NUL ends the text there (two-byte names pass zero bytes).
  const auto read = [&] { pos = gReadNarrow(pos, end, field); };
  const auto commit = [&] {
    // Only a condition whose tag yields a code is stored. The call also fills fCode, which
    // equality compares, so it has to run before mAddCondition looks for an equal record.
    if (p.fKind == kRecordCond && p.fCondition.mComputeCode() != kCondNone) mAddCondition(p.fCondition, true);
    if (p.fKind == kRecordMeld) {
      if (p.fHasGroup && p.fMeld.fGroups.size() < tMJMeld::kMaxGroups)
        p.fMeld.fGroups.push_back(mAddTileGroup(p.fGroup, true));
      mAddMeld(p.fMeld, true);
    }
    if (p.fKind == kRecordHand) mAddHand(p.fHand, true);
    if (p.fKind == kRecordCard) mAddCard(p.fCard, true);
    // The reset puts fKind back to kRecordNone, so a further commit stores nothing and no field
    // leaks into the next record.
    p = tPending();
  };
  // A name in the width the header set.
  const auto readName = [&](std::u16string& name, bool& hasName) {
    if (fBytesPerString == 2) {
      pos = gCardTextReadWideField(pos, end, name, kCardWideMax);
    } else {
      read();
      name.clear();
      if (gIsLineToken(field)) return false;
      for (const char* c = field; *c != 0; ++c) name.push_back(static_cast<char16_t>(static_cast<uint8_t>(*c)));
    }
    hasName = true;
    return true;
  };
  // The relation applied to every alternative of the hand's last group.
  const auto handRelation = [&](uint32_t code, bool tile) {
    // Other hands may refer to the same stored meld, so the first relation puts a private copy in
    // this hand's list; a later relation finds fHandRelations set and changes that copy in place.
    tMJCardHandRecord& hand = p.fHand;
    if (hand.fGroupSizes.empty() || code == 0) return;
    // The last group is the tail of fMelds: with group sizes 2 and 3 there are five melds, and 5 -
    // 3 = 2 is the index of its first.
    const size_t first = hand.fMelds.size() - hand.fGroupSizes.back();
    for (size_t i = first; i < hand.fMelds.size(); ++i) {
      tMJMeld* meld = mGetMeld(hand.fMelds[i]);
      if (meld == nullptr) continue;
      if (!meld->fHandRelations) {
        tMJMeld copy = *meld;
        // The copied lists belong to the meld without the relation, so they are dropped and
        // fExpanded is cleared to keep them from passing as current.
        copy.fLists.clear();
        copy.fExpanded = false;
        if (tile)
          copy.mApplyHandTileRelation(code, *this);
        else
          copy.mApplyHandSuitRelation(code, *this);
        hand.fMelds[i] = mAddMeld(copy, false);
      } else if (tile) {
        meld->mApplyHandTileRelation(code, *this);
      } else {
        meld->mApplyHandSuitRelation(code, *this);
      }
    }
  };

  while (pos < end) {
    read();
    if (gIsLineToken(field)) continue;
    const int32_t kind = gCardTextFindKeyword(field, kRecordKinds, 4, kRecordNone);
    if (kind == kRecordNone) {
      pos = gCardTextSkipLine(pos, end);
      continue;
    }
    // The previous record is known to be complete only when a new kind word is seen. The commit
    // resets p, so fKind must be set after it.
    commit();
    p.fKind = kind;
    while (pos < end) {
      read();
      if (gIsLineToken(field)) break;
      const char* const* keys = kind == kRecordMeld   ? kMeldKeys
                                : kind == kRecordHand ? kHandKeys
                                : kind == kRecordCard ? kCardKeys
                                                      : kCondKeys;
      const int32_t count = kind == kRecordCard ? 4 : kind == kRecordCond ? 7 : 8;
      const int32_t key = gCardTextFindKeyword(field, keys, count, -1);
      if (key < 0) {
        pos = gCardTextSkipLine(pos, end);
        break;
      }
      const bool name = (kind == kRecordMeld && key == kMName) || (kind == kRecordHand && key == kHName) ||
                        (kind == kRecordCard && key == kCName) || (kind == kRecordCond && key == kKName);
      if (name) {
        std::u16string& target = kind == kRecordMeld   ? p.fMeld.fName
                                 : kind == kRecordHand ? p.fHand.fName
                                 : kind == kRecordCard ? p.fCard.fName
                                                       : p.fCondition.fName;
        bool& has = kind == kRecordMeld   ? p.fMeld.fHasName
                    : kind == kRecordHand ? p.fHand.fHasName
                    : kind == kRecordCard ? p.fCard.fHasName
                                          : p.fCondition.fHasName;
        if (!readName(target, has)) break;
        continue;
      }
      read();
      if (gIsLineToken(field)) break;
      if (kind == kRecordMeld) {
        tMJMeld& meld = p.fMeld;
        switch (key) {
          case kMTile: {
            // A Tile key closes the group before it, if one is open, and starts the one that later
            // TR and SR keys refer to.
            if (p.fHasGroup) gAppendBounded(meld.fGroups, mAddTileGroup(p.fGroup, true), tMJMeld::kMaxGroups);
            p.fGroup = tMJTileGroup();
            p.fHasGroup = true;
            int32_t n = 0;
            const tCardWord* values = gCardTileValues(n);
            p.fGroup.fTileMask = gCardTextMaskOf(field, values, n);
            if (pos >= end) break;
            read();
            // A break here would leave only the switch, and the key loop would go on to read the
            // next line's kind word as a key; the jump leaves both.
            if (gIsLineToken(field)) goto recordEnd;
            const tCardWord* suits = gCardSuits(n);
            p.fGroup.fSuitMask = gCardTextMaskOf(field, suits, n);
            break;
          }
          case kMTR:
          case kMSR:
            if (p.fHasGroup && gRelationCode(field, false) != 0)
              (key == kMTR ? p.fGroup.fTileRelation : p.fGroup.fSuitRelation) = gRelationCode(field, false);
            break;
          case kMCond:
            gForEachItem(field, [&](const char* item) {
              const uint32_t c = mFindCondition(item, kCardKindMeld);
              if (c != kCardNoRecord) gAppendBounded(meld.fConditions, c, tMJMeld::kMaxConditions);
            });
            break;
          case kMSc: meld.fScore = gCardTextReadInt(field, 0); break;
          case kMDouble: meld.fDouble = gCardTextReadInt(field, 0); break;
          case kMTag: meld.fTag.mSet(field); break;
          default: break;
        }
      } else if (kind == kRecordHand) {
        tMJCardHandRecord& hand = p.fHand;
        switch (key) {
          case kHM: {
            // The size entry is added with the first meld that is found, so a field with no known
            // meld leaves no empty group. For items A, B and C with B unknown, one group of size 2
            // is stored. The sizes thus add up to fMelds.size(), which handRelation and
            // mFirstMeldOfGroup rely on.
            bool opened = false;
            gForEachItem(field, [&](const char* item) {
              const uint32_t m = mFindMeld(item);
              if (m == kCardNoRecord || hand.fMelds.size() >= tMJCardHandRecord::kMaxMelds) return;
              if (!opened) {
                if (hand.fGroupSizes.size() >= tMJCardHandRecord::kMaxGroups) return;
                hand.fGroupSizes.push_back(0);
                opened = true;
              }
              hand.fMelds.push_back(m);
              ++hand.fGroupSizes.back();
            });
            break;
          }
          case kHTR: handRelation(gRelationCode(field, true), true); break;
          case kHSR: handRelation(gRelationCode(field, true), false); break;
          case kHCond:
            gForEachItem(field, [&](const char* item) {
              const uint32_t c = mFindCondition(item, kCardKindHand);
              if (c != kCardNoRecord) gAppendBounded(hand.fConditions, c, tMJCardHandRecord::kMaxConditions);
            });
            break;
          case kHSc: hand.fScore = gCardTextReadInt(field, 0); break;
          case kHDouble: hand.fDouble = gCardTextReadInt(field, 0); break;
          case kHTag: hand.fTag.mSet(field); break;
          default: break;
        }
      } else if (kind == kRecordCard) {
        tMJCard& card = p.fCard;
        if (key == kCH) {
          const uint32_t h = mFindHand(field);
          if (h != kCardNoRecord) card.mAddHand(h);
        } else if (key == kCCond) {
          gForEachItem(field, [&](const char* item) {
            const uint32_t c = mFindCondition(item, kCardKindCard);
            if (c != kCardNoRecord) gAppendBounded(card.fConditions, c, tMJCard::kMaxConditions);
          });
        } else if (key == kCTag) {
          card.fTag.mSet(field);
        }
      } else {
        tMJCondition& c = p.fCondition;
        int32_t n = 0;
        switch (key) {
          case kKTile: {
            const tCardWord* values = gCardTileValues(n);
            c.fTileMask |= gCardTextMaskOf(field, values, n);
            if (c.fSuitMask == 0) c.fSuitMask = 0xF7F;
            break;
          }
          case kKSuit: {
            const tCardWord* suits = gCardSuits(n);
            c.fSuitMask |= gCardTextMaskOf(field, suits, n);
            if (c.fTileMask == 0) c.fTileMask = 0x7FFF;
            break;
          }
          case kKScore: c.fScore = gCardTextReadInt(field, 0); break;
          case kKDouble: c.fDouble = gCardTextReadInt(field, 0); break;
          case kKTag: c.fTag.mSet(field); break;
          case kKWhat:
            c.fTileMask = 0;
            c.fKind = std::max(0, gCardTextFindKeyword(field, kWhatValues, 3, 0));
            break;
          default: break;
        }
      }
    }
  recordEnd:;
  }
  // The last record has no follower to trigger its commit.
  commit();
}

void tMJCardDB::mRegisterBuiltinConditions() {
  static const char* const kMeld[] = {"totallyConcealed", "concealed", "exposed", "jokersAllowed", "noJokers", "Draw"};
  static const char* const kHand[] = {"totallyConcealed", "concealed",     "exposed", "clean", "pure",
                                      "notCleanOrPure",   "jokersAllowed", "noJokers"};
  for (int32_t kind : {kCardKindMeld, kCardKindHand}) {
    const auto& tags =
        kind == kCardKindMeld ? std::vector<const char*>(kMeld, kMeld + 6) : std::vector<const char*>(kHand, kHand + 8);
    for (const char* tag : tags) {
      tMJCondition c;
      c.fKind = kind;
      c.fTag.mSet(tag);
      c.mComputeCode();
      // mComputeCode has to run before this because equality compares fCode. With reuse, an equal
      // unnamed condition from the texts is kept and no second one is stored.
      mAddCondition(c, true);
    }
  }
}

// The melds go first because the hands of the card text look them up while it is parsed. The
// answer is false only for an empty melds text; an empty card text is skipped, and a text without
// a header adds no records but still gives true.
bool tMJCardDB::mLoad(const std::vector<uint8_t>& melds, const std::vector<uint8_t>& card) {
  if (melds.empty()) return false;
  mParseText(melds, u"melds.cd");
  if (!card.empty()) {
    // The held copy is zero-padded so that a two-byte read at its end meets zeros.
    std::vector<uint8_t> held(card);
    held.resize(card.size() + 2, 0);
    mParseText(held, u"internal");
  }
  mEvaluateCard(0);
  mRegisterBuiltinConditions();
  return true;
}

bool tMJCardDB::mIsCard(const std::vector<uint8_t>& text) {
  // A card text opens with a header that names the card.
  tMJCardDB probe;
  // Only the header is parsed, into a throwaway database, so this one is untouched. The name is
  // stored even when it is empty, so the presence of the CardName key is what counts.
  probe.mParseHeader(text.data(), text.data() + text.size(), u"internal");
  return !probe.mGetCardNames().empty();
}

bool tMJCardDB::mLoadCard(const std::vector<uint8_t>& melds, const std::vector<uint8_t>& card) {
  // A new card replaces the last one whole.
  mFreeAll();
  // The old content is released before the texts are checked, so with an empty melds text the
  // answer is false and the last card is gone all the same.
  return mLoad(melds, card);
}
