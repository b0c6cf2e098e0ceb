// UTF-8 from outside (file names, texts of other programs) and UTF-16 from files. Properties:
// system bytes survive the round trip into text and back unchanged; the incremental decoder
// answers only -1, 0 or the bytes still wanted, and at most two units; a text decoded from UTF-8
// encodes and decodes to itself; whatever UTF-16 is encoded comes out as well-formed UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "engine/foundation/tUnicode.h"
#include "fuzz/tFuzzSupport.h"
#include "engine/core/tByteOrder.h"

namespace {

// True when the system-name decoder needed no reserved unit: the bytes are well-formed UTF-8.
bool gWellFormed(const std::string& bytes) {
  const tString text = gTextFromSystemBytes(bytes);
  for (int32_t i = 0; i < text.mGetLength(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xDC80 && unit <= 0xDCFF && (i == 0 || text[i - 1] < 0xD800 || text[i - 1] > 0xDBFF)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  J8_FUZZ_CHECK(gSystemBytesFromText(gTextFromSystemBytes(bytes)) == bytes);

  tUnicodeConverter converter;
  for (const uint8_t byte : bytes) {
    char16_t out[2] = {0xAAAA, 0xAAAA};
    int32_t count = -5;
    const int32_t result = gUTF8DecodeByte(converter, byte, out, &count);
    J8_FUZZ_CHECK(result >= -1 && result <= 5);
    J8_FUZZ_CHECK(result == 0 ? (count == 1 || count == 2) : count == 0);
  }

  const std::string cut = bytes.substr(0, bytes.find('\0'));
  const tString decoded = tString::mFromUTF8(cut);
  const std::string encoded = decoded.mToUTF8();
  J8_FUZZ_CHECK(gWellFormed(encoded));
  J8_FUZZ_CHECK(tString::mFromUTF8(encoded) == decoded);
  if (gWellFormed(cut)) J8_FUZZ_CHECK(encoded == cut);

  std::vector<char16_t> units;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const char16_t unit = char16_t(gReadLE16(data + i));
    if (unit != 0) units.push_back(unit);
  }
  units.push_back(0);
  std::string out(units.size() * 3 + 1, '\0');
  const int32_t written = gUTF16ToUTF8(units.data(), out.data());
  J8_FUZZ_CHECK(written >= 0 && static_cast<size_t>(written) < out.size() && out[written] == '\0');
  out.resize(static_cast<size_t>(written));
  J8_FUZZ_CHECK(gWellFormed(out));
  // On UTF-16 without lone surrogates the system-name encoder is plain UTF-8 too.
  bool lone = false;
  for (size_t i = 0; i + 1 < units.size(); ++i) {
    const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF, low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
    if (high && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      ++i;
    } else if (high || low) {
      lone = true;
    }
  }
  if (!lone) J8_FUZZ_CHECK(gSystemBytesFromText(tString(units.data())) == out);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const auto add = [&](std::string_view text) { aSeeds.emplace_back(text.begin(), text.end()); };
  add("");
  add("plain ascii");
  add("caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x80\x84");
  add("home\xE9/x\xFF\xFE\x80\xBF");
  add("\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\xED\xBF\xBF\xF4\x90\x80\x80\xF8\x88\x80\x80\x80\xFC\x84\x80\x80\x80\x80");
  add("\xE4\xB8/\xF0\x9F\x80\xC3");
  add(std::string_view("\x3D\xD8\x04\xDC\x00\xD8\x41\x00\x41\xDC", 10));  // UTF-16: a pair, lone surrogates
}
