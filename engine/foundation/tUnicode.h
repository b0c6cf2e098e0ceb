// UTF-8 conversion and dates.
//
// The incremental UTF-8 decoder takes one byte at a time and keeps its state in a
// tUnicodeConverter; the encoder converts a whole NUL-terminated UTF-16 text. Malformed input
// never throws: the decoder answers -1 for a byte that cannot start or continue a sequence, and
// overlong forms, encoded surrogates and values past U+10FFFF decode to U+FFFD. The encoder
// writes U+FFFD for an unpaired surrogate, so it never produces an encoded surrogate.
//
// tDate is a 64-bit count of 100-nanosecond ticks since 1 January 1601 UTC; 0 means no date.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/foundation/tString.h"

class tUnicodeConverter {
 public:
  tUnicodeConverter() { mClear(); }
  virtual ~tUnicodeConverter() { mClear(); }
  void mClear();
  bool mIsPending() const { return fGathered > 0; }

  int32_t fGathered = 0;   // bytes of the current sequence gathered so far
  uint8_t fBytes[6] = {};  // lead byte first
  int32_t fExpected = 0;   // total length of the current sequence
};

// 0: a character is complete (one unit in out[0], or a surrogate pair in out[0..1]);
// k > 0: k more bytes are needed; -1: the byte cannot start or continue a sequence.
// *outCount, when given, receives the number of units written.
int32_t gUTF8DecodeByte(tUnicodeConverter& state, uint8_t byte, char16_t out[2], int32_t* outCount = nullptr);

// Writes the UTF-8 form of `units` into `out`, which must be zero-filled and hold at least
// 3 bytes per unit plus one. Returns the number of bytes written (without the NUL).
int32_t gUTF16ToUTF8(const char16_t* units, char* out);

// Names and paths as the system hands them over: bytes, mostly UTF-8. Each byte that is not part
// of a well-formed sequence becomes the unit U+DC00 + byte (U+DC80 to U+DCFF: lone surrogates,
// which no well-formed text decodes to) and turns back into that byte, so a byte path survives
// the round trip into text and back unchanged. Other lone surrogates go out as U+FFFD.
tString gTextFromSystemBytes(std::string_view bytes);
std::string gSystemBytesFromText(const tString& text);

struct tDate {
  uint64_t fTicks = 0;

  tDate() = default;
  explicit tDate(uint64_t ticks) : fTicks(ticks) {}
  tDate(int32_t dayOfWeek, int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute, int32_t second);
  // Runs of digits give month, day and year (day first when `dayFirst`); `secondsOfDay` the time.
  tDate(const tString& text, double secondsOfDay, bool dayFirst);
  tDate(const tString& text, uint8_t secondsOfDay);

  tString mGetDateText(char16_t separator) const;
  tString mGetTimeText(char16_t separator) const;
  bool operator==(const tDate& other) const = default;
};

// Broken-down UTC time of a date; false when the date is outside the calendar's range.
struct tDateParts {
  int32_t fYear = 0, fMonth = 0, fDay = 0, fDayOfWeek = 0, fHour = 0, fMinute = 0, fSecond = 0, fMilliseconds = 0;
};
bool gDateToParts(tDate date, tDateParts& parts);

tDate gGetNow();
tDate gGetSystemDate();
tDate gSystemTimeToDate(int32_t dayOfWeek, int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute,
                        int32_t second);
tString gDateToDateText(tDate date, char16_t separator);
tString gDateToTimeText(tDate date, char16_t separator);
tString gGetWeekdayName(int32_t index, bool abbreviated);  // 0 is Sunday
tString gGetMonthName(int32_t index, bool abbreviated);    // 1 is January
