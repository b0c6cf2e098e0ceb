/*
 * Turns tile kinds into value and suit bit masks and holds the rules by which card records are
 * compared, related and restricted. A tile group finds its candidate kinds by shared mask bits,
 * and its relation checks compare a kind with tiles already chosen in the same way; kind 45 is the
 * result of a step that leaves its suit and fits no relation. Relations set at the hand level are
 * written into copies of a meld's groups, stored through the database. Conditions get a code from
 * their tag, and these codes decide whether a meld or hand may be exposed or use jokers.
 */
#include "mahjong/card/tMJCardRecords.h"

#include <array>

#include "mahjong/card/tMJCardDB.h"
#include "mahjong/card/tMJCardText.h"

namespace {

// Tables indexed by tile kind. Kind 12 is s = 1, n = 3, so its value is 1 << 3 = 0x8 and its suit
// 0x12. Kinds not filled in, 45 among them, keep 0 and match no mask.
struct tMasks {
  std::array<uint32_t, 49> fValue{};
  std::array<uint32_t, 49> fSuit{};
  tMasks() {
    // Two bits per suit, none shared between suits. Kind 33 (0x20) overlaps 0x24, kind 32 (0x10)
    // overlaps 0x12 and kind 31 (0x40) overlaps 0x48, so a suit test links each of these with one
    // block of nine.
    const uint32_t suits[3] = {0x24, 0x12, 0x48};
    for (int32_t s = 0; s < 3; ++s)
      for (int32_t n = 0; n < 9; ++n) {
        fValue[s * 9 + n] = 1u << n;
        fSuit[s * 9 + n] = suits[s];
      }
    const uint32_t winds[4] = {0x200, 0x800, 0x400, 0x100};
    for (int32_t w = 0; w < 4; ++w) {
      fValue[27 + w] = 0x200;
      fSuit[27 + w] = winds[w];
      fValue[34 + w] = 0x1000;
      fSuit[34 + w] = winds[w];
      fValue[38 + w] = 0x800;
      fSuit[38 + w] = winds[w];
    }
    fValue[31] = 0x4400;
    fSuit[31] = 0x40;
    fValue[32] = 0x400;
    fSuit[32] = 0x10;
    fValue[33] = 0x400;
    fSuit[33] = 0x20;
    fValue[43] = 0x2000;
    fSuit[43] = 0xF7F;
    fValue[46] = 0x1000;
    fSuit[46] = 0xF00;
    fValue[47] = 0x800;
    fSuit[47] = 0xF00;
    fValue[48] = 0x1800;
    fSuit[48] = 0xF00;
  }
};

const tMasks& gMasks() {
  static const tMasks masks;
  return masks;
}

// Kinds 0 to 26 form three blocks of nine, and a step must stay within one: 7 plus 1 is 8, but 7
// plus 2 is 9, in the next block, so gTileTypePlus answers 45.
bool gSameSuitBlock(int32_t a, int32_t b) { return a >= 0 && a <= 26 && b >= 0 && b <= 26 && a / 9 == b / 9; }

// The kind the relation compares c with: r itself, or r plus or minus the offset.
int32_t gRelated(int32_t r, uint32_t code, uint32_t plus, uint32_t minus) {
  const uint32_t kind = gRelationKind(code);
  if (kind & plus) return gTileTypePlus(r, gRelationOffset(code));
  if (kind & minus) return gTileTypeMinus(r, gRelationOffset(code));
  return r;
}

bool gConditionBlocks(const std::vector<uint32_t>& conditions, const tMJCardDB& db, int32_t code) {
  for (uint32_t c : conditions)
    if (const tMJCondition* condition = db.mGetCondition(c); condition != nullptr && condition->mSupersedes(code))
      return true;
  return false;
}

}  // namespace

uint32_t gTileValueMask(int32_t kind) { return kind >= 0 && kind < 49 ? gMasks().fValue[kind] : 0; }
uint32_t gTileSuitMask(int32_t kind) { return kind >= 0 && kind < 49 ? gMasks().fSuit[kind] : 0; }
int32_t gTileTypePlus(int32_t kind, int32_t n) { return gSameSuitBlock(kind, kind + n) ? kind + n : 45; }
int32_t gTileTypeMinus(int32_t kind, int32_t n) { return gSameSuitBlock(kind, kind - n) ? kind - n : 45; }

void tMJCardTag::mSet(const char* text) {
  fText = text;
  if (fText.size() > kMax) fText.resize(kMax);
}

// Tile groups.

bool tMJTileGroup::operator==(const tMJTileGroup& other) const {
  // A group with a relation equals nothing, not even itself, so reuse merges only groups without
  // relations.
  return fTileMask == other.fTileMask && fSuitMask == other.fSuitMask && fTileRelation == 0 && fSuitRelation == 0 &&
         other.fTileRelation == 0 && other.fSuitRelation == 0;
}

// Built once and kept, so the masks must be final before the first call. A value mask of 0x400
// with a suit mask of 0x24 gives kind 33 alone: 31 and 32 share the value bit but no suit bit.
const std::vector<int32_t>& tMJTileGroup::mBuildCandidates() {
  if (fBuilt) return fCandidates;
  fBuilt = true;
  for (int32_t k = 0; k <= 33; ++k)
    if ((fTileMask & gTileValueMask(k)) && (fSuitMask & gTileSuitMask(k))) fCandidates.push_back(k);
  if ((fTileMask & 0x1800) && (fSuitMask & 0xF00)) fCandidates.push_back(48);
  if ((fTileMask & 0x2000) && (fSuitMask & 0xF7F)) fCandidates.push_back(43);
  return fCandidates;
}

namespace {

// The meld-level test of kind c against the tiles chosen so far, through one of the masks; the
// relation kinds that compare with an earlier tile are those given (offsets only for tiles).
bool gCheckMeldRelation(uint32_t code, int32_t c, const tMJTileList& list, uint32_t (*mask)(int32_t),
                        uint32_t comparing) {
  if (code == 0) return true;
  if (c == 45) return false;
  const uint32_t kind = gRelationKind(code);
  if (kind & 8) {
    for (int32_t i = 0; i < list.mGetCount(); ++i)
      if (mask(c) & mask(list.mGetTile(i))) return false;
    return true;
  }
  if (!(kind & comparing)) return true;
  // With a plus offset of 1, r = 4 gives 5, and c may be 5 or 14, which has the same value bit in
  // another suit; r = 8 gives 45, and no kind fits.
  const int32_t r = gRelated(list.mTileBack(gRelationGroup(code) - 1), code, 2, 4);
  return r != 45 && (mask(c) & mask(r)) != 0;
}

}  // namespace

bool tMJTileGroup::mCheckTileRelation(int32_t c, const tMJTileList& list) const {
  return gCheckMeldRelation(fTileRelation, c, list, gTileValueMask, 7);
}

bool tMJTileGroup::mCheckSuitRelation(int32_t c, const tMJTileList& list) const {
  // Only bit 1 compares for suits, so a relation that has just a plus or minus bit passes
  // unchecked here.
  return gCheckMeldRelation(fSuitRelation, c, list, gTileSuitMask, 1);
}

// Melds.

bool tMJMeld::operator==(const tMJMeld& other) const {
  // Named melds and those changed by a hand relation never equal another, so reuse cannot give one
  // hand's private copy to a different hand.
  return !fHandRelations && !other.fHandRelations && fGroups == other.fGroups && fScore == other.fScore &&
         fDouble == other.fDouble && fConditions == other.fConditions && fTag.fText == other.fTag.fText && !fHasName &&
         !other.fHasName && fHandSuitRelation == other.fHandSuitRelation &&
         fHandTileRelation == other.fHandTileRelation;
}

bool tMJMeld::mMayBeExposed(const tMJCardDB& db) const { return !gConditionBlocks(fConditions, db, kCondMeldExposed); }

bool tMJMeld::mAllowsJokers(const tMJCardDB& db) const {
  return !gConditionBlocks(fConditions, db, kCondMeldJokersAllowed);
}

int32_t tMJMeld::mSuitSlot() const {
  switch (gRelationKind(fHandSuitRelation)) {
    case 0x200: return 1;
    case 0x400: return 2;
    case 0x800: return 3;
    default: return 0;
  }
}

namespace {

void gApplyHandRelation(tMJMeld& meld, uint32_t code, bool tile, tMJCardDB& db) {
  if (code == 0) return;
  (tile ? meld.fHandTileRelation : meld.fHandSuitRelation) = code;
  const auto relationOf = [tile](tMJTileGroup& g) -> uint32_t& { return tile ? g.fTileRelation : g.fSuitRelation; };
  // The call that first marks the meld changes group 0 alone; later calls go over all groups. In
  // both cases a group that already has a relation of the same sort, tile or suit, keeps it, and
  // the others are copied before the change because other melds may refer to the stored group.
  if (!meld.fHandRelations) {
    meld.fHandRelations = true;
    if (meld.fGroups.empty()) return;
    tMJTileGroup* first = db.mGetTileGroup(meld.fGroups[0]);
    if (first == nullptr || relationOf(*first) != 0) return;
    tMJTileGroup copy = *first;
    relationOf(copy) = code;
    meld.fGroups[0] = db.mAddTileGroup(copy, true);
    return;
  }
  for (uint32_t& g : meld.fGroups) {
    tMJTileGroup* group = db.mGetTileGroup(g);
    if (group == nullptr || relationOf(*group) != 0) continue;
    tMJTileGroup copy = *group;
    relationOf(copy) = code;
    g = db.mAddTileGroup(copy, false);
  }
}

}  // namespace

void tMJMeld::mApplyHandTileRelation(uint32_t code, tMJCardDB& db) { gApplyHandRelation(*this, code, true, db); }
void tMJMeld::mApplyHandSuitRelation(uint32_t code, tMJCardDB& db) { gApplyHandRelation(*this, code, false, db); }

// Card hands, cards and conditions.

bool tMJCardHandRecord::operator==(const tMJCardHandRecord& other) const {
  return fGroupSizes == other.fGroupSizes && fMelds == other.fMelds && fScore == other.fScore &&
         fDouble == other.fDouble && fConditions == other.fConditions && fTag.fText == other.fTag.fText && !fHasName &&
         !other.fHasName;
}

int32_t tMJCardHandRecord::mFirstMeldOfGroup(int32_t g) const {
  int32_t at = 0;
  // Adds up the sizes of the groups before g: sizes 2, 3 and 1 give 5 for g = 2. A g past the last
  // group gives the number of all melds.
  for (int32_t i = 0; i < g && i < static_cast<int32_t>(fGroupSizes.size()); ++i) at += fGroupSizes[i];
  return at;
}

bool tMJCardHandRecord::mMayBeExposed(const tMJCardDB& db) const {
  return !gConditionBlocks(fConditions, db, kCondHandExposed);
}

bool tMJCardHandRecord::mAllowsJokers(const tMJCardDB& db) const {
  return !gConditionBlocks(fConditions, db, kCondHandJokersAllowed);
}

bool tMJCard::operator==(const tMJCard& other) const {
  return fHands == other.fHands && fConditions == other.fConditions && fTag.fText == other.fTag.fText && !fHasName &&
         !other.fHasName;
}

bool tMJCondition::operator==(const tMJCondition& other) const {
  // fCode takes part, so mComputeCode must have run on both sides for equal tags to match.
  return fCode == other.fCode && fTileMask == other.fTileMask && fSuitMask == other.fSuitMask &&
         fScore == other.fScore && fDouble == other.fDouble &&
         gCardTextCompare(fTag.fText.c_str(), other.fTag.fText.c_str()) == 0 && !fHasName && !other.fHasName &&
         fKind == other.fKind;
}

int32_t tMJCondition::mComputeCode() {
  static const char* const kMeldTags[] = {"totallyConcealed", "concealed", "exposed",
                                          "jokersAllowed",    "noJokers",  "Draw"};
  static const char* const kHandTags[] = {"totallyConcealed", "concealed",     "exposed", "clean", "pure",
                                          "notCleanOrPure",   "jokersAllowed", "noJokers"};
  // The code is the word's position plus the first code of its kind, so the tables must keep the
  // order of the kCond constants: for a meld, exposed is at position 2 and gives 3. An unknown
  // word gives 0, for melds by way of -1 + 1.
  fCode = kCondNone;
  if (fKind == kCardKindMeld) fCode = gCardTextFindKeyword(fTag.fText.c_str(), kMeldTags, 6, -1) + 1;
  if (fKind == kCardKindHand) {
    const int32_t i = gCardTextFindKeyword(fTag.fText.c_str(), kHandTags, 8, -1);
    fCode = i < 0 ? 0 : i + kCondHandTotallyConcealed;
  }
  return fCode;
}

// Tells whether this condition overrules the given code. No listed code overrules itself, and a
// code without a case here is overruled by none.
bool tMJCondition::mSupersedes(int32_t code) const {
  switch (code) {
    case kCondMeldConcealed: return fCode == kCondMeldTotallyConcealed;
    case kCondMeldExposed: return fCode == kCondMeldTotallyConcealed || fCode == kCondMeldConcealed;
    case kCondMeldJokersAllowed: return fCode == kCondMeldNoJokers;
    case kCondHandConcealed: return fCode == kCondHandTotallyConcealed;
    case kCondHandExposed: return fCode == kCondHandTotallyConcealed || fCode == kCondHandConcealed;
    case kCondHandClean: return fCode == kCondHandPure;
    case kCondHandNotCleanOrPure: return fCode == kCondHandClean || fCode == kCondHandPure;
    case kCondHandJokersAllowed: return fCode == kCondHandNoJokers;
    default: return false;
  }
}

bool tMJCondition::mSupersedesCondition(const tMJCondition& other) const {
  return fKind == other.fKind && mSupersedes(other.fCode);
}
