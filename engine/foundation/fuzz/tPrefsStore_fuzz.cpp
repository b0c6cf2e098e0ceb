// Preference files as another program (or a damaged disk) may leave them. Properties: decoding
// never throws; what decodes survives encode and decode unchanged, with nothing dropped, and can
// be set again as it stands; a damaged record costs only itself, so records after it survive.
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tPrefsStore.h"
#include "fuzz/tFuzzSupport.h"

namespace {

bool gSameItems(const tPrefsItems& a, const tPrefsItems& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (!(i->first == j->first) || !(i->second.fValue == j->second.fValue) ||
        i->second.fIsUnicode != j->second.fIsUnicode)
      return false;
  return true;
}

// The bytes of a literal, embedded NULs included.
template <size_t N>
std::vector<uint8_t> gBytes(const char (&text)[N]) {
  return std::vector<uint8_t>(text, text + N - 1);
}

bool gSetsAgain(const tPrefsItems& items) {
  tPrefsStore store;
  try {
    for (const auto& [key, item] : items)
      item.fIsUnicode ? store.mSetUnicodeString(key, item.fValue) : store.mSetString(key, item.fValue);
  } catch (const tDataError&) {
    return false;
  }
  return gSameItems(store.mItems(), items);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tPrefsStore first;
  const int32_t dropped = first.mDecode(data, size);
  J8_FUZZ_CHECK(dropped >= 0);
  const std::vector<uint8_t> encoded = first.mEncode();
  tPrefsStore second;
  J8_FUZZ_CHECK(second.mDecode(encoded.data(), encoded.size()) == 0);
  J8_FUZZ_CHECK(gSameItems(first.mItems(), second.mItems()));
  J8_FUZZ_CHECK(second.mEncode() == encoded);
  J8_FUZZ_CHECK(gSetsAgain(first.mItems()));

  // '=' CR LF ends whatever record the input left open; the records after it must come through.
  std::vector<uint8_t> followed(data, data + size);
  const std::vector<uint8_t> after = gBytes("=\r\nzz=1\r\nww\xFE\x00\x41\x00\r\n");
  followed.insert(followed.end(), after.begin(), after.end());
  tPrefsStore third;
  J8_FUZZ_CHECK(third.mDecode(followed.data(), followed.size()) >= 0);
  const auto zz = third.mItems().find(tString("zz"));
  const auto ww = third.mItems().find(tString("ww"));
  J8_FUZZ_CHECK(zz != third.mItems().end() && zz->second.fValue == tString("1") && zz->second.fIsUnicode == 0);
  J8_FUZZ_CHECK(ww != third.mItems().end() && ww->second.fValue == tString("A") && ww->second.fIsUnicode == 1);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  aSeeds.push_back({});
  aSeeds.push_back(gBytes("a=1\r\nb=2\r\n"));
  aSeeds.push_back(gBytes("Name\xFE\x00\x41\x00\x42\x00\r\n"));
  aSeeds.push_back(gBytes("n\xFE\x00\xE9\x4E\x2D\x00\r\nx=1=2\r\nabc\r\nk=v\r\n\r\n"));
  aSeeds.push_back(gBytes("Sound=1\r\nMusic=0\r\nPlayer0=Ann\r\nScore3=-12\r\nunfinished=7"));
  // Damaged: a stray 0xFE in a narrow value, a wide record with an odd byte count, a stray 0xFE
  // in a key, a record that switches to wide units and back.
  aSeeds.push_back(gBytes("a=1\xFE\x32\r\nb=2\r\nc=3\r\n"));
  aSeeds.push_back(gBytes("w\xFE\x00\x41\x42\r\nb=2\r\nv\xFE\x00\x43\x00\r\n"));
  aSeeds.push_back(
      gBytes("ab\xFE"
             "cd=1\r\nb=2\r\n"));
  aSeeds.push_back(gBytes("k\xFE\x01\x02\x00=x\r\nm\xFE\x01\x0D\x0A\x05\x00\r\n"));
}
