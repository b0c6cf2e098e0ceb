// The stored form of the list of score records: written newest first, read back without
// recursion and committed only when the whole list is good.
#include <memory>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tStream.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tScore.h"

namespace {

// The count goes first, so an empty list is the single value 0. Lists must stay within kMaxItems
// and codes within 0 to 99, because gReadItems refuses anything else.
void gWriteItems(tVarWriter& writer, const std::vector<int32_t>& items) {
  writer.mSigned(static_cast<int32_t>(items.size()));
  for (const int32_t code : items) writer.mSigned(code);
}

// Checks the count before storing anything, so a damaged count cannot make the list grow past
// kMaxItems. On a bad code it returns false with the list partly filled, and mReadRecord then
// fails the whole record.
bool gReadItems(tVarReader& in, std::vector<int32_t>& items) {
  int32_t count = 0;
  if (!in.mSignedIn(count, 0, tScore::kMaxItems)) return false;
  items.clear();
  for (int32_t i = 0; i < count; ++i) {
    int32_t code = 0;
    if (!in.mSignedIn(code, 0, 99)) return false;
    items.push_back(code);
  }
  return true;
}

}  // namespace

// The stored form has no field tags: the order of these writes is the format, and mReadRecord must
// take the same fields in the same order. The flag that says whether an older record follows is
// not written here but by the callers that walk the list.
void tScore::mWriteRecord(std::vector<uint8_t>& out) const {
  tVarWriter writer(out);
  writer.mSigned(fCardHandValue);
  writer.mSigned(fKittyWon);
  writer.mUnsigned(fDealerChips);
  for (const uint32_t value :
       {fDealerIndex, fWinnersIndex, fSecondWinnerIndex, fThrowerIndex, fPaoIndex, fSpare, fDealerRepeats})
    writer.mUnsigned(value);
  writer.mList(fCardHandName);
  writer.mSigned(static_cast<int32_t>(fSecondWinnerShown));
  writer.mSigned(fRoundWind);
  for (size_t i = 0; i < 4; ++i) {
    writer.mSigned(fOldScores[i]);
    writer.mSigned(fHandValues[i]);
    writer.mList(fSeatNames[i]);
    for (const int32_t amount : fPayMatrix[i]) writer.mSigned(amount);
    gWriteItems(writer, fPointItems[i]);
    gWriteItems(writer, fDoubleItems[i]);
  }
}

// The results of the single reads are not tested one by one; the reader's mOk is asked in the loop
// condition and once after the last field. The flag taken at the end is the one the list writers
// append after each record.
bool tScore::mReadRecord(tVarReader& in, bool& olderFollows) {
  in.mSigned(fCardHandValue);
  in.mSigned(fKittyWon);
  in.mUnsignedBelow(fDealerChips, kMaxCounter + 1);
  in.mUnsignedBelow(fDealerIndex, 4);
  // The bound is one past kNone so that kNone itself, the value for no such player, can be read
  // back.
  in.mUnsignedBelow(fWinnersIndex, kNone + 1);
  in.mUnsignedBelow(fSecondWinnerIndex, kNobody + 1);
  in.mUnsignedBelow(fThrowerIndex, kNone + 1);
  in.mUnsignedBelow(fPaoIndex, kNone + 1);
  // The one index-like field taken without a range check.
  in.mUnsigned(fSpare);
  in.mUnsignedBelow(fDealerRepeats, kMaxCounter + 1);
  in.mList(fCardHandName, kMaxNameUnits);
  int32_t flag = 0;
  in.mSignedIn(flag, 0, 1);
  fSecondWinnerShown = static_cast<uint32_t>(flag);
  in.mSignedIn(fRoundWind, 0, 3);
  // Stops at the first failed seat, so nothing more is read from a failed reader.
  for (size_t i = 0; i < 4 && in.mOk(); ++i) {
    in.mSigned(fOldScores[i]);
    in.mSigned(fHandValues[i]);
    in.mList(fSeatNames[i], kMaxNameUnits);
    for (int32_t& amount : fPayMatrix[i]) in.mSigned(amount);
    if (!gReadItems(in, fPointItems[i]) || !gReadItems(in, fDoubleItems[i])) return in.mFail();
  }
  int32_t older = 0;
  in.mSignedIn(older, 0, 1);
  olderFollows = older == 1;
  // Tested before the matrix, whose amounts mean nothing after a failed read. In a good one, 3900
  // in row 1, column 2 needs -3900 in row 2, column 1.
  if (!in.mOk()) return false;
  // Payments always cancel out: a matrix that does not is damage.
  for (size_t r = 0; r < 4; ++r)
    for (size_t c = 0; c < 4; ++c)
      if (fPayMatrix[r][c] != -fPayMatrix[c][r] || (r == c && fPayMatrix[r][c] != 0)) return in.mFail();
  return true;
}

// Holds the older records in a local list until the last one is read. A failure therefore frees
// them and leaves newest unlinked, though its own fields may already be overwritten.
bool tScore::mReadInto(tScore& newest, tVarReader& in, tGame* game) {
  bool olderFollows = false;
  if (!newest.mReadRecord(in, olderFollows)) return false;
  std::vector<std::unique_ptr<tScore>> older;
  while (olderFollows) {
    // The 1 counts newest, so the whole list never exceeds kMaxChain records.
    if (static_cast<int32_t>(older.size()) + 1 >= kMaxChain) return in.mFail();
    std::unique_ptr<tScore> record(new tScore(tBlank{}));
    record->fGame = game;
    if (!record->mReadRecord(in, olderFollows)) return false;
    older.push_back(std::move(record));
  }
  // Links from newest to oldest: with B and C read after A, A and B point at each other, then B
  // and C. Each release hands the record over to the chain, which mDeleteChain later frees.
  tScore* newer = &newest;
  for (auto& record : older) {
    newer->fOlder = record.get();
    record->fNewer = newer;
    newer = record.release();
  }
  return true;
}

// The caller owns the returned chain; damaged data gives null and frees the head.
tScore* tScore::mReadChain(tVarReader& in, tGame* game) {
  std::unique_ptr<tScore> newest(new tScore(tBlank{}));
  newest->fGame = game;
  if (!mReadInto(*newest, in, game)) return nullptr;
  return newest.release();
}

tScore::tScore(tGame& game, tVarReader& saved) : fGame(&game) {
  if (!mReadInto(*this, saved, &game)) throw tDataError("a saved score list is damaged");
}

// Takes the link before the delete, since the record cannot be read afterwards. Null deletes
// nothing.
void tScore::mDeleteChain(tScore* newest) {
  while (newest != nullptr) {
    tScore* older = newest->fOlder;
    delete newest;
    newest = older;
  }
}

// Appends to whatever out already holds and returns only the bytes added. Three records carry the
// flags 1, 1 and 0.
size_t tScore::mWriteToBuffer(std::vector<uint8_t>& out) const {
  const size_t start = out.size();
  int32_t written = 0;
  for (const tScore* record = this; record != nullptr; record = record->fOlder) {
    record->mWriteRecord(out);
    // Beyond what a reader takes, the oldest records are left out.
    const bool more = record->fOlder != nullptr && ++written < kMaxChain;
    gAppendVarSigned(out, more ? 1 : 0);
    if (!more) break;
  }
  return out.size() - start;
}

// Produces the same bytes as mWriteToBuffer, but record by record: buffer is scratch space, and
// its earlier contents are lost.
void tScore::mWriteToStream(std::vector<uint8_t>& buffer, tStream& stream) const {
  int32_t written = 0;
  for (const tScore* record = this; record != nullptr; record = record->fOlder) {
    buffer.clear();
    record->mWriteRecord(buffer);
    const bool more = record->fOlder != nullptr && ++written < kMaxChain;
    gAppendVarSigned(buffer, more ? 1 : 0);
    stream.mWrite(buffer.data(), static_cast<uint32_t>(buffer.size()));
    if (!more) break;
  }
}
