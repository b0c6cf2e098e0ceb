// The install-location file as a damaged disk or another program may leave it. Properties: the
// reader never throws; it answers both lines or neither; what it reads has no line break, a
// non-empty volume, and comes back unchanged through the writer and the reader.
#include "game/app/tInstallLocations.h"
#include "fuzz/tFuzzSupport.h"

namespace {

bool gHasLineBreak(const tString& text) { return text.mFindChar('\r') >= 0 || text.mFindChar('\n') >= 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tString volume, folder;
  const bool read = gDecodeInstallLocations(data, size, volume, folder);
  if (!read) {
    J8_FUZZ_CHECK(volume.mIsEmpty() && folder.mIsEmpty());
    return 0;
  }
  J8_FUZZ_CHECK(!volume.mIsEmpty());
  J8_FUZZ_CHECK(!gHasLineBreak(volume) && !gHasLineBreak(folder));
  const std::vector<uint8_t> again = gEncodeInstallLocations(volume, folder);
  tString volume2, folder2;
  if (again.size() <= kInstallLocationMaxBytes) {
    J8_FUZZ_CHECK(gDecodeInstallLocations(again.data(), again.size(), volume2, folder2));
    J8_FUZZ_CHECK(volume2 == volume && folder2 == folder);
  }
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  aSeeds.push_back({});
  aSeeds.push_back(gEncodeInstallLocations(tString("/"), tString("opt\\pairlock")));
  aSeeds.push_back(gEncodeInstallLocations(tString("C:\\"), tString("Games\\Pairlock\\Data")));
  aSeeds.push_back(gEncodeInstallLocations(tString("/"), tString()));
  std::vector<uint8_t> odd = gEncodeInstallLocations(tString("/"), tString("x"));
  odd.pop_back();
  aSeeds.push_back(odd);
  aSeeds.push_back({0x5A, 0x0E});  // one unit that restores to NUL
}
