/*
 * Converts text between UTF-8 and UTF-16, and dates between calendar fields and tick counts. The
 * byte-wise decoder keeps its progress in the caller's tUnicodeConverter, while the system-name
 * functions work on whole strings and carry stray bytes through as lone low surrogates. Calendar
 * fields become ticks through gSystemTimeToDate, which validates them and goes by way of a day
 * number; gDateToParts runs the same steps backwards and feeds the text functions.
 */
#include "engine/foundation/tUnicode.h"

#include <cmath>

#include "platform/tSystemClock.h"

namespace {

// The three tables of the reference UTF-8 conversion code.
const uint8_t kTrailingBytesForUTF8[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
const uint8_t kFirstByteMark[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
// Indexed by sequence length less one, whereas kFirstByteMark and kMinimumForLength are indexed by
// the length itself.
const uint32_t kOffsetsFromUTF8[6] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};
// The smallest value each sequence length may carry; anything below is an overlong form.
const uint32_t kMinimumForLength[7] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};

constexpr char16_t kReplacement = 0xFFFD;
constexpr uint64_t kTicksPerSecond = 10000000u;
constexpr uint64_t kTicksFrom1601To1970 = 116444736000000000u;

bool gIsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t gDaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so the leap day falls at the end and month lengths follow one
  // formula. January and February belong to the year before.
  y -= m <= 2;
  // Subtracting 399 first makes the division round down for negative years, which keeps yoe within
  // 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 becomes year 1969, so era is 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
  // 135080 - 719468 gives day 0.
  return era * 146097 + doe - 719468;
}

void gCivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections remove leap days before dividing by 365. The last one matters on the era's
  // final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Here mp is 0 for March and 11 for February. A doy of 306 gives mp 10 and day 1, that is 1
  // January, and the year then goes up by one.
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}

// The month must be 1 to 12, because it indexes the table unchecked.
int32_t gDaysInMonth(int32_t year, int32_t month) {
  static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

const char* const kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kShortWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

void tUnicodeConverter::mClear() {
  fGathered = 0;
  fExpected = 0;
  for (uint8_t& b : fBytes) b = 0;
}

int32_t gUTF8DecodeByte(tUnicodeConverter& state, uint8_t byte, char16_t out[2], int32_t* outCount) {
  if (outCount != nullptr) *outCount = 0;
  if (gIsContinuation(byte)) {
    // A continuation byte without a lead is refused and leaves the state empty, so decoding can go
    // on with the next byte.
    if (state.fGathered == 0) return -1;
    if (state.fGathered < 6) state.fBytes[state.fGathered++] = byte;
  } else {
    // A new lead byte drops whatever was gathered.
    state.mClear();
    state.fBytes[0] = byte;
    state.fGathered = 1;
    state.fExpected = 1 + kTrailingBytesForUTF8[byte];
  }
  if (state.fGathered < state.fExpected) return state.fExpected - state.fGathered;

  const int32_t length = state.fExpected;
  uint32_t value = 0;
  // Marker bits are summed along with the payload and removed by one subtraction: C3 A9 gives
  // (0xC3 << 6) + 0xA9 = 0x3169, less 0x3080 = 0xE9. Long sequences may wrap around 32 bits, which
  // the unsigned subtraction undoes.
  for (int32_t i = 0; i < length - 1; ++i) value = (value + state.fBytes[i]) << 6;
  value += state.fBytes[length - 1];
  value -= kOffsetsFromUTF8[length - 1];
  // The state is cleared whether or not the value proves valid, so a replaced character does not
  // disturb the next one.
  state.mClear();

  const bool overlong = value < kMinimumForLength[length];
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  int32_t count = 1;
  if (overlong || surrogate || value >= 0x110000) {
    out[0] = kReplacement;
  } else if (value < 0x10000) {
    out[0] = static_cast<char16_t>(value);
  } else {
    // U+1F600 leaves 0xF600 after the subtraction: the upper ten bits give D83D and the lower ten
    // DE00.
    out[0] = static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
    count = 2;
  }
  if (outCount != nullptr) *outCount = count;
  return 0;
}

int32_t gUTF16ToUTF8(const char16_t* units, char* out) {
  if (units == nullptr || out == nullptr) return 0;
  int32_t written = 0;
  for (const char16_t* p = units; *p != 0; ++p) {
    uint32_t value = *p;
    // Reading p[1] stays in bounds: *p is not the terminator, so p[1] is at worst the terminator
    // itself.
    if (value >= 0xD800 && value <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      value = ((value - 0xD800) << 10) + (p[1] - 0xDC00) + 0x10000;
      ++p;
    } else if (value >= 0xD800 && value <= 0xDFFF) {
      value = kReplacement;
    }
    const int32_t count = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
    // Bytes are filled from the last to the first, six bits at a time. U+20AC yields AC, then 82,
    // and the remaining 2 joins the mark 0xE0 as E2.
    for (int32_t i = count - 1; i > 0; --i) {
      out[written + i] = static_cast<char>(0x80 | (value & 0x3F));
      value >>= 6;
    }
    out[written] = static_cast<char>(kFirstByteMark[count] | value);
    written += count;
  }
  // No NUL is written; the caller's zero-filled buffer provides it.
  return written;
}

// ---- system names -----------------------------------------------------------------------------

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the well-formed UTF-8 sequence at the start of the bytes, or 0.
size_t gWellFormedLength(std::string_view bytes) {
  const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  // The bytes must not be empty, since the lead is read before any size test.
  const uint8_t lead = at(0);
  if (lead < 0x80) return 1;
  size_t length;
  uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  // C0 and C1 are left out because they could only start overlong forms of values below 0x80.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A lower second byte would encode a value below 0x800, which belongs in two bytes; the F0
    // case likewise keeps out values below 0x10000.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no encoded surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // The size test comes first, so a sequence cut off at the end is refused before its missing
  // bytes are read.
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (!gIsContinuation(at(i))) return 0;
  return length;
}

// Expects a value below 0x110000, which fits the four-byte buffer. Surrogates are not checked
// here; the caller replaces lone ones first.
void gAppendUTF8(std::string& out, uint32_t value) {
  char bytes[4];
  const int32_t count = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
  for (int32_t i = count - 1; i > 0; --i) {
    bytes[i] = static_cast<char>(0x80 | (value & 0x3F));
    value >>= 6;
  }
  bytes[0] = static_cast<char>(kFirstByteMark[count] | value);
  out.append(bytes, count);
}

}  // namespace

tString gTextFromSystemBytes(std::string_view bytes) {
  std::u16string units;
  // The unit count never exceeds the byte count: an escaped byte gives one unit, and only
  // four-byte sequences give two.
  units.reserve(bytes.size());
  while (!bytes.empty()) {
    const size_t length = gWellFormedLength(bytes);
    if (length == 0) {
      units.push_back(static_cast<char16_t>(kEscapeBase + static_cast<uint8_t>(bytes[0])));
      // Only one byte is consumed, so a valid character right after a broken sequence is still
      // found: E2 82 41 becomes DCE2, DC82, 0041.
      bytes.remove_prefix(1);
      continue;
    }
    uint32_t value = static_cast<uint8_t>(bytes[0]);
    if (length > 1) {
      // The mask strips the length marker from the lead, leaving 0x1F, 0x0F or 0x07 for two, three
      // or four bytes.
      value &= 0x7F >> length;
      for (size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<uint8_t>(bytes[i]) & 0x3F);
    }
    if (value >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(value));
    }
    bytes.remove_prefix(length);
  }
  tString text;
  text.mSetFromUnits(units.data(), static_cast<int32_t>(units.size()));
  return text;
}

std::string gSystemBytesFromText(const tString& text) {
  std::string out;
  const int32_t n = text.mGetLength();
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const char16_t unit = text[i];
    // Pairs are tested before escapes, because the low half of a real pair can also lie in U+DC80
    // to U+DCFF and must not go out as a raw byte.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      gAppendUTF8(out, ((uint32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00) + 0x10000);
      ++i;
    } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      out.push_back(static_cast<char>(unit - kEscapeBase));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      gAppendUTF8(out, kReplacement);
    } else {
      gAppendUTF8(out, unit);
    }
  }
  return out;
}

// ---- dates ------------------------------------------------------------------------------------

tDate gSystemTimeToDate(int32_t /*dayOfWeek*/, int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute,
                        int32_t second) {
  // The month test has to precede gDaysInMonth, which indexes by it. Any field out of range gives
  // the empty date with 0 ticks; the day of the week is ignored.
  if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 || day > gDaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return tDate();
  const int64_t days = gDaysFromCivil(year, month, day);
  const int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
  // Seconds are negative before 1970, so the sum is done in signed arithmetic; the year limit of
  // 1601 keeps the result from going below zero.
  return tDate(static_cast<uint64_t>(seconds * int64_t(kTicksPerSecond) + int64_t(kTicksFrom1601To1970)));
}

bool gDateToParts(tDate date, tDateParts& parts) {
  // The parts are reset first, so a refused date leaves them all zero.
  parts = tDateParts();
  if (date.fTicks >= 0x8000000000000000ull) return false;
  const int64_t sinceEpoch = int64_t(date.fTicks) - int64_t(kTicksFrom1601To1970);
  int64_t seconds = sinceEpoch / int64_t(kTicksPerSecond);
  int64_t rest = sinceEpoch % int64_t(kTicksPerSecond);
  // Division truncates towards zero, so times before 1970 need a borrow here and again for the
  // days. One tick before 1970 becomes 1969-12-31 23:59:59.999.
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  int64_t days = seconds / 86400;
  int64_t secondOfDay = seconds % 86400;
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --days;
  }
  gCivilFromDays(days, parts.fYear, parts.fMonth, parts.fDay);
  if (parts.fYear > 30827) {
    parts = tDateParts();
    return false;
  }
  // The 11 is Thursday's 4 plus 7, which keeps the sum positive for days before 1970: day -1 gives
  // 10 % 7 = 3, Wednesday.
  parts.fDayOfWeek = static_cast<int32_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  parts.fHour = static_cast<int32_t>(secondOfDay / 3600);
  parts.fMinute = static_cast<int32_t>(secondOfDay % 3600 / 60);
  parts.fSecond = static_cast<int32_t>(secondOfDay % 60);
  parts.fMilliseconds = static_cast<int32_t>(rest / 10000);
  return true;
}

tDate gGetSystemDate() {
  const int64_t us = gSystemClock().mWallMicroseconds();
  // A microsecond is ten ticks.
  return tDate(static_cast<uint64_t>(us * 10 + int64_t(kTicksFrom1601To1970)));
}

tDate gGetNow() { return gGetSystemDate(); }

tDate::tDate(int32_t dayOfWeek, int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute, int32_t second)
    : fTicks(gSystemTimeToDate(dayOfWeek, day, month, year, hour, minute, second).fTicks) {}

tDate::tDate(const tString& text, double secondsOfDay, bool dayFirst) {
  int64_t runs[3] = {0, 0, 0};
  int32_t found = 0;
  bool inRun = false;
  for (int32_t i = 0; i < text.mGetLength() && found <= 3; ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      if (!inRun) {
        // A fourth run of digits ends the scan, so a time written after the date is ignored.
        if (found == 3) break;
        inRun = true;
        ++found;
      }
      runs[found - 1] = runs[found - 1] * 10 + (c - u'0');
      if (runs[found - 1] > 100000) runs[found - 1] = 100000;  // keeps silly input in range
    } else {
      inRun = false;
    }
  }
  // Runs that were not found are still 0, which gSystemTimeToDate refuses, so incomplete text
  // gives the empty date. The year is taken as written: "03" means year 3 and is refused too.
  const int64_t month = dayFirst ? runs[1] : runs[0];
  const int64_t day = dayFirst ? runs[0] : runs[1];
  // NaN and infinity count as midnight, and other values are held within the day. The fraction is
  // dropped: 45000.7 becomes 12:30:00.
  const double clamped = std::isfinite(secondsOfDay) ? std::fmin(std::fmax(secondsOfDay, 0.0), 86399.0) : 0.0;
  const int64_t s = static_cast<int64_t>(clamped);
  fTicks = gSystemTimeToDate(0, static_cast<int32_t>(day), static_cast<int32_t>(month), static_cast<int32_t>(runs[2]),
                             static_cast<int32_t>(s / 3600), static_cast<int32_t>(s % 3600 / 60),
                             static_cast<int32_t>(s % 60))
               .fTicks;
}

// Reads the month first; a byte reaches no further than 255 seconds, or 00:04:15.
tDate::tDate(const tString& text, uint8_t secondsOfDay) : tDate(text, double(secondsOfDay), false) {}

namespace {

tString gJoinFields(const int32_t (&fields)[3], const int32_t (&widths)[3], char16_t separator) {
  tString text;
  for (int32_t i = 0; i < 3; ++i) {
    // A separator of 0 puts nothing between the fields.
    if (i > 0 && separator != 0) text.mAppendChar(separator);
    text.mAppendNumber(fields[i], widths[i]);
  }
  return text;
}

}  // namespace

tString gDateToDateText(tDate date, char16_t separator) {
  tDateParts parts;
  // The result is not tested: a refused date has all parts zero, so its text is made of zeros.
  gDateToParts(date, parts);
  return gJoinFields({parts.fYear, parts.fMonth, parts.fDay}, {4, 2, 2}, separator);
}

tString gDateToTimeText(tDate date, char16_t separator) {
  tDateParts parts;
  gDateToParts(date, parts);
  return gJoinFields({parts.fHour, parts.fMinute, parts.fSecond}, {2, 2, 2}, separator);
}

tString tDate::mGetDateText(char16_t separator) const { return gDateToDateText(*this, separator); }
tString tDate::mGetTimeText(char16_t separator) const { return gDateToTimeText(*this, separator); }

tString gGetWeekdayName(int32_t index, bool abbreviated) {
  // The index matches fDayOfWeek; one outside the range gives empty text.
  if (index < 0 || index > 6) return tString();
  return tString(abbreviated ? kShortWeekdays[index] : kWeekdays[index]);
}

tString gGetMonthName(int32_t index, bool abbreviated) {
  if (index < 1 || index > 12) return tString();
  return tString(abbreviated ? kShortMonths[index - 1] : kMonths[index - 1]);
}
