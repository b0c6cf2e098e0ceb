/*
 * Converts card text to editor hands and back. Reading walks the bytes once with a single cursor
 * that all of tReader's methods share: the header must be found first, then each record is
 * dispatched on its first word, and only hand records produce hands. A method that meets a line
 * end has consumed it, so the next read starts a new record. Inside a hand the order of keys
 * matters, because TR and SR change the group added last. Writing works on copies of the hands,
 * turns each group into a tag, a relation and a suit number, and leaves the layout of the text to
 * gWriteCardText.
 */
#include "mahjong/cardedit/tMJCardEditorFile.h"

#include <algorithm>

#include "mahjong/card/tMJCardText.h"
#include "mahjong/card/tMJCardWriter.h"

namespace {

constexpr int32_t kNoKeyword = -1;
// The position of a word in these tables is its meaning: the index found is compared with the
// enumerators below or with bare numbers (3 is CardName in the header, 0 is Tile in a meld). A
// word added or moved needs the enumerators, those numbers and the counts passed to the lookups
// changed with it.
const char* const kRecordKinds[] = {"M", "H", "Card", "Cond"};
enum { kRecordMeld, kRecordHand, kRecordCard, kRecordCond };
const char* const kHeaderKeys[] = {"Version", "BytesPerString", "Encryption", "CardName"};
const char* const kHandKeys[] = {"M", "TR", "SR", "Cond", "Sc", "Double", "Tag", "Name"};
enum { kKeyM, kKeyTR, kKeySR, kKeyCond, kKeySc, kKeyDouble, kKeyTag, kKeyName };
const char* const kMeldKeys[] = {"Tile", "TR", "SR", "Cond", "Sc", "Double", "Tag", "Name"};
const char* const kCardKeys[] = {"H", "Cond", "Tag", "Name"};
const char* const kCondKeys[] = {"Tile", "Suit", "Score", "Double", "Tag", "Name", "What"};

bool gIsLineEnd(const char* field) { return field[0] == '\n' && field[1] == 0; }

char gLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool gSameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (gLower(a[i]) != gLower(b[i])) return false;
  return true;
}

// The reader's position over [pos, end); every read advances it by at least one byte.
struct tCursor {
  const uint8_t* fPos;
  const uint8_t* fEnd;
  bool mMore() const { return fPos < fEnd; }
  std::string mField() {
    char out[kCardFieldMax];
    const uint8_t* next = gCardTextReadField(fPos, fEnd, out, kCardFieldMax);
    // Forcing a step when nothing was consumed is what lets the loops on mMore() end.
    fPos = next == fPos ? fPos + 1 : next;  // a zero byte is no field: it is passed over
    return out;
  }
  std::u16string mWide() {
    std::u16string out;
    const uint8_t* next = gCardTextReadWideField(fPos, fEnd, out, kCardWideMax);
    if (next == fPos && out.empty()) next = fPos + 1;
    fPos = next;
    return out;
  }
  void mSkipLine() { fPos = gCardTextSkipLine(fPos, fEnd); }
};

class tReader {
 public:
  // The text and the close list are borrowed, not copied, so both must outlive the reader.
  tReader(const uint8_t* text, size_t size, const std::vector<tMJCloseHand>* close)
      : fCursor{text, text + std::min(size, kMaxCardFileBytes)}, fClose(close) {
    if (size > kMaxCardFileBytes) mNote("the card text is cut at its size limit");
  }

  // Moves the result out, so a reader serves for one call. Without a header the body is not looked
  // at and the result holds no hands.
  tMJCardRead mRead() {
    mHeader();
    if (fOut.fHadHeader) mBody();
    return std::move(fOut);
  }

 private:
  void mNote(const std::string& line) { fOut.fNotes.push_back(line); }

  // Looks for a line whose first field is Header, then takes key and value pairs up to the line
  // end. BytesPerString has to precede CardName to have an effect, since mName picks the character
  // width from the value read so far (2 by default).
  void mHeader() {
    while (fCursor.mMore() && !fOut.fHadHeader) {
      const std::string first = fCursor.mField();
      fOut.fHadHeader = gCardTextCompare(first.c_str(), "Header") == 0;
      // When the field was itself the line end, the cursor already stands on the next line, and
      // skipping would lose that line.
      if (!fOut.fHadHeader && !gIsLineEnd(first.c_str())) fCursor.mSkipLine();
    }
    while (fOut.fHadHeader && fCursor.mMore()) {
      const std::string key = fCursor.mField();
      if (gIsLineEnd(key.c_str())) return;
      const int32_t k = gCardTextFindKeyword(key.c_str(), kHeaderKeys, 4, kNoKeyword);
      if (k == kNoKeyword) {
        // How many values an unknown key takes cannot be told, so the rest of the line is given up
        // and the header ends here.
        fCursor.mSkipLine();
        return;
      }
      if (k == 3) {
        fOut.fCardName = mName();
        continue;
      }
      const std::string field = fCursor.mField();
      const bool lineEnd = gIsLineEnd(field.c_str());
      // A key without a value counts as 0; its line end is already consumed, so the header must
      // end as well.
      const int32_t value = lineEnd ? 0 : gCardTextReadInt(field.c_str(), 0);
      if (k == 0) fOut.fVersion = value;
      if (k == 1) fOut.fBytesPerString = value;
      if (k == 2) fOut.fEncryption = value;
      if (lineEnd) return;
    }
  }

  std::u16string mName() {
    if (fOut.fBytesPerString == 2) return fCursor.mWide();
    const std::string narrow = fCursor.mField();
    if (gIsLineEnd(narrow.c_str())) {
      // Stepping back lets the caller's loop read the line end again as its next key and close the
      // record; otherwise the next line would be taken as part of this one.
      --fCursor.fPos;  // the line end belongs to the record
      return u"";
    }
    return std::u16string(narrow.begin(), narrow.end());
  }

  void mBody() {
    while (fCursor.mMore()) {
      const std::string first = fCursor.mField();
      if (gIsLineEnd(first.c_str())) continue;
      const int32_t kind = gCardTextFindKeyword(first.c_str(), kRecordKinds, 4, kNoKeyword);
      if (kind == kNoKeyword) {
        fCursor.mSkipLine();
        continue;
      }
      if (kind == kRecordHand) {
        mHandRecord();
      } else {
        mOtherRecord(kind);
      }
    }
  }

  // The values of meld, card and condition records are read and passed over.
  void mOtherRecord(int32_t kind) {
    // The table and its length n are chosen by the same test and must stay in step.
    const char* const* keys = kind == kRecordMeld ? kMeldKeys : kind == kRecordCard ? kCardKeys : kCondKeys;
    const int32_t n = kind == kRecordMeld ? 8 : kind == kRecordCard ? 4 : 7;
    while (fCursor.mMore()) {
      const std::string key = fCursor.mField();
      if (gIsLineEnd(key.c_str())) return;
      const int32_t k = gCardTextFindKeyword(key.c_str(), keys, n, kNoKeyword);
      if (k == kNoKeyword) {
        fCursor.mSkipLine();
        return;
      }
      if (gCardTextCompare(key.c_str(), "Name") == 0) {
        mName();
      } else {
        if (gIsLineEnd(fCursor.mField().c_str())) return;
        // Without this second read, Tile's other value would be taken for a key and end the record
        // early.
        if (kind == kRecordMeld && k == 0 && gIsLineEnd(fCursor.mField().c_str())) return;  // Tile takes two
      }
    }
  }

  // Builds one hand from key and value pairs. A line end, a missing value or an unknown key ends
  // the record, but what was read until then is still passed to mFinishHand.
  void mHandRecord() {
    auto hand = std::make_unique<tMJCardEditorHand>();
    bool dropped = false;  // groups past the cap
    while (fCursor.mMore()) {
      const std::string key = fCursor.mField();
      if (gIsLineEnd(key.c_str())) break;
      const int32_t k = gCardTextFindKeyword(key.c_str(), kHandKeys, 8, kNoKeyword);
      if (k == kNoKeyword) {
        fCursor.mSkipLine();
        break;
      }
      if (k == kKeyName) {
        hand->fName = mName();
        continue;
      }
      const std::string value = fCursor.mField();
      if (gIsLineEnd(value.c_str())) break;
      switch (k) {
        case kKeyM:
          if (hand->mGroupCount() >= kHandTiles) {
            if (!dropped) mNote("a hand's groups past 14 are dropped");
            dropped = true;
          } else {
            mGroup(*hand, value);
          }
          break;
        case kKeyTR:
          // Once a group was dropped at the cap, its TR and SR must be ignored too, or they would
          // alter the 14th group, which is still the last one in the list.
          if (!hand->fGroups.empty() && !dropped) mRelation(*hand, value);
          break;
        case kKeySR:
          if (!hand->fGroups.empty() && !dropped) mSuit(*hand, value);
          break;
        case kKeyCond:
          if (gCardTextCompare(value.c_str(), "noJokers") == 0) hand->fNoJokers = 1;
          if (gCardTextCompare(value.c_str(), "concealed") == 0) hand->fConcealedHand = 1;
          break;
        case kKeySc: {
          const int32_t score = gCardTextReadInt(value.c_str(), 0);
          // A score of 1200 becomes 1000 and one of -5 becomes 0, each with a note.
          hand->fScore = std::clamp(score, 0, 1000);
          if (hand->fScore != score) mNote("a hand's score " + std::to_string(score) + " is clamped to 0-1000");
          break;
        }
        case kKeyTag:
          hand->fTag = value.substr(0, kMaxHandTag);
          if (value.size() > kMaxHandTag) mNote("a hand tag is cut to 35 characters");
          break;
        default: break;  // Double
      }
    }
    mFinishHand(std::move(hand));
  }

  // Takes the tag apart from its end, in the reverse of the order gEditorMeldTag writes it.
  // "Drag2CJ" loses J, then C, then the digit 2 as the size, and "Drag" is left to be looked up as
  // the type.
  void mGroup(tMJCardEditorHand& hand, std::string tag) {
    tMJCardEditorGroup group = tMJCardEditorHand::mNewGroup();
    group.fJokerFlag = !tag.empty() && tag.back() == 'J';
    if (group.fJokerFlag) tag.pop_back();
    group.fConcealedFlag = !tag.empty() && tag.back() == 'C';
    if (group.fConcealedFlag) tag.pop_back();
    if (tag.size() < 2 || tag.back() < '1' || tag.back() > '5') {
      mNote("a group with the meld tag \"" + tag + "\" names no size 1-5 and is skipped");
      return;
    }
    group.fSize = tag.back() - '0';
    tag.pop_back();
    group.fSuit = kSuitAny;
    // Stands when no tag matches, so an unknown type word gives an Any Number group without a
    // note.
    group.fType = kGroupAnyNumber;
    for (int32_t t = 0; t < kGroupTypeCount; ++t) {
      // Same and Plus 1 share the "ANum" tag with Any Number and can come only from a later TR.
      if (t == kGroupSame || t == kGroupPlusOne) continue;
      if (gSameIgnoringCase(tag, gCardGroupTypeTag(t))) {
        group.fType = t;
        break;
      }
    }
    hand.fGroups.push_back(group);
    // The test follows the group's place in the hand, so it can run only after the group is added.
    if (hand.mIsSuitless(hand.mGroupCount() - 1)) hand.fGroups.back().fSuit = kSuitNone;
  }

  void mRelation(tMJCardEditorHand& hand, const std::string& value) {
    tMJCardEditorGroup& group = hand.fGroups.back();
    const char first = value.empty() ? 0 : value[0];
    const bool ordinal = first == '2' || first == '3' || first == '4';
    if (first == 'S' || first == 's' || (ordinal && value.size() >= 4 && (value[3] == 'S' || value[3] == 's'))) {
      group.fType = kGroupSame;
    } else if (!value.empty() && value.back() - '/' >= 0 && value.back() - '/' < kGroupTypeCount) {
      // The last character gives the type code, counted from '/', the character before '0': a
      // value ending in '1' gives 2, Plus 1, and one ending in '2' gives 3, Even.
      group.fType = value.back() - '/';
    } else {
      mNote("the relation \"" + value + "\" is not known and changes nothing");
      return;
    }
    const int32_t i = hand.mGroupCount() - 1;
    // The first group has no group before it to repeat or count from.
    if (i == 0 && (group.fType == kGroupSame || group.fType == kGroupPlusOne)) {
      mNote("a hand that starts with a related group starts with a plain one");
      group.fType = kGroupAnyNumber;
    }
    if (hand.mIsSuitless(i)) group.fSuit = kSuitNone;
  }

  // Turns a suit relation into a fixed suit at once, from the suits the earlier groups have
  // already been given. The exact values 1 to 3 are tested first, so "2" is the second suit, while
  // a longer value starting with 2 copies the suit two groups back.
  void mSuit(tMJCardEditorHand& hand, const std::string& value) {
    const int32_t i = hand.mGroupCount() - 1;
    tMJCardEditorGroup& group = hand.fGroups.back();
    int32_t back = 0;  // the group this many places before is copied
    if (value == "1" || value == "2" || value == "3") {
      group.fSuit = value[0] - '1';
    } else if (value == "D" || value == "d") {
      bool used[2] = {false, false};
      for (int32_t j = 0; j < i; ++j)
        if (hand.fGroups[size_t(j)].fSuit < 2) used[hand.fGroups[size_t(j)].fSuit] = true;
      // Takes the lowest suit no earlier group uses: after groups in suits 0 and 0 it is 1, and
      // after 0 and 1 it is 2.
      group.fSuit = !used[0] ? 0 : !used[1] ? 1 : 2;
    } else if (value == "S" || value == "s") {
      back = 1;
    } else if (!value.empty() && value[0] >= '2' && value[0] <= '9') {
      back = value[0] - '0';
    } else if (value.size() >= 2 && value[0] == '1' && value[1] >= '0' && value[1] <= '9') {
      // Two-digit distances: "10" goes back 10 groups, "12" goes back 12.
      back = value[1] == '0' ? 10 : 10 + value[1] - '0';
    } else {
      mNote("the suit relation \"" + value + "\" is not known and is taken as any suit");
      group.fSuit = kSuitAny;
    }
    if (back > 0) {
      // The fourth group has index 3, so a distance of 3 reaches the first group and a distance of
      // 4 reaches none.
      if (i - back >= 0) {
        group.fSuit = hand.fGroups[size_t(i - back)].fSuit;
      } else {
        mNote("the suit relation \"" + value + "\" names no earlier group and is taken as any suit");
        group.fSuit = kSuitAny;
      }
    }
    // Comes last so that a type without a suit wins over whatever the SR said.
    if (hand.mIsSuitless(i)) group.fSuit = kSuitNone;
  }

  // Takes ownership of the hand and keeps or discards it. A hand without groups is dropped
  // silently. A null close list keeps the others up to the cap, while an empty list keeps none.
  void mFinishHand(std::unique_ptr<tMJCardEditorHand> hand) {
    if (hand->fGroups.empty()) return;
    if (int32_t(fOut.fHands.size()) >= kMaxHands) {
      if (!fCapNoted) mNote("the hands past 200 are dropped");
      fCapNoted = true;
      return;
    }
    if (fClose == nullptr) {
      fOut.fHands.push_back(std::move(hand));
      return;
    }
    for (const tMJCloseHand& candidate : *fClose) {
      // Set before the tags are compared, which does no harm: a hand that matches no candidate is
      // discarded. With duplicate tags the first candidate's score stays.
      hand->fCloseness = candidate.fScore;
      if (gSameIgnoringCase(candidate.fTag, hand->fTag)) {
        fOut.fHands.push_back(std::move(hand));
        return;
      }
    }
  }

  tCursor fCursor;
  const std::vector<tMJCloseHand>* fClose;
  tMJCardRead fOut;
  bool fCapNoted = false;
};

}  // namespace

// "My.crd" gives "My", "My.CRD" stays whole, and ".crd" gives an empty name.
std::u16string gCardNameOfFile(const std::u16string& fileName) {
  const std::u16string extension = u".crd";
  if (fileName.size() >= extension.size() && fileName.compare(fileName.size() - 4, 4, extension) == 0)
    return fileName.substr(0, fileName.size() - 4);
  return fileName;
}

// A Same group is written with the type of the group it repeats, found by walking back. A pair
// that repeats a suit dragon, with both flags set, gives "Drag2CJ".
std::string gEditorMeldTag(const tMJCardEditorHand& hand, int32_t i) {
  const tMJCardEditorGroup& group = hand.fGroups[size_t(i)];
  int32_t j = i;
  while (j > 0 && hand.fGroups[size_t(j)].fType == kGroupSame) --j;
  std::string tag = gCardGroupTypeTag(hand.fGroups[size_t(j)].fType);
  tag += char('0' + std::clamp(group.fSize, 1, kMaxGroupSize));
  // The flags are written for singles and pairs only. C goes before J because the reader removes J
  // first.
  if (group.fSize < 3 && group.fConcealedFlag != 0) tag += 'C';
  if (group.fSize < 3 && group.fJokerFlag != 0) tag += 'J';
  return tag;
}

std::vector<uint8_t> gWriteEditorCard(const std::u16string& cardName,
                                      const std::vector<std::unique_ptr<tMJCardEditorHand>>& hands) {
  std::vector<tMJCardTextHand> text;
  for (const auto& edited : hands) {
    // A copy, because the completeness test rewrites groups and the caller's hands must stay as
    // they are. Copying also draws from the shared random generator once per group.
    tMJCardEditorHand hand = *edited;
    hand.mIsComplete();  // the Plus-1 repair, as the editor showed the hand
    tMJCardTextHand& out = text.emplace_back();
    out.fName = hand.fName;
    out.fScore = hand.fScore;
    out.fConcealed = hand.fConcealedHand != 0;
    for (int32_t i = 0; i < hand.mGroupCount(); ++i) {
      const tMJCardEditorGroup& g = hand.fGroups[size_t(i)];
      tMJCardTextGroup& group = out.fGroups.emplace_back();
      group.fTag = gEditorMeldTag(hand, i);
      // The relation is 0 for none, 1 for Same and 2 for Plus 1; the first group gets 0 whatever
      // its type.
      group.fRelation = i == 0 ? 0 : g.fType == kGroupSame ? 1 : g.fType == kGroupPlusOne ? 2 : 0;
      // Suits 0 to 2 are written as 1 to 3, and 0 stands for both any suit and no suit.
      group.fSuit = !hand.mIsSuitless(i) && g.fSuit >= 0 && g.fSuit <= 2 ? g.fSuit + 1 : 0;
    }
  }
  return gWriteCardText(cardName, text);
}

tMJCardRead gReadEditorCard(const uint8_t* text, size_t size, const std::vector<tMJCloseHand>* close) {
  // Null text gives the default result: no header, no hands and no notes.
  if (text == nullptr) return {};
  return tReader(text, size, close).mRead();
}
