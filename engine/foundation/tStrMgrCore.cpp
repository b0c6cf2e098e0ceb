/*
 * Loads string tables of the form |tag|text, one entry per line, and looks texts up by tag or id.
 * Each entry takes the next id from 1, and its text sits at index id - 1, so the two must grow
 * together. An entry with an empty tag (||text) joins the run of the last tagged one, which is
 * what the counts, the nth and the random lookups work on. Tag lookups go through mGetId to the id
 * form, and failures meet in mFail, which throws or answers an empty text.
 */
#include "engine/foundation/tStrMgrCore.h"

#include "engine/foundation/tBasicFile.h"
#include "engine/foundation/tBasicFileSearch.h"
#include "engine/foundation/tRandom.h"
#include "engine/core/tByteOrder.h"

namespace {

const tString kEmpty;

constexpr char16_t kEndOfData = 0xFFFF;

// Units from a file through a 2048-byte buffer; 0xFFFF at the end and after it.
class tUnitReader {
 public:
  tUnitReader(tBasicFile& file, bool swap) : fFile(file), fSwap(swap) {}

  char16_t mNext() {
    if (fAtEnd) return kEndOfData;
    if (fAt >= fCount) {
      const int32_t read = fFile.mRead(fBuffer, sizeof fBuffer);
      // An odd last byte is dropped, as it cannot form a unit.
      fCount = read > 0 ? read & ~1 : 0;
      fAt = 0;
      if (fCount == 0) {
        fAtEnd = true;
        return kEndOfData;
      }
    }
    const uint8_t* unit = fBuffer + fAt;
    fAt += 2;
    return char16_t(fSwap ? gReadBE16(unit) : gReadLE16(unit));
  }

 private:
  tBasicFile& fFile;
  bool fSwap;
  bool fAtEnd = false;
  uint8_t fBuffer[2048];
  int32_t fCount = 0;
  int32_t fAt = 0;
};

}  // namespace

tStrMgrCore::tStrMgrCore(bool throwOnFailure) : fThrow(throwOnFailure ? 1 : 0) {}

tStrMgrCore::~tStrMgrCore() { tStrMgrCore::mClear(); }

void tStrMgrCore::mClear() {
  fTagIds.clear();
  fCounts.clear();
  fTexts.clear();
  fNextId = 1;
}

bool tStrMgrCore::mLoadTableFile(const char* name, bool swap) {
  std::unique_ptr<tBasicFile> file(gNewBasicFile());
  if (!file || name == nullptr || !file->mOpen(name)) return false;
  const bool loaded = mLoadTable(*file, swap);
  file->mClose();
  return loaded;
}

bool tStrMgrCore::mLoadTable(tBasicFile& file, bool swap) {
  tUnitReader reader(file, swap);
  int32_t lastTagId = 0;
  for (;;) {
    char16_t unit;
    // Everything before the next bar is skipped, such as a byte order mark or a line without bars.
    while ((unit = reader.mNext()) != u'|' && unit != kEndOfData) {}
    if (unit == kEndOfData) break;

    tString tag;
    // Units beyond the limit are still consumed, so the reader stays in step and the tag is merely
    // cut.
    while ((unit = reader.mNext()) != u'|' && unit != kEndOfData)
      if (tag.mGetLength() < kMaxTagLength) tag.mAppendChar(unit);
    if (unit == kEndOfData) break;

    if (!tag.mIsEmpty()) {
      // For "|A|one", "||two", "|B|three" in an empty table, A gets id 1 with count 2 and B gets
      // id 3 with count 1. A repeated tag points to its latest entry; the earlier texts keep their
      // ids.
      fTagIds[tag] = fNextId;
      fCounts[fNextId] = 1;
      lastTagId = fNextId;
    } else if (lastTagId != 0) {
      // An untagged entry before the first tag of this load joins no run, but still gets an id.
      ++fCounts[lastTagId];
    }

    auto text = std::make_unique<tString>();
    while ((unit = reader.mNext()) != u'\r' && unit != u'\n' && unit != kEndOfData) text->mAppendChar(unit);
    fTexts.push_back(std::move(text));
    ++fNextId;
    if (unit == kEndOfData) break;
  }
  return true;
}

const tString& tStrMgrCore::mFail(eStrManagerErr error) const {
  if (fThrow) throw tLookupError(error);
  return kEmpty;
}

int32_t tStrMgrCore::mCountOf(int32_t id) const {
  auto found = fCounts.find(id);
  return found == fCounts.end() ? 0 : found->second;
}

int32_t tStrMgrCore::mGetId(const tString& tag) const {
  auto found = fTagIds.find(tag);
  if (found != fTagIds.end()) return found->second;
  mFail(kNoSuchTag);
  // Reached only when not throwing; 0 is never assigned, as ids start at 1.
  return 0;
}

int32_t tStrMgrCore::mGetId(const char* tag) const { return mGetId(tString(tag)); }

const tString& tStrMgrCore::mGetText(const tString& tag) const { return mGetTextById(mGetId(tag)); }
const tString& tStrMgrCore::mGetText(const char* tag) const { return mGetTextById(mGetId(tag)); }

const tString& tStrMgrCore::mGetTextById(int32_t id) const {
  if (!mIsValidId(id)) return mFail(kNoSuchId);
  // Texts are held by pointer, so this reference survives later loads, until mClear.
  return *fTexts[id - 1];
}

int32_t tStrMgrCore::mGetCount(const char* tag) const { return mGetCountById(mGetId(tag)); }
int32_t tStrMgrCore::mGetCountById(int32_t id) const { return mCountOf(id); }

const tString& tStrMgrCore::mGetRandomText(const char* tag) const { return mGetRandomTextById(mGetId(tag)); }

const tString& tStrMgrCore::mGetRandomTextById(int32_t id) const {
  if (!mIsValidId(id)) return mFail(kNoSuchId);
  // An id inside a run has no count of its own and is taken as a run of one. For id 1 with count 2
  // the pick is 1 or 2.
  const int32_t count = mCountOf(id) < 1 ? 1 : mCountOf(id);
  const int32_t pick = id + gSecondRandomNext() % count;
  return mIsValidId(pick) ? *fTexts[pick - 1] : *fTexts[id - 1];
}

const tString& tStrMgrCore::mGetNthText(const char* tag, int32_t n) const { return mGetNthTextById(mGetId(tag), n); }

const tString& tStrMgrCore::mGetNthTextById(int32_t id, int32_t n) const {
  if (!mIsValidId(id)) return mFail(kNoSuchId);
  // n counts from 0 at the tagged entry; an id inside a run has count 0, so even n = 0 fails.
  if (n < 0 || n >= mCountOf(id) || !mIsValidId(id + n)) return mFail(kNoSuchText);
  return *fTexts[id + n - 1];
}

bool tStrMgrCore::mHasText(const char* tag, const tString& text) const { return mHasTextById(mGetId(tag), text); }

bool tStrMgrCore::mHasTextById(int32_t id, const tString& text) const {
  if (!mIsValidId(id)) {
    mFail(kNoSuchId);
    return false;
  }
  const int32_t count = mCountOf(id);
  // A text that is not in the run answers false without going through mFail.
  for (int32_t i = 0; i < count && mIsValidId(id + i); ++i)
    if (*fTexts[id + i - 1] == text) return true;
  return false;
}

bool tStrMgrCore::mHasNth(const char* tag, int32_t n) const { return mHasNthById(mGetId(tag), n); }

bool tStrMgrCore::mHasNthById(int32_t id, int32_t n) const {
  if (!mIsValidId(id)) {
    mFail(kNoSuchId);
    return false;
  }
  if (n >= 0 && n < mCountOf(id)) return true;
  // In throwing mode an n outside the run throws instead of answering false.
  mFail(kNoSuchText);
  return false;
}
