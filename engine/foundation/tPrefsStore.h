// tPrefsStore: the named values of one preference file in memory, and the file's byte format.
//
// The format (also that of pattern files and the net-start file) is a run of records, each ending
// in CR LF, with no header and no count:
//   narrow record: key bytes, '=', value bytes, CR, LF
//   wide record:   key bytes, 0xFE, value as 16-bit units high byte first, 0x00, CR, LF
// The reader takes the wide record's 0x00 CR as the unit 0x000D that ends it. The writer emits one
// record per key in key order. A key or value never holds CR, LF, '=', 0xFE or 0xFF; a value
// ending in 0xFF marks a removed key, which getters ignore and the writer leaves out.
//
// The reader drops a damaged record alone and goes on at the next record: one with a reserved
// character, a line with no '=' or 0xFE before its CR, a wide value broken by CR LF (what a stray
// 0xFE or a wide value of an odd byte count leaves), and an unfinished record at the end; it never
// throws and answers how many it dropped.
//
// Setters and getters throw tDataError(kPrefsInvalidChars) on a reserved character, a key
// unit above 0xFF (keys are one byte per character), or a value that would go out wide with the
// bytes CR LF inside it, and change nothing. A narrow value holding wider units is written as a
// wide record, and reads back as one.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tString.h"

extern const char* const kPrefsInvalidChars;

struct tPrefsItem {
  tString fValue;
  uint8_t fIsUnicode = 0;  // 0 narrow record, 1 wide record
};

using tPrefsItems = std::map<tString, tPrefsItem>;

class tPrefsStore {
 public:
  tPrefsStore() = default;
  virtual ~tPrefsStore() = default;

  tString mSetString(const tString& key, const tString& value);
  tString mSetUnicodeString(const tString& key, const tString& value);
  // The stored value, or the default, which is then stored under the key (narrow or wide).
  tString mGetString(const tString& key, const tString& defaultValue);
  tString mGetUnicodeString(const tString& key, const tString& defaultValue);
  int32_t mSetLong(const tString& key, int32_t value);
  int32_t mGetLong(const tString& key, int32_t defaultValue);
  int32_t mRemove(const tString& key);

  static bool mCheckChars(const tString& text);  // true when the text holds a reserved character
  static void mStripChars(tString& text);        // removes every reserved character in place

  // Replaces the store with the records of the bytes; answers the number of records dropped.
  int32_t mDecode(const uint8_t* bytes, size_t count);
  std::vector<uint8_t> mEncode() const;

  const tPrefsItems& mItems() const { return fItems; }

 protected:
  tPrefsItems fItems;

 private:
  tString mSet(const tString& key, const tString& value, uint8_t isUnicode);
  tString mGet(const tString& key, const tString& defaultValue, uint8_t isUnicode);
};

// "-12" for -12; "0" for 0.
tString gPrefsDecimal(int32_t value);
// An optional '-' and the longest run of digits: "-12x" is -12, "x" and "+5" are 0.
int32_t gPrefsParseLong(const tString& text);
