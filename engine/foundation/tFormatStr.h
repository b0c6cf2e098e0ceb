// tFormatStr: fills a template's %name% tags with values given by name.
//
// Callers add values (text, integer, floating) under tag texts, then format one or more
// templates: "Hello %player1%, %#:score:6% points" with the values player1 and score. "%%" is a
// literal percent, and a '%' that ends the template stays in the text. A later value of a name
// hides an earlier one. Every failure throws tFormatError with its eFormatException code (see
// tFormatTags.h). Lives on the caller's stack for one text; main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/tFormatTags.h"
#include "engine/foundation/tItemBag.h"
#include "engine/foundation/tString.h"

class tFormatStr {
 public:
  static constexpr int32_t kMaxSegments = 200;

  tFormatStr();
  tFormatStr(const tFormatStr&) = delete;
  tFormatStr& operator=(const tFormatStr&) = delete;
  virtual ~tFormatStr();

  void mAddText(const char* spec, const tString& value);
  void mAddText(const char* spec, const char* value);
  void mAddInt(const char* spec, int32_t value);
  void mAddDouble(const char* spec, double value);

  tString mFormat(const tString& format);
  // Formats entry start of the named string list, or the next that formats; kFormatNoListEntry
  // when none does.
  tString mFormatFromList(const char* listName, int32_t startIndex);

  const tTagInfo* mFindValue(const char* name) const;

 private:
  void mAdd(std::unique_ptr<tTagInfo> tag);

  std::unique_ptr<tTagBag> fTags;
  std::unique_ptr<tString> fResult;
  std::unique_ptr<tString> fFormat;
};
