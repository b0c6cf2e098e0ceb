/*
 * Fills a template whose tags stand between percent signs with values added beforehand. The mAdd
 * calls wrap each value in a tag, which is parsed and stored under its name; mFormat splits the
 * template, looks up each tag's name in that store and joins the rendered pieces. The store is not
 * emptied by formatting, so mFormatFromList can try one template after another with the same
 * values.
 */
#include "engine/foundation/tFormatStr.h"

#include <vector>

#include "engine/foundation/tStringList.h"

namespace {

struct tSegment {
  enum eKind : int32_t { kTag = 8, kLiteral = 9 };
  int32_t fKind;
  tString fText;
};

// Each "%" ends a segment and switches between text and tag; the last character ends one too. "Hi
// %ab% x" gives the text "Hi ", the tag "%ab%" and the text " x".
std::vector<tSegment> gSplitTemplate(const tString& format) {
  std::vector<tSegment> segments;
  bool inTag = false;
  tString collected;
  const int32_t length = format.mGetLength();
  for (int32_t i = 0; i < length; ++i) {
    const char16_t c = format[i];
    const bool last = i == length - 1;
    if (c != u'%' && !last) {
      collected.mAppendChar(c);
      continue;
    }
    // Once the limit is reached, the rest of the template is dropped without an error.
    if (static_cast<int32_t>(segments.size()) >= tFormatStr::kMaxSegments) continue;
    tSegment segment{tSegment::kLiteral, tString()};
    if (!inTag) {
      // A lone "%" at the very end is kept as text: "100%" stays "100%".
      if (last) collected.mAppendChar(c);
    } else {
      collected.mAppendChar(c);
      segment.fKind = tSegment::kTag;
    }
    // An empty tag stands for one percent sign: "5%% x" gives "5", "%" and " x".
    if (collected == "%%") {
      segment.fKind = tSegment::kLiteral;
      collected = "%";
    }
    segment.fText = collected;
    segments.push_back(segment);
    collected = "";
    inTag = !inTag;
    if (inTag) collected.mAppendChar(c);
  }
  return segments;
}

}  // namespace

tFormatStr::tFormatStr() = default;
tFormatStr::~tFormatStr() = default;

void tFormatStr::mAdd(std::unique_ptr<tTagInfo> tag) {
  tag->mParse();
  if (!tag->mIsValid()) throw tFormatError(kFormatBadTag);
  if (!fTags) fTags = std::make_unique<tTagBag>();
  auto item = std::make_unique<tTagItemBag>(tag.get());
  // Released only once the item holds the tag, so a throw while making the item still frees it.
  tag.release();
  const char* name = item->mGetTag()->mGetName();
  // When the bag does not take the item, the unique_ptr keeps it and deletes it on return.
  if (fTags->mAdd(item.get(), name)) item.release();
}

void tFormatStr::mAddText(const char* spec, const tString& value) {
  if (spec == nullptr) throw tFormatError(kFormatNoField);
  mAdd(std::make_unique<tCharTag>(spec, value));
}

void tFormatStr::mAddText(const char* spec, const char* value) { mAddText(spec, tString(value)); }

void tFormatStr::mAddInt(const char* spec, int32_t value) {
  if (spec == nullptr) throw tFormatError(kFormatNoField);
  mAdd(std::make_unique<tIntTag>(spec, value));
}

void tFormatStr::mAddDouble(const char* spec, double value) {
  if (spec == nullptr) throw tFormatError(kFormatNoField);
  mAdd(std::make_unique<tDoubleTag>(spec, value));
}

const tTagInfo* tFormatStr::mFindValue(const char* name) const {
  if (!fTags) return nullptr;
  tBaseItemBag* item = fTags->mFind(name);
  // The kind check is what makes the downcast below valid.
  if (item == nullptr || item->mGetKind() != tTagItemBag::kKind) return nullptr;
  return static_cast<tTagItemBag*>(item)->mGetTag();
}

tString tFormatStr::mFormat(const tString& format) {
  fFormat = std::make_unique<tString>(format);
  tString result;
  for (const tSegment& segment : gSplitTemplate(format)) {
    if (segment.fKind == tSegment::kLiteral) {
      result += segment.fText;
      continue;
    }
    const int32_t length = segment.fText.mGetLength();
    // Cuts off the percent signs: "%ab%" has length 4, so two characters from index 1 give "ab".
    const tString inner = length >= 2 ? segment.fText.mSubString(1, length - 2) : tString();
    tFormatTag tag(inner.mGetCString());
    tag.mParse();
    tag.mSetValueTag(mFindValue(tag.mGetName()));
    result += tag.mRender();
  }
  // Reached only when every tag has rendered; after a throw fResult still holds the earlier
  // result, though fFormat is already the new template.
  fResult = std::make_unique<tString>(result);
  return result;
}

tString tFormatStr::mFormatFromList(const char* listName, int32_t startIndex) {
  tStringListRef list(listName);
  int32_t count = 0;
  try {
    count = list.mGetCount();
  } catch (const tPart::tPartBindingException&) {
    throw tFormatError(kFormatNoListEntry);  // no string lists are served
  }
  if (count <= 0 || startIndex < 0 || startIndex >= count) throw tFormatError(kFormatNoListEntry);
  int32_t index = startIndex;
  for (;;) {
    try {
      return mFormat(list.mGetEntry(index));
    } catch (const tFormatError&) {
      // Goes on to the next entry, wrapping at the end: with 3 entries and start 2 the order is 2,
      // 0, 1, and coming back to 2 ends the search with an error.
      index = index + 1 < count ? index + 1 : 0;
      if (index == startIndex) throw tFormatError(kFormatNoListEntry);
    }
  }
}
