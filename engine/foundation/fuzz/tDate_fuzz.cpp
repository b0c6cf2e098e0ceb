// Dates from outside: file dates as the system gives them and date texts. Properties: a date that
// breaks into parts is rebuilt from them to the second, with every part in its range; a date made
// from a text is either no date or the day its digit runs name, at the time of day given; date and
// time texts have their fixed widths; names outside their tables are empty.
#include <cmath>
#include <cstring>
#include <string>

#include "engine/foundation/tUnicode.h"
#include "fuzz/tFuzzSupport.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10000000u;

template <class tValue>
tValue gTake(const uint8_t*& data, size_t& size) {
  tValue value{};
  const size_t n = size < sizeof value ? size : sizeof value;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

void gCheckParts(tDate date) {
  tDateParts parts;
  if (!gDateToParts(date, parts)) {
    J8_FUZZ_CHECK(gDateToDateText(date, u'-') == tString("0000-00-00"));
    return;
  }
  J8_FUZZ_CHECK(parts.fYear >= 1601 && parts.fYear <= 30827);
  J8_FUZZ_CHECK(parts.fMonth >= 1 && parts.fMonth <= 12 && parts.fDay >= 1 && parts.fDay <= 31);
  J8_FUZZ_CHECK(parts.fDayOfWeek >= 0 && parts.fDayOfWeek <= 6);
  J8_FUZZ_CHECK(parts.fHour >= 0 && parts.fHour <= 23 && parts.fMinute >= 0 && parts.fMinute <= 59);
  J8_FUZZ_CHECK(parts.fSecond >= 0 && parts.fSecond <= 59);
  J8_FUZZ_CHECK(parts.fMilliseconds >= 0 && parts.fMilliseconds <= 999);
  const tDate rebuilt = gSystemTimeToDate(parts.fDayOfWeek, parts.fDay, parts.fMonth, parts.fYear, parts.fHour,
                                          parts.fMinute, parts.fSecond);
  J8_FUZZ_CHECK(rebuilt.fTicks == date.fTicks - date.fTicks % kTicksPerSecond);
  const int32_t yearDigits = parts.fYear >= 10000 ? 5 : 4;
  J8_FUZZ_CHECK(date.mGetDateText(u'/').mGetLength() == yearDigits + 6 &&
                date.mGetDateText(0).mGetLength() == yearDigits + 4);
  J8_FUZZ_CHECK(date.mGetTimeText(u':').mGetLength() == 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint64_t ticks = gTake<uint64_t>(data, size);
  const double seconds = gTake<double>(data, size);
  const uint8_t flags = gTake<uint8_t>(data, size);
  gCheckParts(tDate(ticks));

  tString text;
  text.mSetFromBytes(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
  const tDate parsed(text, seconds, (flags & 1) != 0);
  if (parsed.fTicks != 0) {
    gCheckParts(parsed);
    tDateParts parts;
    J8_FUZZ_CHECK(gDateToParts(parsed, parts));
    const double clamped = std::isfinite(seconds) ? std::fmin(std::fmax(seconds, 0.0), 86399.0) : 0.0;
    J8_FUZZ_CHECK(parts.fHour * 3600 + parts.fMinute * 60 + parts.fSecond == static_cast<int32_t>(clamped));
    J8_FUZZ_CHECK(tDate(text, seconds, (flags & 1) != 0) == parsed);
  }
  const tDate fromByte(text, flags);
  if (fromByte.fTicks != 0) gCheckParts(fromByte);

  const int32_t index = static_cast<int8_t>(flags);
  J8_FUZZ_CHECK(gGetWeekdayName(index, true).mIsEmpty() == (index < 0 || index > 6));
  J8_FUZZ_CHECK(gGetMonthName(index, false).mIsEmpty() == (index < 1 || index > 12));
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const auto add = [&](uint64_t ticks, double seconds, uint8_t flags, const std::string& text) {
    std::vector<uint8_t> seed(17);
    std::memcpy(seed.data(), &ticks, 8);
    std::memcpy(seed.data() + 8, &seconds, 8);
    seed[16] = flags;
    seed.insert(seed.end(), text.begin(), text.end());
    aSeeds.push_back(seed);
  };
  add(0, 0, 0, "");
  add(133500000000000000ull, 3661.5, 1, "4/3/2024");
  add(116444736000000000ull, -5, 0, "12-31-1999");
  add(0x7FFFFFFFFFFFFFFFull, 1e300, 0, "2/29/2023");
  add(2650467743999999999ull, 86400, 1, "31.12.30827");
  add(0xFFFFFFFFFFFFFFFFull, std::nan(""), 7, "1/1/1601 and 99999999999");
}
