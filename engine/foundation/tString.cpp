/*
 * Stores text as counted UTF-16 units and implements its conversions, searches and ordering, plus
 * checked iterators and small memory helpers. Setters and appends make room through
 * mEnsureCapacity before they copy units and update fLength, while mReserve asks for an exact
 * size. Throughout, fLength is at most fCapacity, and fUnits may be null while the string is
 * empty. The storage carries no terminator, so conversions build terminated copies in lazily
 * created caches. Iterators keep an owner and an index rather than an address, so they survive
 * reallocation but not the end of the owner.
 */
#include "engine/foundation/tString.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tUnicode.h"
#include "platform/tDebugDevices.h"
#include "engine/core/tByteOrder.h"

namespace {

const char* const kErrBadIndex = "Invalid index for dereference of tString";
const char* const kErrUninitialised = "Access to uninitialized iterator";
const char* const kErrPastBounds = "Access past bounds of tString";
const char* const kErrForeignIterator = "You can't use someone else's iterator to terminate yourself!";
const char* const kErrTooLong = "tString longer than its 32-bit length";

// Units compare by their stored bytes, low byte first.
int32_t gCompareUnitBytes(char16_t a, char16_t b) {
  // The low byte decides first, so this is not numeric order: U+0100 (bytes 00 01) sorts before
  // U+0041 (bytes 41 00).
  const int32_t la = a & 0xFF, lb = b & 0xFF;
  if (la != lb) return la < lb ? -1 : 1;
  const int32_t ha = a >> 8, hb = b >> 8;
  if (ha != hb) return ha < hb ? -1 : 1;
  return 0;
}

}  // namespace

// One block per kind of conversion, so a narrow copy stays valid while a wide or UTF-8 one is
// made. Copying or moving a string leaves these blocks with the object that made them.
struct tString::tCaches {
  std::vector<char> fNarrow;
  std::vector<char16_t> fWide;
  std::vector<char> fUtf8;
};

// ---- iterator ----------------------------------------------------------------------------------

tStringIterator::tStringIterator(const tString& owner, int32_t index) : fIndex(index), fOwner(&owner) {
  mCheckBounds(fOwner, fIndex);
}

void tStringIterator::mCheckOwner() const { J8_ASSERT(fOwner != nullptr, kErrUninitialised); }

void tStringIterator::mCheckBounds(const tString* owner, int32_t index) {
  J8_ASSERT(owner != nullptr, kErrUninitialised);
  J8_ASSERT(index >= 0 && index <= owner->mGetLength(), kErrPastBounds);
}

const char16_t& tStringIterator::operator*() const {
  mCheckOwner();
  // Static because the operator returns a reference, which has to outlive the call. The test below
  // uses >= so that an index left beyond the end by a later truncation also reads as 0.
  static const char16_t kNothing = 0;
  if (fIndex >= fOwner->mGetLength()) return kNothing;  // the end position reads as 0
  return fOwner->mUnits()[fIndex];
}

tStringIterator tStringIterator::operator+(int32_t n) const {
  mCheckOwner();
  // The target is checked before moving. For a string of length 3, index 1 + 2 is the end and is
  // accepted, while 1 + 3 asserts.
  mCheckBounds(fOwner, fIndex + n);
  tStringIterator moved = *this;
  moved.fIndex += n;
  return moved;
}

// Reuses the addition with its bounds check, so stepping back past 0 asserts as well.
tStringIterator tStringIterator::operator-(int32_t n) const { return *this + (-n); }

tStringIterator& tStringIterator::operator++() {
  mCheckOwner();
  mCheckBounds(fOwner, fIndex + 1);
  ++fIndex;
  return *this;
}

tStringIterator tStringIterator::operator++(int) {
  tStringIterator old = *this;
  ++*this;
  return old;
}

tStringIterator tStringIterator::operator--(int) {
  mCheckOwner();
  mCheckBounds(fOwner, fIndex - 1);
  tStringIterator old = *this;
  --fIndex;
  return old;
}

bool tStringIterator::operator==(const tStringIterator& other) const {
  mCheckOwner();
  return fIndex == other.fIndex && fOwner == other.fOwner;
}

bool tStringIterator::operator<(const tStringIterator& other) const {
  mCheckOwner();
  // Positions in different strings are unordered: neither is less than the other, and operator==
  // also answers false for them.
  return fOwner == other.fOwner && fIndex < other.fIndex;
}

int32_t tStringIterator::mGetIndex() const {
  mCheckOwner();
  return fIndex;
}

// ---- construction and assignment --------------------------------------------------------------

tString::tString() = default;
// Goes through the assignment, so a null pointer gives an empty string.
tString::tString(const char* bytes) { *this = bytes; }
tString::tString(const char16_t* units) { mSetFromWide(units); }
tString::tString(char16_t unit) { mSetFromUnits(&unit, 1); }

tString::tString(const tStringIterator& from) {
  const tString* owner = from.mGetOwner();
  const int32_t index = from.mGetIndex();  // checks the owner
  // Takes the text from the iterator's position to the end of its owner: position 2 of "hello"
  // gives "llo", and the end position gives an empty string.
  mSetFromUnits(owner->mUnits() + index, owner->mGetLength() - index);
}

tString::tString(const tString& other) { *this = other; }

tString::tString(tString&& other) noexcept
    : fCapacity(other.fCapacity), fLength(other.fLength), fUnits(std::move(other.fUnits)) {
  // The moved-from string has lost its block, so both counts must become 0; otherwise it would
  // claim units behind a null pointer.
  other.fCapacity = 0;
  other.fLength = 0;
}

// Defaulted here and not in the header, because destroying fCaches needs the complete tCaches
// type.
tString::~tString() = default;

tString& tString::operator=(const tString& other) {
  if (this == &other) return *this;
  // Existing storage is reused when it is large enough, so assigning a short text to a long string
  // keeps the larger capacity.
  if (other.fLength > fCapacity) mEnsureCapacity(other.fLength);
  if (other.fLength > 0) std::memcpy(fUnits.get(), other.fUnits.get(), sizeof(char16_t) * other.fLength);
  fLength = other.fLength;
  return *this;
}

tString& tString::operator=(tString&& other) noexcept {
  if (this == &other) return *this;
  fCapacity = other.fCapacity;
  fLength = other.fLength;
  fUnits = std::move(other.fUnits);
  other.fCapacity = 0;
  other.fLength = 0;
  return *this;
}

tString& tString::operator=(const char* bytes) {
  // Null empties the string here, whereas mSetFromBytes treats null as no change. The wide
  // overload below makes the same distinction.
  if (bytes == nullptr) {
    fLength = 0;
    return *this;
  }
  mSetFromBytes(bytes, gCStringLength(bytes));
  return *this;
}

tString& tString::operator=(const char16_t* units) {
  if (units == nullptr) {
    fLength = 0;
    return *this;
  }
  mSetFromWide(units);
  return *this;
}

void tString::mSetFromBytes(const char* bytes, int32_t count) {
  if (bytes == nullptr || count < 0) return;
  // Dropping the old length first means that a reallocation does not copy text about to be
  // overwritten.
  fLength = 0;
  mWarnIfHuge(count);
  mEnsureCapacity(count);
  // Each byte becomes the unit of the same value, without any decoding; the unsigned cast keeps
  // 0xE9 from turning into 0xFFE9.
  for (int32_t i = 0; i < count; ++i) fUnits[i] = static_cast<uint8_t>(bytes[i]);
  fLength = count;
}

void tString::mSetFromUnits(const char16_t* units, int32_t count) {
  if (units == nullptr || count < 0) return;
  fLength = 0;
  mWarnIfHuge(count);
  mEnsureCapacity(count);
  if (count > 0) std::memcpy(fUnits.get(), units, sizeof(char16_t) * count);
  fLength = count;
}

void tString::mSetFromWide(const char16_t* units) {
  if (units == nullptr) return;
  mSetFromUnits(units, gWideStringLength(units));
}

void tString::mSetFromUTF8(const char* bytes) {
  if (bytes == nullptr) return;
  // A converter of its own per call: a sequence cut off at the end of one text must not
  // swallow the first bytes of the next one, and decoding stays safe off the main thread.
  tUnicodeConverter converter;
  for (const char* p = bytes; *p != 0; ++p) {
    char16_t out[2];
    int32_t count = 0;
    const int32_t result = gUTF8DecodeByte(converter, static_cast<uint8_t>(*p), out, &count);
    // Text decoded before the malformed byte stays in the string. A result of 0 delivers units, up
    // to two for a surrogate pair, and a positive one adds nothing for this byte.
    if (result < 0) break;
    if (result == 0) mAppendUnits(out, count);
  }
}

tString tString::mFromUTF8(std::string_view bytes) {
  // A string_view need not end in 0, which the decoder relies on to stop. The copy adds that
  // terminator; a 0 inside the view ends the text early.
  const std::string copy(bytes);
  tString result;
  result.mSetFromUTF8(copy.c_str());
  return result;
}

// ---- capacity ---------------------------------------------------------------------------------

void tString::mSetCapacityExactly(int32_t capacity) {
  // Callers pass a capacity no smaller than fLength, or the copy below would overrun the new
  // block. The extra unit is the slot that the writable operator[] may return for index fLength.
  std::unique_ptr<char16_t[]> units(new char16_t[static_cast<size_t>(capacity) + 1]());
  if (fLength > 0) std::memcpy(units.get(), fUnits.get(), sizeof(char16_t) * fLength);
  fUnits = std::move(units);
  fCapacity = capacity;
}

int32_t tString::mGrownCapacity(int32_t n) {
  const int64_t wide = n;
  // The sums are done in 64 bits so that they cannot overflow before the clamp. A need of 100
  // gives 120, and 2000 gives 2100; the spare room keeps repeated appends from reallocating each
  // time.
  const int64_t grown = n < 50 ? wide * 3 + 1 : n < 1000 ? wide + wide * 20 / 100 : wide + wide * 5 / 100;
  return static_cast<int32_t>(std::min<int64_t>(grown, INT32_MAX));
}

void tString::mEnsureCapacity(int32_t needed) {
  // The null test makes even a need of 0 allocate, which operator[] and the setters count on.
  // Taking the larger value keeps a string from shrinking.
  if (needed > fCapacity || !fUnits) mSetCapacityExactly(std::max(fCapacity, mGrownCapacity(needed)));
}

void tString::mReserve(int32_t n) {
  // Allocates exactly n units, without the growth rule, for callers that know the final length.
  // Smaller or negative requests do nothing.
  if (n > fCapacity) mSetCapacityExactly(n);
}

void tString::mTruncate(int32_t n) {
  // Only shortens: the storage, the capacity and the units beyond the new end stay as they are, so
  // code must go by fLength and not look for a 0.
  if (n >= 0 && n < fLength) fLength = n;
}

void tString::mTerminateAt(const tStringIterator& at) {
  // An index is meaningful only within its own string, so an iterator of another one is rejected
  // even if its number would fit.
  J8_ASSERT(at.mGetOwner() == this, kErrForeignIterator);
  mTruncate(at.mGetIndex());
}

void tString::mWarnIfHuge(int32_t length) const {
  // The length is a threshold for a warning, not a limit: longer text is still stored in full.
  if (length >= kMaxStringClassLength) gDebugDevices().mWriteStandardOutput("tString kMaxStringClassLength Warning!\n");
}

// ---- access and conversion --------------------------------------------------------------------

char16_t& tString::operator[](int32_t index) {
  J8_ASSERT(index >= 0 && index <= fLength, kErrBadIndex);
  // An empty string may have no storage, yet index 0 is allowed, so a block is created for the
  // returned reference to point into.
  if (!fUnits) mEnsureCapacity(0);
  return fUnits[index];
}

char16_t tString::operator[](int32_t index) const {
  J8_ASSERT(index >= 0 && index <= fLength, kErrBadIndex);
  return (index < fLength) ? fUnits[index] : char16_t(0);
}

tString::tCaches& tString::mCaches() const {
  // Created on the first conversion. Const conversions therefore write to the object, so two
  // threads must not convert the same string at once.
  if (!fCaches) fCaches = std::make_unique<tCaches>();
  return *fCaches;
}

const char* tString::mGetCString() const {
  std::vector<char>& block = mCaches().fNarrow;
  block.assign(static_cast<size_t>(fLength) + 1, 0);
  for (int32_t i = 0; i < fLength; ++i) block[i] = static_cast<char>(fUnits[i] & 0xFF);
  return block.data();
}

const char16_t* tString::mGetWideString() const {
  std::vector<char16_t>& block = mCaches().fWide;
  block.assign(static_cast<size_t>(fLength) + 1, 0);
  if (fLength > 0) std::memcpy(block.data(), fUnits.get(), sizeof(char16_t) * fLength);
  return block.data();
}

const char* tString::mGetUTF8Copy() const {
  std::vector<char16_t> units(static_cast<size_t>(fLength) + 1, 0);
  if (fLength > 0) std::memcpy(units.data(), fUnits.get(), sizeof(char16_t) * fLength);
  std::vector<char>& block = mCaches().fUtf8;
  // Three bytes per unit are enough: a single unit needs at most three, and a surrogate pair takes
  // four for its two units.
  block.assign(static_cast<size_t>(fLength) * 3 + 1, 0);
  gUTF16ToUTF8(units.data(), block.data());
  return block.data();
}

std::string tString::mToUTF8() const { return std::string(mGetUTF8Copy()); }

int32_t tString::mCopyToBuffer(char* buffer, int32_t size) const {
  if (buffer == nullptr || size < 1) return 0;
  // The size includes the terminator: with size 4, "abcdef" is cut to "abc" and the result is 3.
  const int32_t count = std::min(size - 1, fLength);
  for (int32_t i = 0; i < count; ++i) buffer[i] = static_cast<char>(fUnits[i] & 0xFF);
  buffer[count] = 0;
  return count;
}

int32_t tString::mCopyToBuffer(char16_t* buffer, int32_t size) const {
  if (buffer == nullptr || size < 1) return 0;
  const int32_t count = std::min(size - 1, fLength);
  if (count > 0) std::memcpy(buffer, fUnits.get(), sizeof(char16_t) * count);
  buffer[count] = 0;
  return count;
}

// ---- concatenation ----------------------------------------------------------------------------

void tString::mAppendUnits(const char16_t* units, int32_t count) {
  if (count <= 0) return;
  // Tested as a subtraction because the sum itself could overflow int32_t. It has to come before
  // the length is computed.
  J8_ASSERT(count <= INT32_MAX - fLength, kErrTooLong);
  const int32_t length = fLength + count;
  mWarnIfHuge(length);
  mEnsureCapacity(length);
  std::memmove(fUnits.get() + fLength, units, sizeof(char16_t) * count);
  fLength = length;
}

tString tString::operator+(const tString& other) const {
  tString result;
  J8_ASSERT(other.fLength <= INT32_MAX - fLength, kErrTooLong);
  const int32_t length = fLength + other.fLength;
  result.mWarnIfHuge(length);
  result.mEnsureCapacity(length);
  if (fLength > 0) std::memcpy(result.fUnits.get(), fUnits.get(), sizeof(char16_t) * fLength);
  if (other.fLength > 0)
    std::memcpy(result.fUnits.get() + fLength, other.fUnits.get(), sizeof(char16_t) * other.fLength);
  result.fLength = length;
  return result;
}

tString tString::operator+(const char* bytes) const { return *this + tString(bytes); }

tString& tString::operator+=(const tString& other) {
  if (&other == this) {
    // Growing replaces the block that the source pointer refers to, so appending a string to
    // itself has to read from a separate copy.
    const tString copy(other);
    mAppendUnits(copy.fUnits.get(), copy.fLength);
  } else {
    mAppendUnits(other.fUnits.get(), other.fLength);
  }
  return *this;
}

tString& tString::operator+=(const char* bytes) { return *this += tString(bytes); }

void tString::mAppendChar(char16_t unit) { mAppendUnits(&unit, 1); }

void tString::mAppendNumber(int32_t value, int32_t width) { mAppendNumber64(value, width); }

void tString::mAppendNumber64(int64_t value, int32_t width) {
  tString digits;
  gFormatNumber(digits, value, width);
  *this += digits;
}

tString tString::mFormatNumber(int64_t value, int32_t width) {
  tString digits;
  gFormatNumber(digits, value, width);
  return digits;
}

void gFormatNumber(tString& destination, int64_t value, int32_t width) {
  destination = "";
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does not
  // fit the signed type.
  uint64_t magnitude = negative ? (~static_cast<uint64_t>(value) + 1) : static_cast<uint64_t>(value);
  char digits[96];
  int32_t count = 0;
  // The clamp keeps the padding within the 96-character buffer. The width counts digits without
  // the minus sign, and 0 with width 0 gives an empty text.
  const int32_t wanted = std::clamp(width, 0, 64);
  if (magnitude == 0) {
    for (; count < wanted; ++count) digits[count] = '0';
  } else {
    while (magnitude > 0 || count < wanted) {
      // Digits come out lowest first and are reversed when appended. For 42 with width 4 the
      // buffer holds 2, 4, 0, 0 and the result is "0042".
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    }
  }
  if (negative) destination.mAppendChar(u'-');
  for (int32_t i = count - 1; i >= 0; --i) destination.mAppendChar(static_cast<char16_t>(digits[i]));
}

// ---- comparison and search --------------------------------------------------------------------

int32_t gCompareStrings(const tString& a, const tString& b) {
  const int32_t shorter = std::min(a.mGetLength(), b.mGetLength());
  for (int32_t i = 0; i < shorter; ++i) {
    const int32_t c = gCompareUnitBytes(a.mUnits()[i], b.mUnits()[i]);
    if (c != 0) return c;
  }
  // When the shared part is equal, the shorter text sorts first: "ab" comes before "abc".
  if (a.mGetLength() == b.mGetLength()) return 0;
  return a.mGetLength() < b.mGetLength() ? -1 : 1;
}

bool operator==(const tString& a, const tString& b) {
  if (a.mGetLength() != b.mGetLength()) return false;
  // Plain memory comparison is enough for equality, where order does not matter, and it agrees
  // with gCompareStrings returning 0. Empty strings are settled first because their units may be
  // null.
  return a.mGetLength() == 0 || std::memcmp(a.mUnits(), b.mUnits(), sizeof(char16_t) * a.mGetLength()) == 0;
}

bool operator<(const tString& a, const tString& b) { return gCompareStrings(a, b) < 0; }

bool operator==(const tString& a, const char* bytes) {
  if (bytes == nullptr) return a.mGetLength() == 0;
  int32_t i = 0;
  for (; i < a.mGetLength(); ++i) {
    // The test for 0 comes first so that reading stops at the end of the byte string, even if this
    // string is longer or contains a 0 unit.
    if (bytes[i] == 0 || a.mUnits()[i] != static_cast<uint8_t>(bytes[i])) return false;
  }
  return bytes[i] == 0;
}

int32_t tString::mCompareTo(const tString& other) const { return gCompareStrings(*this, other); }

int32_t tString::mCompareNoCase(const tString& other) const {
  tString a(*this), b(other);
  // Only a to z are folded. Folding up rather than down affects the order: "_" (5F) sorts after
  // "a", which is compared as 41.
  a.mToUpper();
  b.mToUpper();
  return gCompareStrings(a, b);
}

void tString::mToUpper() {
  for (int32_t i = 0; i < fLength; ++i)
    if (fUnits[i] >= u'a' && fUnits[i] <= u'z') fUnits[i] = static_cast<char16_t>(fUnits[i] - 32);
}

void tString::mToLower() {
  for (int32_t i = 0; i < fLength; ++i)
    if (fUnits[i] >= u'A' && fUnits[i] <= u'Z') fUnits[i] = static_cast<char16_t>(fUnits[i] + 32);
}

int32_t tString::mFind(const tString& pattern, int32_t start) const {
  const int32_t from = std::max(start, 0);
  const int32_t n = pattern.fLength;
  // A pattern longer than the remaining text answers -1 at once. An empty pattern matches at the
  // start position, up to and including the end.
  if (from + n > fLength) return -1;
  for (int32_t i = from; i + n <= fLength; ++i) {
    if (n == 0 || std::memcmp(fUnits.get() + i, pattern.fUnits.get(), sizeof(char16_t) * n) == 0) return i;
  }
  return -1;
}

int32_t tString::mFind(const char* pattern, int32_t start) const { return mFind(tString(pattern), start); }

int32_t tString::mFindChar(char byte) const {
  const char16_t unit = static_cast<uint8_t>(byte);
  return mFind(tString(unit), 0);
}

int32_t tString::mFindReverse(const char* pattern, int32_t start) const {
  const tString p(pattern);
  const int32_t n = p.fLength;
  // The start is the last index where a match may begin, lowered so that the pattern still fits.
  // In "abcabc", "bc" from 3 is found at 1. A pattern longer than the text makes the index
  // negative and gives -1.
  for (int32_t i = std::min(start, fLength - n); i >= 0; --i) {
    if (n == 0 || std::memcmp(fUnits.get() + i, p.fUnits.get(), sizeof(char16_t) * n) == 0) return i;
  }
  return -1;
}

int32_t tString::mFindReverse(const char* pattern) const { return mFindReverse(pattern, fLength); }

tStringIterator tString::mFindFirst(char16_t unit) const {
  for (int32_t i = 0; i < fLength; ++i)
    if (fUnits[i] == unit) return tStringIterator(*this, i);
  // A miss is reported as the end position, which can be compared with mEnd() and reads as 0 when
  // dereferenced.
  return mEnd();
}

tStringIterator tString::mFindLastOf(char16_t unit) const {
  for (int32_t i = fLength - 1; i >= 0; --i)
    if (fUnits[i] == unit) return tStringIterator(*this, i);
  return mEnd();
}

tString tString::mSplitAtFirst(char16_t unit) {
  for (int32_t i = 0; i < fLength; ++i) {
    if (fUnits[i] == unit) {
      // The part before must be taken before this string is replaced by the rest. Splitting
      // "a=b=c" at '=' returns "a" and leaves "b=c".
      tString before = mSubString(0, i);
      *this = mSubStringFrom(i + 1);
      return before;
    }
  }
  // Without the separator the whole text is returned and this string ends up empty, so a loop that
  // splits until nothing is left finishes.
  tString whole = std::move(*this);
  *this = tString();
  return whole;
}

tString tString::mSubString(int32_t start, int32_t count) const {
  tString result;
  // A negative start becomes 0 without shortening the count, and a start at or past the end gives
  // an empty string.
  const int32_t from = std::max(start, 0);
  if (from >= fLength) return result;
  // A count of -1 means the rest; other negative counts give nothing. The count is then cut to
  // what is left, so (3, 10) on "hello" gives "lo".
  int32_t n = (count == -1) ? fLength - from : std::max(count, 0);
  n = std::min(n, fLength - from);
  result.mSetFromUnits(fUnits.get() + from, n);
  return result;
}

tString tString::mSubStringFrom(int32_t start) const { return mSubString(start, -1); }

int64_t tString::mToLong() const {
  // An optional sign, then the leading digits; the first other character ends the number.
  int32_t i = 0;
  bool negative = false;
  // The sign is consumed whether it is plus or minus. "-12ab" gives -12, while text with no
  // leading digits, including one that starts with a space, gives 0.
  if (i < fLength && (fUnits[i] == u'-' || fUnits[i] == u'+')) negative = fUnits[i++] == u'-';
  uint64_t value = 0;
  // Unsigned arithmetic makes a number too long for 64 bits wrap around instead of being
  // undefined; no error is reported.
  for (; i < fLength && fUnits[i] >= u'0' && fUnits[i] <= u'9'; ++i) value = value * 10 + (fUnits[i] - u'0');
  return static_cast<int64_t>(negative ? ~value + 1 : value);
}

// ---- memory helpers ---------------------------------------------------------------------------

void gMemFill(void* destination, int32_t count, uint8_t value) {
  if (count > 0) std::memset(destination, value, static_cast<size_t>(count));
}

void gMemCopy(void* destination, const void* source, int32_t count) {
  // memmove lets the two ranges overlap. Zero and negative counts do nothing.
  if (count > 0) std::memmove(destination, source, static_cast<size_t>(count));
}

int32_t gStrLen(const char* bytes) { return gCStringLength(bytes); }

void gStrCpy(char* destination, int32_t destinationSize, const char* source) {
  if (destination == nullptr || destinationSize < 1) return;
  int32_t i = 0;
  if (source != nullptr)
    for (; i < destinationSize - 1 && source[i] != 0; ++i) destination[i] = source[i];
  // Reached for a null source too, which leaves an empty text in the destination.
  destination[i] = 0;
}

int32_t gCStringLength(const char* bytes) { return bytes == nullptr ? 0 : static_cast<int32_t>(std::strlen(bytes)); }

int32_t gWideStringLength(const char16_t* units) {
  if (units == nullptr) return 0;
  int32_t n = 0;
  while (units[n] != 0) ++n;
  return n;
}

void gSwapBytes32(uint32_t& value) { value = gByteSwap32(value); }
