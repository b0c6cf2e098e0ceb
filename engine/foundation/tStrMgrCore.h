// tStrMgrCore: text tables of |tag|text lines in UTF-16, looked up by tag or by numeric id.
//
// Every text gets the next id from 1, in file order and on across loads; a tag names the id of
// its first text, and a line ||text adds one more text to the tag before it. Lookups that fail
// throw tLookupError (its eStrManagerErr code) when the throw flag is set, and otherwise answer an
// empty text, 0 or false. Texts are returned by reference to the stored string. This format is not that of the
// string tag tables of the display (tStringTable). Used by the mah-jongg rigged deals; main
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tString.h"

class tBasicFile;

class tStrMgrCore {
 public:
  enum eStrManagerErr : int32_t { kNoSuchTag = 0, kNoSuchText = 1, kNoSuchId = 2 };
  // A failed lookup when the throw flag is set: a data error carrying its eStrManagerErr code.
  class tLookupError : public tDataError {
   public:
    explicit tLookupError(eStrManagerErr code)
        : tDataError(code == kNoSuchTag    ? "eStrManagerErr 0: the tag is not in the string table"
                     : code == kNoSuchText ? "eStrManagerErr 1: the text number is outside the tag's texts"
                                           : "eStrManagerErr 2: the id is not one of the string table's"),
          fCode(code) {}
    eStrManagerErr mCode() const { return fCode; }

   private:
    eStrManagerErr fCode;
  };
  static constexpr int32_t kMaxTagLength = 128;

  explicit tStrMgrCore(bool throwOnFailure);
  tStrMgrCore(const tStrMgrCore&) = delete;
  tStrMgrCore& operator=(const tStrMgrCore&) = delete;
  virtual ~tStrMgrCore();

  virtual void mClear();
  // Units are read low byte first, or high byte first with swap set. Always true.
  virtual bool mLoadTable(tBasicFile& file, bool swap);
  // Opens the name as a plain file or an archive entry; false when it cannot be opened.
  virtual bool mLoadTableFile(const char* name, bool swap);

  virtual int32_t mGetId(const tString& tag) const;
  virtual int32_t mGetId(const char* tag) const;
  virtual const tString& mGetText(const tString& tag) const;
  virtual const tString& mGetText(const char* tag) const;
  virtual const tString& mGetTextById(int32_t id) const;
  virtual int32_t mGetCount(const char* tag) const;
  virtual int32_t mGetCountById(int32_t id) const;
  virtual const tString& mGetRandomText(const char* tag) const;
  virtual const tString& mGetRandomTextById(int32_t id) const;
  virtual const tString& mGetNthText(const char* tag, int32_t n) const;
  virtual const tString& mGetNthTextById(int32_t id, int32_t n) const;
  virtual bool mHasText(const char* tag, const tString& text) const;
  virtual bool mHasTextById(int32_t id, const tString& text) const;
  virtual bool mHasNth(const char* tag, int32_t n) const;
  virtual bool mHasNthById(int32_t id, int32_t n) const;

 private:
  bool mIsValidId(int32_t id) const { return id >= 1 && id <= static_cast<int32_t>(fTexts.size()); }
  int32_t mCountOf(int32_t id) const;
  const tString& mFail(eStrManagerErr error) const;

  std::map<tString, int32_t> fTagIds;
  std::map<int32_t, int32_t> fCounts;
  std::vector<std::unique_ptr<tString>> fTexts;
  int32_t fNextId = 1;
  uint8_t fThrow;
};
