// tString: the one string type of the engine and the game.
//
// Holds UTF-16 code units (char16_t) with an explicit capacity that grows by the engine's rule
// (n*2+1 below 50 characters, a fifth below 1000, a twentieth above). Byte, UTF-16 and UTF-8
// copies are handed out on demand; each kind keeps its own cached block, valid until the next
// conversion of the same kind or until the string changes hands. Ordering compares the units by
// their stored bytes, low byte first, which is the key order of the engine's maps.
//
// Bad indices and iterators are broken rules: J8_ASSERT, with the rule's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class tString;

// A checked position in a tString: valid positions are 0 to the owner's length inclusive.
class tStringIterator {
 public:
  tStringIterator() = default;
  tStringIterator(const tString& owner, int32_t index);

  const char16_t& operator*() const;
  tStringIterator operator+(int32_t n) const;
  tStringIterator operator-(int32_t n) const;
  tStringIterator& operator++();
  tStringIterator operator++(int);
  tStringIterator operator--(int);
  bool operator==(const tStringIterator& other) const;
  bool operator!=(const tStringIterator& other) const { return !(*this == other); }
  bool operator<(const tStringIterator& other) const;

  int32_t mGetIndex() const;
  const tString* mGetOwner() const { return fOwner; }

 private:
  void mCheckOwner() const;
  static void mCheckBounds(const tString* owner, int32_t index);

  int32_t fIndex = 0;
  const tString* fOwner = nullptr;
};

class tString {
 public:
  static constexpr int32_t kMaxStringClassLength = 64000;

  tString();
  tString(const char* bytes);      // NOLINT(google-explicit-constructor): literals convert freely
  tString(const char16_t* units);  // NOLINT(google-explicit-constructor)
  explicit tString(char16_t unit);
  explicit tString(const tStringIterator& from);
  tString(const tString& other);
  tString(tString&& other) noexcept;
  virtual ~tString();

  tString& operator=(const tString& other);
  tString& operator=(tString&& other) noexcept;
  tString& operator=(const char* bytes);
  tString& operator=(const char16_t* units);

  // Assignment from counted data. A null pointer changes nothing.
  void mSetFromBytes(const char* bytes, int32_t count);
  void mSetFromUnits(const char16_t* units, int32_t count);
  void mSetFromWide(const char16_t* units);
  // Appends the characters of NUL-terminated UTF-8; a malformed sequence stops the decoding.
  void mSetFromUTF8(const char* bytes);
  static tString mFromUTF8(std::string_view bytes);

  void mReserve(int32_t n);
  void mTruncate(int32_t n);
  void mTerminateAt(const tStringIterator& at);

  int32_t mGetLength() const { return fLength; }
  int32_t mGetWideLength() const { return fLength; }
  int32_t mGetCharCount() const { return fLength; }
  int32_t mGetCapacity() const { return fCapacity; }
  int64_t mCapacityBytes() const { return int64_t{fCapacity} * 2; }
  bool mIsEmpty() const { return fLength == 0; }
  const char16_t* mUnits() const { return fUnits.get(); }  // no terminator; null without storage

  char16_t& operator[](int32_t index);
  char16_t operator[](int32_t index) const;

  // Conversions. Each returns a NUL-terminated block owned by this string.
  const char* mGetCString() const;         // low byte of each unit
  const char16_t* mGetWideString() const;  // the units with a 0 unit
  const char* mGetUTF8Copy() const;        // UTF-8
  std::string mToUTF8() const;             // UTF-8 as an owned value

  int32_t mCopyToBuffer(char* buffer, int32_t size) const;
  int32_t mCopyToBuffer(char16_t* buffer, int32_t size) const;

  tString operator+(const tString& other) const;
  tString operator+(const char* bytes) const;
  tString& operator+=(const tString& other);
  tString& operator+=(const char* bytes);
  void mAppendChar(char16_t unit);
  void mAppendNumber(int32_t value, int32_t width);
  void mAppendNumber64(int64_t value, int32_t width);
  static tString mFormatNumber(int64_t value, int32_t width);
  // The decimal text of a number, as "%d" writes it: 0 is "0".
  static tString mDecimal(int64_t value) { return mFormatNumber(value, 1); }
  // The capacity the growth rule gives a string that needs n units; never past INT32_MAX.
  static int32_t mGrownCapacity(int32_t n);

  int32_t mCompareTo(const tString& other) const;
  int32_t mCompareNoCase(const tString& other) const;
  void mToUpper();
  void mToLower();

  int32_t mFind(const tString& pattern, int32_t start = 0) const;
  int32_t mFind(const char* pattern, int32_t start = 0) const;
  int32_t mFindChar(char byte) const;
  int32_t mFindReverse(const char* pattern, int32_t start) const;
  int32_t mFindReverse(const char* pattern) const;
  tStringIterator mFindFirst(char16_t unit) const;
  tStringIterator mFindLastOf(char16_t unit) const;
  tString mSplitAtFirst(char16_t unit);
  tString mSubString(int32_t start, int32_t count) const;
  tString mSubStringFrom(int32_t start) const;
  int64_t mToLong() const;

  tStringIterator mBegin() const { return tStringIterator(*this, 0); }
  tStringIterator mEnd() const { return tStringIterator(*this, fLength); }

 private:
  struct tCaches;

  void mEnsureCapacity(int32_t needed);  // growth rule
  void mSetCapacityExactly(int32_t capacity);
  void mAppendUnits(const char16_t* units, int32_t count);
  void mWarnIfHuge(int32_t length) const;
  tCaches& mCaches() const;

  mutable std::unique_ptr<tCaches> fCaches;
  int32_t fCapacity = 0;
  int32_t fLength = 0;
  std::unique_ptr<char16_t[]> fUnits;  // fCapacity + 1 units, so the slot after the text exists
};

bool operator==(const tString& a, const tString& b);
inline bool operator!=(const tString& a, const tString& b) { return !(a == b); }
bool operator<(const tString& a, const tString& b);
bool operator==(const tString& a, const char* bytes);
inline bool operator!=(const tString& a, const char* bytes) { return !(a == bytes); }

int32_t gCompareStrings(const tString& a, const tString& b);

// Zero-padded decimal formatting: -5 with width 2 gives "-05"; 0 with width 3 gives "000".
void gFormatNumber(tString& destination, int64_t value, int32_t width);

// Memory and byte-order helpers used by the loaders.
void gMemFill(void* destination, int32_t count, uint8_t value);
void gMemCopy(void* destination, const void* source, int32_t count);
int32_t gStrLen(const char* bytes);
// Bounded copy of a NUL-terminated byte string: cuts to fit and always terminates.
void gStrCpy(char* destination, int32_t destinationSize, const char* source);
int32_t gCStringLength(const char* bytes);
int32_t gWideStringLength(const char16_t* units);
void gSwapBytes32(uint32_t& value);
