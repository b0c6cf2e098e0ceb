// The tags of format strings: the values a caller gives (tCharTag, tIntTag, tDoubleTag) and the
// tags found in a template (tFormatTag).
//
// A tag text is a name or up to ten ':'-separated fields: an optional kind marker ('#' number,
// '$' text, "$List" or "List" a string list), the name, then width, precision and 'L' or 'R'
// justification, as in "#:score:6", "$:name:12:L", "#:value:8:2" or "Winds:wind". Failures throw
// tFormatError, a data error carrying its eFormatException code. Texts are held in fixed buffers;
// longer input is cut to fit.
#pragma once

#include <cstdint>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tString.h"

enum eFormatException : int32_t {
  kFormatNoField = 0,         // no spec, or a tag text without a field
  kFormatBadTag = 2,          // no name, or a value that does not fit its kind
  kFormatNoValue = 5,         // a template tag that no value carries
  kFormatTableMismatch = 6,   // a string-list tag and a value that do not go together
  kFormatTextOverNumber = 7,  // a text tag over a number value
  kFormatNoListEntry = 8,     // no entry of a list formats, or no string-list service runs
};

// A malformed format text or value: the data error of the formatter, with its code.
class tFormatError : public tDataError {
 public:
  explicit tFormatError(eFormatException code) : tDataError(mTextOf(code)), fCode(code) {}
  eFormatException mCode() const { return fCode; }

 private:
  static const char* mTextOf(eFormatException code) {
    switch (code) {
      case kFormatNoField: return "eFormatException 0: a format tag without a field";
      case kFormatBadTag: return "eFormatException 2: a format tag without a name or with a value unfit for its kind";
      case kFormatNoValue: return "eFormatException 5: a format tag that no value carries";
      case kFormatTableMismatch: return "eFormatException 6: a string-list tag and a value that do not go together";
      case kFormatTextOverNumber: return "eFormatException 7: a text tag over a number value";
      case kFormatNoListEntry: return "eFormatException 8: no entry of the string list formats";
    }
    return "eFormatException: a malformed format text";
  }
  eFormatException fCode;
};

class tFormatStr;
class tFormatTag;

// One field of a tag text while it is parsed.
struct tTagField {
  enum eKind : int32_t {
    kUnclassified = 0,
    kTable = 1,
    kNumberMarker = 2,
    kTextMarker = 3,
    kName = 4,
    kWidth = 5,
    kPrecision = 6,
    kJustification = 7,
  };
  static constexpr int32_t kMaxLength = 50;

  int32_t fKind = kUnclassified;
  int32_t fLength = 0;
  char fText[kMaxLength + 1] = {};
};

class tTagInfo {
 public:
  static constexpr int32_t kMaxSpec = 50;
  static constexpr int32_t kMaxFields = 10;
  enum eType : int32_t { kUnspecified = 0, kNumber = 1, kText = 2, kListIndex = 3 };

  explicit tTagInfo(const char* spec);
  tTagInfo(const tTagInfo&) = delete;
  tTagInfo& operator=(const tTagInfo&) = delete;
  virtual ~tTagInfo();

  virtual tString mFormatValue(const tFormatTag& format) const = 0;
  virtual bool mIsValid() = 0;
  virtual void mAddTo(tFormatStr& target) const = 0;
  virtual void mOnParsed(int32_t count, const tTagField* fields);

  // Splits and classifies fSpec; throws kFormatNoField or kFormatBadTag.
  void mParse();

  const char* mGetSpec() const { return fSpec; }
  const char* mGetName() const { return fName; }
  int32_t mGetType() const { return fType; }
  int32_t mGetWidth() const { return fWidth; }
  int32_t mGetPrecision() const { return fPrecision; }
  char mGetJustify() const { return fJustify; }

  // Blanks before ('R') or after ('L') the text up to the tag's width.
  tString mPad(const tString& text) const;

 protected:
  char fSpec[kMaxSpec + 1] = {};
  char fName[53] = {};
  int32_t fType = kUnspecified;
  int8_t fWidth = 0;
  int8_t fPrecision = -1;
  char fJustify = 'R';
};

// The string list a tag names: the first field when it has the list kind, without a leading '$'.
void gCopyTableName(char* destination, int32_t size, int32_t count, const tTagField* fields);

class tCharTag : public tTagInfo {
 public:
  tCharTag(const char* spec, const tString& text) : tTagInfo(spec), fText(text) {}
  tString mFormatValue(const tFormatTag& format) const override;
  bool mIsValid() override;
  void mAddTo(tFormatStr& target) const override;

 private:
  tString fText;
};

class tIntTag : public tTagInfo {
 public:
  tIntTag(const char* spec, int32_t value) : tTagInfo(spec), fValue(value) {}
  tString mFormatValue(const tFormatTag& format) const override;
  bool mIsValid() override;
  void mAddTo(tFormatStr& target) const override;
  void mOnParsed(int32_t count, const tTagField* fields) override;

 private:
  char fTable[52] = {};
  int32_t fValue;
};

class tDoubleTag : public tTagInfo {
 public:
  tDoubleTag(const char* spec, double value) : tTagInfo(spec), fValue(value) {}
  tString mFormatValue(const tFormatTag& format) const override;
  bool mIsValid() override;
  void mAddTo(tFormatStr& target) const override;

 private:
  double fValue;
};

// A tag of a template, bound to the value of its name when the template is formatted.
class tFormatTag : public tTagInfo {
 public:
  explicit tFormatTag(const char* spec) : tTagInfo(spec) {}
  tString mFormatValue(const tFormatTag& format) const override;
  bool mIsValid() override { return true; }
  void mAddTo(tFormatStr&) const override {}
  void mOnParsed(int32_t count, const tTagField* fields) override;

  // The value's text, checked against this tag's kind and list, padded by this tag's width.
  tString mRender() const;

  void mSetValueTag(const tTagInfo* value) { fValueTag = value; }
  const char* mGetTable() const { return fTable; }

 private:
  const tTagInfo* fValueTag = nullptr;
  char fTable[52] = {};
};

// Digits of a floating value: "3.75" with precision 1 gives "3.7" (truncated, not rounded).
tString gFormatFixed(double value, int32_t precision);
