#include "engine/text/tStringTags.h"

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/core/tByteOrder.h"

namespace {

const tString gUnknownStageText("???");
const tString gUnknownText("???");
tStringTagTable* gMainTags = nullptr;

struct tScratchEntry {
  tString fTag;
  tString fText;
};

// Reads UTF-16 units in the order the mark chose; a lone trailing byte counts as the end.
class tUnitReader {
 public:
  tUnitReader(const uint8_t* bytes, size_t count) : fBytes(bytes), fCount(count) {
    if (fCount >= 2) {
      fLittle = fBytes[0] == 0xFF && fBytes[1] == 0xFE;
      fAt = 2;
    } else {
      // With fewer than two bytes the position starts at the end, so the first read fails and the
      // file yields no entries.
      fAt = fCount;
    }
  }
  bool mNext(char16_t& unit) {
    // The position moves by two bytes at a time, so an odd last byte is never read.
    if (fAt + 2 > fCount) return false;
    const uint8_t* at = fBytes + fAt;
    fAt += 2;
    unit = char16_t(fLittle ? gReadLE16(at) : gReadBE16(at));
    return true;
  }

 private:
  const uint8_t* fBytes;
  size_t fCount;
  size_t fAt = 0;
  bool fLittle = false;
};

[[noreturn]] void gThrowTagTooBig() { throw tJ8EngineErr("String tag entry too big.  Possible buffer overrun.", 1); }

tString gTextOfTag(const char* tag) { return gTextForStringId(gGetStringId(tag)); }

}  // namespace

void tStringTagTable::mLoadFromBytes(const void* bytes, size_t count) {
  tUnitReader reader(static_cast<const uint8_t*>(bytes), count);
  std::vector<tScratchEntry> scratch;
  char16_t unit = 0;
  for (;;) {
    bool atBar = false;
    // Whatever stands before the next bar is skipped: the LF of a CR LF pair, blank lines and the
    // rest of a text that was cut.
    while (reader.mNext(unit)) {
      if (unit == u'|') {
        atBar = true;
        break;
      }
    }
    if (!atBar) break;

    char tag[kMaxTagChars + 1];
    int32_t tagLength = 0;
    for (;;) {
      if (!reader.mNext(unit)) gThrowTagTooBig();  // the file ends inside the tag
      if (unit == u'|') break;
      if (tagLength == kMaxTagChars) gThrowTagTooBig();
      tag[tagLength++] = char(unit & 0xFF);
    }
    tScratchEntry entry;
    entry.fTag.mSetFromBytes(tag, tagLength);

    char16_t text[kMaxTextChars];
    int32_t textLength = 0;
    bool atEnd = false;
    for (;;) {
      if (textLength == kMaxTextChars) {
        gDebugReport("String for tag %s is greater than %d bytes.  It will be truncated!\n", entry.fTag.mGetCString(),
                     kMaxTextChars * 2);
        break;
      }
      // The end of the file closes a text normally, so the last entry is kept even without a line
      // end.
      if (!reader.mNext(unit)) {
        atEnd = true;
        break;
      }
      if (unit == u'\r' || unit == u'\n') break;
      text[textLength++] = unit;
    }
    entry.fText.mSetFromUnits(text, textLength);
    scratch.push_back(std::move(entry));
    if (atEnd) break;
  }

  fTexts.reserve(fTexts.size() + scratch.size());
  for (tScratchEntry& entry : scratch) {
    fTexts.push_back(std::make_unique<tString>(std::move(entry.fText)));
    // The id is the vector's size after the push: with three texts loaded, the next gets id 4 and
    // sits at index 3. An entry with an empty tag still uses up an id, which keeps the numbering
    // in step with the file, but no tag leads to it.
    if (!entry.fTag.mIsEmpty()) fTagMap[entry.fTag] = uint32_t(fTexts.size());
  }
}

uint32_t tStringTagTable::mGetStringId(const tString& tag) const {
  const auto found = fTagMap.find(tag);
  return found == fTagMap.end() ? 0 : found->second;
}

uint32_t tStringTagTable::mGetStringId(const char* tag) const {
  return tag == nullptr ? 0 : mGetStringId(tString(tag));
}

const tString& tStringTagTable::mGetStringByIndex(uint32_t id) const {
  if (id == 0 || id > fTexts.size()) return gUnknownStageText;
  // Each text has its own heap allocation, so references handed out here stay valid when a later
  // load makes the vector grow.
  return *fTexts[id - 1];
}

// The table is not owned. Its owner must install null before destroying it, which also detaches
// the tag lookup.
void gSetMainStringTags(tStringTagTable* table) {
  gMainTags = table;
  gSetTagTextSource(table != nullptr ? &gTextOfTag : nullptr);
}

tStringTagTable* gGetMainStringTags() { return gMainTags; }

uint32_t gGetStringId(const tString& tag) { return gMainTags != nullptr ? gMainTags->mGetStringId(tag) : 0; }
uint32_t gGetStringId(const char* tag) { return gMainTags != nullptr ? gMainTags->mGetStringId(tag) : 0; }

const tString& gTextForStringId(uint32_t id) {
  return gMainTags != nullptr ? gMainTags->mGetStringByIndex(id) : gUnknownText;
}
