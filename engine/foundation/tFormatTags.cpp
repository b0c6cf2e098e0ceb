/*
 * Turns tag texts into classified fields and renders template tags from the values bound to them.
 * mParse splits the text, settles name, width, precision, justification and type, then hands the
 * fields to mOnParsed, where integer and template tags keep their list name. It has to run before
 * mIsValid, which judges the parsed name and type. mRender checks the template tag against the
 * value's type, passes itself to the value's mFormatValue so that its list or precision can be
 * read, and pads what comes back.
 */
#include "engine/foundation/tFormatTags.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/foundation/tFormatStr.h"
#include "engine/foundation/tStringList.h"

namespace {

bool gAllDigits(const tTagField& field) {
  if (field.fLength == 0) return false;
  for (int32_t i = 0; i < field.fLength; ++i)
    if (field.fText[i] < '0' || field.fText[i] > '9') return false;
  return true;
}

bool gIsJustification(const tTagField& field) {
  return field.fLength == 1 && (field.fText[0] == 'L' || field.fText[0] == 'R');
}

// Expects a field that gAllDigits accepted. The mask holds the running value within 16 bits, so
// the multiplication cannot overflow however many digits there are.
int8_t gSmallNumber(const tTagField& field) {
  int32_t value = 0;
  for (int32_t i = 0; i < field.fLength; ++i) value = (value * 10 + (field.fText[i] - '0')) & 0xFFFF;
  return static_cast<int8_t>(value);
}

tString gDecimal(int64_t value) { return tString::mFormatNumber(value, 1); }

// List names agree up to the first '-' of either.
bool gSameList(const char* a, const char* b) {
  // "Winds-a" and "Winds-b" agree: the loop meets '-' at index 5 before any difference.
  for (int32_t i = 0;; ++i) {
    if (a[i] == '-' || b[i] == '-') return true;
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
}

}  // namespace

// ---- tTagInfo ---------------------------------------------------------------------------------

tTagInfo::tTagInfo(const char* spec) { gStrCpy(fSpec, sizeof fSpec, spec != nullptr ? spec : ""); }

tTagInfo::~tTagInfo() = default;

void tTagInfo::mOnParsed(int32_t, const tTagField*) {}

// Kept apart from the constructor because mOnParsed is virtual and a call from there would not
// reach the derived class.
void tTagInfo::mParse() {
  tTagField fields[kMaxFields];
  int32_t count = 0;
  const int32_t length = static_cast<int32_t>(std::strlen(fSpec));
  for (int32_t i = 0; i < length; ++i) {
    if (count == 0) count = 1;
    const char c = fSpec[i];
    // A colon that ends the text belongs to its field, so "wind:" is one field with that very
    // name. The tenth separator ends the scan and the rest is dropped.
    if (c == ':' && i != length - 1) {
      if (count == kMaxFields) break;
      ++count;
      continue;
    }
    tTagField& field = fields[count - 1];
    if (field.fLength < tTagField::kMaxLength) field.fText[field.fLength++] = c;
  }
  if (count == 0) throw tFormatError(kFormatNoField);

  // A lone field is the name whatever it holds, even "#" or "$".
  if (count == 1) {
    fields[0].fKind = tTagField::kName;
  } else {
    tTagField& f0 = fields[0];
    if (std::strcmp(f0.fText, "#") == 0)
      f0.fKind = tTagField::kNumberMarker;
    else if (std::strcmp(f0.fText, "$") == 0)
      f0.fKind = tTagField::kTextMarker;
    else if (f0.fText[0] == '$')
      f0.fKind = tTagField::kTable;

    tTagField& f1 = fields[1];
    // The second field decides what an unmarked first one is: in "score:6" the digits make "score"
    // the name, while in "Winds:wind" the second field is the name and "Winds" the list.
    if (gAllDigits(f1)) {
      f1.fKind = tTagField::kWidth;
      if (f0.fKind == tTagField::kUnclassified) f0.fKind = tTagField::kName;
    } else if (gIsJustification(f1)) {
      f1.fKind = tTagField::kJustification;
      f0.fKind = tTagField::kName;
    } else {
      f1.fKind = tTagField::kName;
      if (f0.fKind == tTagField::kUnclassified) f0.fKind = tTagField::kTable;
    }
    if (count > 2) {
      tTagField& f2 = fields[2];
      // Digits are the width unless the second field already took it: "a:8:2" gives width 8 and
      // precision 2 here, "#:a:8:2" gives width 8 here and its precision from the fourth field.
      if (gAllDigits(f2))
        f2.fKind = f1.fKind != tTagField::kWidth ? tTagField::kWidth : tTagField::kPrecision;
      else if (f1.fKind == tTagField::kWidth && gIsJustification(f2))
        f2.fKind = tTagField::kJustification;
    }
    if (count > 3) {
      tTagField& f3 = fields[3];
      if (gAllDigits(f3))
        f3.fKind = tTagField::kPrecision;
      else if ((fields[2].fKind == tTagField::kWidth || fields[2].fKind == tTagField::kPrecision) &&
               gIsJustification(f3))
        f3.fKind = tTagField::kJustification;
    }
  }

  const tTagField* name = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    const tTagField& field = fields[i];
    switch (field.fKind) {
      case tTagField::kName: name = &field; break;
      case tTagField::kWidth: fWidth = gSmallNumber(field); break;
      case tTagField::kPrecision: fPrecision = gSmallNumber(field); break;
      case tTagField::kJustification: fJustify = field.fText[0]; break;
      default: break;
    }
  }
  // Reached when a marker or "$List" is followed by digits, as in "#:6": the digits became the
  // width and no field is left for the name.
  if (name == nullptr) {
    fName[0] = 0;
    throw tFormatError(kFormatBadTag);
  }
  gStrCpy(fName, sizeof fName, name->fText);

  fType = kUnspecified;
  if (count > 1) {
    if (fields[0].fKind == tTagField::kNumberMarker)
      fType = kNumber;
    else if (fields[0].fKind == tTagField::kTextMarker)
      fType = kText;
    else if (fields[0].fKind == tTagField::kTable && fields[1].fKind == tTagField::kName)
      fType = kListIndex;
  }
  mOnParsed(count, fields);
}

// Only ever lengthens: text at or over the width comes back whole, and the default width of 0 adds
// nothing. "abc" with width 5 gets two blanks, in front unless the tag says 'L'.
tString tTagInfo::mPad(const tString& text) const {
  if (text.mGetLength() >= fWidth) return text;
  tString blanks;
  for (int32_t i = text.mGetLength(); i < fWidth; ++i) blanks.mAppendChar(u' ');
  return fJustify == 'L' ? text + blanks : blanks + text;
}

void gCopyTableName(char* destination, int32_t size, int32_t count, const tTagField* fields) {
  // Emptied first, so a tag without a list reads as an empty table name, which the formatting code
  // tests for.
  destination[0] = 0;
  if (count < 1 || fields[0].fKind != tTagField::kTable) return;
  const char* text = fields[0].fText;
  gStrCpy(destination, size, text[0] == '$' ? text + 1 : text);
}

// ---- values -----------------------------------------------------------------------------------

tString tCharTag::mFormatValue(const tFormatTag&) const { return mPad(fText); }

// Settles an open type as text, which mRender later relies on to refuse a list tag over this
// value. An empty name, as "#::6" yields, passes mParse and is refused here.
bool tCharTag::mIsValid() {
  if (fType == kUnspecified) fType = kText;
  return fType == kText && fName[0] != 0;
}

void tCharTag::mAddTo(tFormatStr& target) const { target.mAddText(fSpec, fText); }

// The template tag's list decides whether the value is shown as a number or used as an index into
// that list. The value's own width is applied here and the template's in mRender: 7 added as
// "n:4:L" and shown by "%n:6%" has three blanks after it and two before.
tString tIntTag::mFormatValue(const tFormatTag& format) const {
  if (format.mGetTable()[0] == 0) return mPad(gDecimal(fValue));
  if (fTable[0] != 0 && !gSameList(fTable, format.mGetTable())) throw tFormatError(kFormatTableMismatch);
  tStringListRef list(format.mGetTable());
  try {
    return mPad(list.mGetEntry(fValue));
  } catch (const tPart::tPartBindingException&) {
    // No string lists are served: the formatter's own failure, not the registry's.
    throw tFormatError(kFormatNoListEntry);
  }
}

// A '$' marker on an integer can only mean a list entry, so the type becomes kListIndex and
// mRender then demands a template tag with a list. An open type stays open, so the value can serve
// both as a number and as an index.
bool tIntTag::mIsValid() {
  if (fType == kText) fType = kListIndex;
  return fName[0] != 0;
}

void tIntTag::mAddTo(tFormatStr& target) const { target.mAddInt(fSpec, fValue); }

void tIntTag::mOnParsed(int32_t count, const tTagField* fields) {
  gCopyTableName(fTable, sizeof fTable, count, fields);
}

tString tDoubleTag::mFormatValue(const tFormatTag& format) const {
  // The value's own precision wins over the template's; -1 means none was given, and with neither
  // one decimal is shown.
  int32_t precision = fPrecision >= 0 ? fPrecision : format.mGetPrecision() >= 0 ? format.mGetPrecision() : 1;
  return mPad(gFormatFixed(fValue, precision));
}

bool tDoubleTag::mIsValid() {
  if (fType == kUnspecified) fType = kNumber;
  return fType == kNumber && fName[0] != 0;
}

void tDoubleTag::mAddTo(tFormatStr& target) const { target.mAddDouble(fSpec, fValue); }

tString gFormatFixed(double value, int32_t precision) {
  if (std::isnan(value)) return tString("nan");
  tString text;
  if (value < 0) {
    text.mAppendChar(u'-');
    value = -value;
  }
  // Past these limits a double holds no more digits worth showing.
  constexpr double kLargest = 9.0e18;
  constexpr int32_t kMaxDigits = 15;
  // The limit lies below the 64-bit maximum, so the cast is defined for huge values and infinity
  // too.
  const double whole = std::trunc(std::min(value, kLargest));
  text += gDecimal(static_cast<int64_t>(whole));
  text.mAppendChar(u'.');
  const int32_t computed = std::min(precision, kMaxDigits);
  if (computed > 0) {
    // The digits of fraction x 10^p, truncated. The epsilon, a ten-millionth of the last digit,
    // absorbs the binary representation error so that 1.15 does not show as 1.14.
    const double scale = std::pow(10.0, computed);
    // Past the largest whole part shown the fraction is not worth showing (and would not fit).
    const double fraction = value > kLargest ? 0.0 : value - whole;
    const double scaled = fraction * scale;
    // For 3.75 with precision 1, the fraction 0.75 times 10 is 7.5 and gives the digit 7.
    int64_t digits = static_cast<int64_t>(std::floor(scaled + 1e-7));
    const int64_t limit = static_cast<int64_t>(scale);
    // The epsilon can lift a fraction just below one to the full scale: 2.999999999 with precision
    // 1 reaches 10 and is held at 9, giving "2.9" rather than an extra digit.
    if (digits >= limit) digits = limit - 1;
    if (digits < 0) digits = 0;
    text += tString::mFormatNumber(digits, computed);
  }
  // Decimals asked for beyond the fifteenth are filled with zeros.
  for (int32_t i = computed; i < precision; ++i) text.mAppendChar(u'0');
  return text;
}

// ---- template tags ----------------------------------------------------------------------------

tString tFormatTag::mFormatValue(const tFormatTag&) const { return mRender(); }

void tFormatTag::mOnParsed(int32_t count, const tTagField* fields) {
  gCopyTableName(fTable, sizeof fTable, count, fields);
}

// Needs mSetValueTag first. The value tag is only pointed to, so it must outlive the call.
tString tFormatTag::mRender() const {
  if (fValueTag == nullptr) throw tFormatError(kFormatNoValue);
  const int32_t valueType = fValueTag->mGetType();
  if (fTable[0] != 0) {
    // An open type is accepted because an integer added under a plain name may be an index; text
    // and floating values have settled their type in mIsValid and fail.
    if (valueType != kUnspecified && valueType != kListIndex) throw tFormatError(kFormatTableMismatch);
  } else {
    if (valueType == kListIndex) throw tFormatError(kFormatTableMismatch);
    if (fType == kText && (valueType == kUnspecified || valueType == kNumber))
      throw tFormatError(kFormatTextOverNumber);
  }
  return mPad(fValueTag->mFormatValue(*this));
}
