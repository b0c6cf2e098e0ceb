#include "engine/foundation/tPrefsStore.h"

#include <cstdint>
#include <string>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/core/tByteOrder.h"

const char* const kPrefsInvalidChars = "Invalid characters in passed data.  See tgprefs for more details";

namespace {

constexpr char16_t kCR = 0x0D;
constexpr char16_t kLF = 0x0A;
constexpr char16_t kEquals = 0x3D;
constexpr char16_t kWideMark = 0xFE;
constexpr char16_t kRemoved = 0xFF;

bool gHasRemovedMark(const tString& value) {
  for (int32_t i = 0; i < value.mGetLength(); ++i)
    if (value[i] == kRemoved) return true;
  return false;
}

// The narrow form keeps only each unit's low byte.
bool gFitsOneByte(const tString& text) {
  for (int32_t i = 0; i < text.mGetLength(); ++i)
    if (text[i] > 0xFF) return false;
  return true;
}

// A wide value whose bytes would hold CR LF (U+0D0A, or a unit ending in 0x0D before one starting
// with 0x0A): the reader takes CR LF for the end of a damaged record, so such a value cannot be kept.
bool gWideBytesHoldLineEnd(const tString& text) {
  for (int32_t i = 0; i < text.mGetLength(); ++i) {
    const char16_t unit = text[i];
    if (unit == 0x0D0A) return true;
    if ((unit & 0xFF) == kCR && i + 1 < text.mGetLength() && (text[i + 1] >> 8) == kLF) return true;
  }
  return false;
}

// The checks of setters and getters: the reserved characters, a key unit above one byte, and a
// value that could not be read back.
bool gRefused(const tString& key, const tString& value, uint8_t isUnicode) {
  if (tPrefsStore::mCheckChars(key) || !gFitsOneByte(key) || tPrefsStore::mCheckChars(value)) return true;
  return (isUnicode || !gFitsOneByte(value)) && gWideBytesHoldLineEnd(value);
}

}  // namespace

bool tPrefsStore::mCheckChars(const tString& text) {
  for (int32_t i = 0; i < text.mGetLength(); ++i) {
    const char16_t unit = text[i];
    if (unit == kCR || unit == kLF || unit == kRemoved || unit == kEquals || unit == kWideMark) return true;
  }
  return false;
}

void tPrefsStore::mStripChars(tString& text) {
  if (!mCheckChars(text)) return;
  tString kept;
  for (int32_t i = 0; i < text.mGetLength(); ++i) {
    const char16_t unit = text[i];
    if (unit == kCR || unit == kLF || unit == kRemoved || unit == kEquals || unit == kWideMark) continue;
    kept.mAppendChar(unit);
  }
  text = kept;
}

tString tPrefsStore::mSet(const tString& key, const tString& value, uint8_t isUnicode) {
  if (gRefused(key, value, isUnicode)) throw tDataError(kPrefsInvalidChars);
  tPrefsItem& item = fItems[key];
  item.fValue = value;
  item.fIsUnicode = isUnicode;
  return value;
}

tString tPrefsStore::mGet(const tString& key, const tString& defaultValue, uint8_t isUnicode) {
  if (gRefused(key, defaultValue, isUnicode)) throw tDataError(kPrefsInvalidChars);
  auto found = fItems.find(key);
  if (found != fItems.end() && !gHasRemovedMark(found->second.fValue)) return found->second.fValue;
  tPrefsItem& item = fItems[key];
  item.fValue = defaultValue;
  item.fIsUnicode = isUnicode;
  return defaultValue;
}

tString tPrefsStore::mSetString(const tString& key, const tString& value) { return mSet(key, value, 0); }
tString tPrefsStore::mSetUnicodeString(const tString& key, const tString& value) { return mSet(key, value, 1); }
tString tPrefsStore::mGetString(const tString& key, const tString& defaultValue) { return mGet(key, defaultValue, 0); }
tString tPrefsStore::mGetUnicodeString(const tString& key, const tString& defaultValue) {
  return mGet(key, defaultValue, 1);
}

int32_t tPrefsStore::mSetLong(const tString& key, int32_t value) {
  mSetString(key, gPrefsDecimal(value));
  return value;
}

int32_t tPrefsStore::mGetLong(const tString& key, int32_t defaultValue) {
  return gPrefsParseLong(mGetString(key, gPrefsDecimal(defaultValue)));
}

int32_t tPrefsStore::mRemove(const tString& key) {
  auto found = fItems.find(key);
  if (found != fItems.end()) found->second.fValue.mAppendChar(kRemoved);
  return 0;
}

int32_t tPrefsStore::mDecode(const uint8_t* bytes, size_t count) {
  enum eState { kKey, kNarrow, kWide };
  tPrefsItems scratch;
  int32_t dropped = 0;
  eState state = kKey;
  tString key, value;
  const auto drop = [&](const char* why) {
    ++dropped;
    gDebugPrintf("Preferences: dropped a record %s (key \"%s\")\n", why, key.mToUTF8().c_str());
    key = "";
    value = "";
    state = kKey;
  };
  size_t at = 0;
  while (at < count) {
    char16_t unit;
    if (state == kWide) {
      if (count - at < 2) break;  // an odd byte at the end: the record is unfinished
      // The writer never puts CR LF inside a wide value, so one there is the end of a damaged
      // record (a stray 0xFE, or an odd byte count): drop it alone and go on after the LF.
      if (bytes[at] == kCR && bytes[at + 1] == kLF) {
        at += 2;
        drop("whose wide value is broken by a line end");
        continue;
      }
      if (bytes[at] != 0 && bytes[at + 1] == kCR && count - at > 2 && bytes[at + 2] == kLF) {
        at += 3;
        drop("whose wide value is broken by a line end");
        continue;
      }
      unit = char16_t(gReadBE16(&bytes[at]));
      at += 2;
    } else {
      unit = bytes[at++];
    }
    if (unit == kLF) continue;
    if (unit == kCR) {
      if (state != kKey) {
        // Kept the way the writer sends it, so a value with wider units reads back wide; what the
        // setters would refuse (units meeting across a skipped LF can spell CR LF) is dropped.
        const uint8_t wide = state == kWide || !gFitsOneByte(value) ? 1 : 0;
        if (gRefused(key, value, wide)) {
          drop("with a reserved character");
        } else {
          scratch[key] = tPrefsItem{value, wide};
          key = "";
          value = "";
        }
      } else if (!key.mIsEmpty()) {
        drop("without '='");  // else its bytes would start the next record's key
      }
      state = kKey;
    } else if (unit == kEquals) {
      state = kNarrow;
    } else if (unit == kWideMark) {
      state = kWide;
    } else if (state == kKey) {
      key.mAppendChar(unit);
    } else {
      value.mAppendChar(unit);
    }
  }
  if (state != kKey) drop("that the file ends inside");
  fItems = std::move(scratch);
  return dropped;
}

std::vector<uint8_t> tPrefsStore::mEncode() const {
  std::vector<uint8_t> bytes;
  for (const auto& [key, item] : fItems) {
    if (gHasRemovedMark(item.fValue)) continue;
    for (int32_t i = 0; i < key.mGetLength(); ++i) bytes.push_back(static_cast<uint8_t>(key[i]));
    // A narrow value with wider units goes out wide: its low bytes could be CR, '=', 0xFE or 0xFF.
    if (item.fIsUnicode || !gFitsOneByte(item.fValue)) {
      bytes.push_back(0xFE);
      for (int32_t i = 0; i < item.fValue.mGetLength(); ++i) gAppendBE16(bytes, item.fValue[i]);
      bytes.push_back(0x00);
    } else {
      bytes.push_back('=');
      for (int32_t i = 0; i < item.fValue.mGetLength(); ++i) bytes.push_back(static_cast<uint8_t>(item.fValue[i]));
    }
    bytes.push_back(0x0D);
    bytes.push_back(0x0A);
  }
  return bytes;
}

tString gPrefsDecimal(int32_t value) { return tString::mFormatNumber(value, 1); }

int32_t gPrefsParseLong(const tString& text) {
  int32_t at = 0;
  const bool negative = text.mGetLength() > 0 && text[0] == u'-';
  if (negative) at = 1;
  int64_t magnitude = 0;
  for (; at < text.mGetLength() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    magnitude = magnitude * 10 + (text[at] - u'0');
    if (magnitude > 2147483648LL) magnitude = 2147483648LL;  // saturate rather than wrap
  }
  int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX) result = INT32_MAX;
  return static_cast<int32_t>(result);
}
