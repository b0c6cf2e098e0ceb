// tStringTagTable: the string tag tables that every user-visible text is fetched from.
//
// The main stage holds one table and loads the engine's, the title's and the game's tag files
// into it; each entry read gets the next string id, from 1, across files in loading order, so id
// n always names the n-th entry loaded. A tag met again maps to its newest id; nothing is ever
// removed. A file is UTF-16: the first two bytes are a byte-order mark (FF FE little-endian,
// anything else big-endian), then entries "|tag|text" ended by CR, LF or the end of the file;
// tags are ASCII (low bytes kept) of at most 2047 characters, texts of at most 2047 (longer ones
// are cut, with a warning). A tag that is too long or not closed throws tJ8EngineErr (code 1)
// and leaves the table as it was: a file is read into scratch and committed whole.
//
// gGetStringId / gTextForStringId answer from the table the stage installed with
// gSetMainStringTags (0 and "???" without one); installing it also feeds gTextForTag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/tString.h"

class tStringTagTable {
 public:
  static constexpr int32_t kMaxTagChars = 2047;
  static constexpr int32_t kMaxTextChars = 2047;

  tStringTagTable() = default;
  tStringTagTable(const tStringTagTable&) = delete;
  tStringTagTable& operator=(const tStringTagTable&) = delete;

  // Reads every entry of one tag file held in memory.
  void mLoadFromBytes(const void* bytes, size_t count);

  // 0 for an unknown tag.
  uint32_t mGetStringId(const tString& tag) const;
  uint32_t mGetStringId(const char* tag) const;
  // "???" for id 0 and for ids past the last text.
  const tString& mGetStringByIndex(uint32_t id) const;
  uint32_t mGetTextCount() const { return uint32_t(fTexts.size()); }

 private:
  std::map<tString, uint32_t> fTagMap;
  std::vector<std::unique_ptr<tString>> fTexts;
};

// The stage installs its table at construction and removes it (null) when it goes.
void gSetMainStringTags(tStringTagTable* table);
tStringTagTable* gGetMainStringTags();
uint32_t gGetStringId(const tString& tag);
uint32_t gGetStringId(const char* tag);
const tString& gTextForStringId(uint32_t id);
