// Format strings and their values: templates come from string tables, which are outside input.
// Properties: adding a value and formatting throw nothing but tFormatError (no string-list
// service runs, as in the program); formatting is repeatable; a template without '%' comes back
// unchanged, and a run of "%%" pairs gives its percents.
#include <cstring>
#include <string>

#include "engine/foundation/tFormatStr.h"
#include "fuzz/tFuzzSupport.h"

namespace {

// Hands out the fuzz input piece by piece. Running out is not an error: reads then give zeros or
// empty text, so an input of any length makes a complete run, and fAt never passes fSize.
class tInput {
 public:
  tInput(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
  uint8_t mByte() { return fAt < fSize ? fData[fAt++] : 0; }
  // Up to the next NUL (or the end), at most `limit` bytes.
  std::string mText(size_t limit) {
    std::string text;
    while (fAt < fSize && fData[fAt] != 0 && text.size() < limit) text.push_back(static_cast<char>(fData[fAt++]));
    // The NUL is consumed but not returned. If the limit stopped the text earlier, the remaining
    // characters stay and are read as the next field.
    if (fAt < fSize && fData[fAt] == 0) ++fAt;
    return text;
  }
  template <class tValue>
  tValue mValue() {
    // Zeroed first, because a short tail fills just the leading bytes: with two bytes left, an
    // int32_t keeps zeros in its other two.
    tValue value{};
    const size_t n = fSize - fAt < sizeof value ? fSize - fAt : sizeof value;
    std::memcpy(&value, fData + fAt, n);
    fAt += n;
    return value;
  }
  // Leaves fAt where it is, so this has to be the last read.
  std::string mRest() { return std::string(reinterpret_cast<const char*>(fData) + fAt, fSize - fAt); }

 private:
  const uint8_t* fData;
  size_t fSize;
  size_t fAt = 0;
};

// True when the call returns normally or throws tFormatError; any other exception gives false and
// so fails the check around it.
template <class tCall>
bool gOnlyFormatFailures(tCall call) {
  try {
    call();
  } catch (const tFormatError&) {
  } catch (...) {
    return false;
  }
  return true;
}

tString gBytes(const std::string& text) {
  tString result;
  result.mSetFromBytes(text.data(), static_cast<int32_t>(text.size()));
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tInput input(data, size);
  tFormatStr formatter;
  // At most seven values; a count byte of 10 gives 2.
  const int32_t values = input.mByte() % 8;
  for (int32_t i = 0; i < values; ++i) {
    const uint8_t kind = input.mByte() % 3;
    const std::string spec = input.mText(tTagInfo::kMaxSpec);
    if (kind == 0) {
      const std::string text = input.mText(100);
      J8_FUZZ_CHECK(gOnlyFormatFailures([&] { formatter.mAddText(spec.c_str(), gBytes(text)); }));
    } else if (kind == 1) {
      const int32_t value = input.mValue<int32_t>();
      J8_FUZZ_CHECK(gOnlyFormatFailures([&] { formatter.mAddInt(spec.c_str(), value); }));
    } else {
      const double value = input.mValue<double>();
      J8_FUZZ_CHECK(gOnlyFormatFailures([&] { formatter.mAddDouble(spec.c_str(), value); }));
    }
  }
  const std::string rest = input.mRest();
  const tString format = gBytes(rest);
  // Tells a format that threw from one that gave an empty text, since `first` is empty in both
  // cases.
  bool formatted = false;
  tString first;
  J8_FUZZ_CHECK(gOnlyFormatFailures([&] {
    first = formatter.mFormat(format);
    formatted = true;
  }));
  // Runs outside the wrapper, so a format that succeeded once must neither throw nor change the
  // second time.
  if (formatted) J8_FUZZ_CHECK(formatter.mFormat(format) == first);
  if (rest.find('%') == std::string::npos) J8_FUZZ_CHECK(formatted && first == format);
  J8_FUZZ_CHECK(gOnlyFormatFailures([&] { formatter.mFormatFromList(rest.c_str(), values); }));

  // Literal percents only.
  std::string doubled, expected;
  // Up to 15 repeats, chosen by length: 18 bytes of template give "x%%x%%", which must come out as
  // "x%x%". The values added above are still held and must not affect it.
  for (size_t i = 0; i < rest.size() % 16; ++i) {
    doubled += "x%%";
    expected += "x%";
  }
  J8_FUZZ_CHECK(formatter.mFormat(gBytes(doubled)) == gBytes(expected));
  return 0;
}

// Seeds mirror the order in which the fuzz entry point reads, so a change to either side must be
// made in both.
void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  // A seed: the values (kind, spec, value) and then the template.
  struct tSeed {
    std::string fBytes;
    tSeed& mText(const std::string& spec, const std::string& text) {
      fBytes += '\0' + spec + '\0' + text + '\0';
      return *this;
    }
    tSeed& mInt(const std::string& spec, int32_t value) {
      // Copied in the machine's own byte order, as mValue reads it back, with no NUL after it
      // because its size is fixed.
      fBytes += '\1' + spec + '\0' + std::string(reinterpret_cast<const char*>(&value), sizeof value);
      return *this;
    }
    tSeed& mDouble(const std::string& spec, double value) {
      fBytes += '\2' + spec + '\0' + std::string(reinterpret_cast<const char*>(&value), sizeof value);
      return *this;
    }
  };
  const auto add = [&](int32_t count, const tSeed& values, const std::string& format) {
    // The count must match the values appended and stay below 8, or the reader would take template
    // bytes for values or the reverse.
    const std::string bytes = char(count) + values.fBytes + format;
    aSeeds.emplace_back(bytes.begin(), bytes.end());
  };
  add(0, tSeed(), "");
  add(0, tSeed(), "no tags here");
  add(3, tSeed().mText("player1", "Ann").mInt("#:score:6", 42).mDouble("#:wide:8:2", 1.5),
      "Hello %player1%, [%#:score:6%] %wide% 50%% done");
  add(1, tSeed().mInt("wind", 2), "%Winds:wind% %$:wind% %#:wind%");
  add(2, tSeed().mText("$Winds:name", "East").mDouble("#:neg:0:3", -2.25), "%Winds:name%a%b %neg%");
  // An empty spec: the bytes are 1, 0, 0, 'x', 0 and then the template.
  add(1, tSeed().mText("", "x"), "%$:name:12:L%%");
}
