// A wall-of-fame file as another program or a damaged disk may leave it, read into every page.
// Properties: reading never throws; every page keeps ten rows; a result placed lands in a row
// whose score reads back as the result, or enters nowhere and changes nothing; every shown time
// has its three two-digit fields; what a store writes reads back as the rows hold it after.
#include <cstring>
#include <string>

#include "engine/foundation/tPrefsStore.h"
#include "fuzz/tFuzzSupport.h"
#include "game/modes/tWallOfFame.h"

namespace {

// A result from the input's last bytes, so that the fuzzer steers it too.
double gResult(const uint8_t* data, size_t size) {
  int32_t value = 0;
  if (size >= sizeof value) std::memcpy(&value, data + size - sizeof value, sizeof value);
  return double(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tPrefsStore store;
  J8_FUZZ_CHECK(store.mDecode(data, size) >= 0);
  const double result = gResult(data, size);
  for (uint32_t page = 0; page < kWallOfFamePages; ++page) {
    tWallOfFameTable table(page);
    table.mReadFrom(store);
    const auto before = table.fRawScores;
    const int32_t row = table.mPlaceNewScore(result);
    J8_FUZZ_CHECK(row >= -1 && row < kWallOfFameRows);
    if (row < 0) {
      J8_FUZZ_CHECK(table.fRawScores == before);
    } else {
      J8_FUZZ_CHECK(gPrefsParseLong(table.fRawScores[size_t(row)]) == int32_t(result));
      J8_FUZZ_CHECK(table.fNames[size_t(row)].mIsEmpty());
    }
    table.mFormatScores();
    if (gWallOfFamePage(page)->fShownAsTime)
      for (const tString& shown : table.fShownScores) J8_FUZZ_CHECK(shown.mGetLength() >= 11);

    tPrefsStore written;
    table.mStoreTo(written);
    const std::vector<uint8_t> bytes = written.mEncode();
    tPrefsStore again;
    J8_FUZZ_CHECK(again.mDecode(bytes.data(), bytes.size()) == 0);
    tWallOfFameTable reread(page);
    reread.mReadFrom(again);
    for (int32_t n = 0; n < kWallOfFameRows; ++n) {
      J8_FUZZ_CHECK(reread.fRawScores[size_t(n)] == table.fRawScores[size_t(n)]);
      J8_FUZZ_CHECK(reread.fNames[size_t(n)] == table.fNames[size_t(n)]);
    }
  }
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const std::string arcade = std::string("ArcN00\xFE\0A\0n\0n\0\r\n", 16) + "ArcS00=900\r\nArcS01=x\r\n";
  aSeeds.emplace_back(arcade.begin(), arcade.end());
  const std::string timed = "PkTS00=3725\r\nPkTS01=-5\r\nPkTS02=99999999999\r\nMJAS09=12\r\n";
  aSeeds.emplace_back(timed.begin(), timed.end());
  aSeeds.emplace_back();
}
