// Board blobs as a peer's arrangement packet or a damaged tile save may carry them.
// Properties: decoding never throws; a refused blob leaves the board byte-identical; a decoded
// board re-encodes, and that blob decodes and re-encodes the same, each build pair's two places
// swapped as the format has it.
#include "fuzz/tFuzzSupport.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tPairlockBase.h"

namespace {

std::vector<uint8_t> gEncode(tPairlockBase& board) {
  std::vector<uint8_t> blob(board.mEncodedSize() + board.mUndoPairsSize(), 0);
  blob.resize(board.mEncodeBoard(blob.data(), blob.size()));
  return blob;
}

// The default layout with one tile per place, its face the place's number.
void gStartBoard(tPairlockBase& board) {
  gBuildDefaultLayout(board.mGetLayout());
  board.mGetLayout().mRenumberPositions();
  board.mGetLayout().mLinkNeighbours();
  board.mCreateTiles();
  for (int32_t k = 0; k < 8; ++k)
    board.mPushBuildPair({board.mGetLayout().mPositionAt(2 * k), board.mGetLayout().mPositionAt(2 * k + 1)});
}

// The blob with the build pairs' two place numbers exchanged.
std::vector<uint8_t> gSwapPairs(std::vector<uint8_t> blob) {
  const size_t n = blob[5];
  const size_t pairsAt = 5 + 1 + 3 * n;
  const size_t m = blob[pairsAt];
  for (size_t j = 0; j < m; ++j) std::swap(blob[pairsAt + 1 + 2 * j], blob[pairsAt + 2 + 2 * j]);
  return blob;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tPairlockBase board;
  gStartBoard(board);
  const std::vector<uint8_t> before = gEncode(board);
  if (!board.mDecodeBoard(data, size)) {
    J8_FUZZ_CHECK(gEncode(board) == before);
    return 0;
  }
  const std::vector<uint8_t> first = gEncode(board);
  tPairlockBase again;
  J8_FUZZ_CHECK(again.mDecodeBoard(first.data(), first.size()));
  J8_FUZZ_CHECK(gEncode(again) == gSwapPairs(first));
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tPairlockBase board;
  gStartBoard(board);
  aSeeds.push_back(gEncode(board));
  board.mGetLayout().mPositionAt(3)->fRemoved = 1;
  board.mGetLayout().mPositionAt(4)->fRemoved = 1;
  aSeeds.push_back(gEncode(board));
  aSeeds.push_back({});
  aSeeds.push_back({0, 0, 0, 0, 0});
  // Five places, all on one row: n, the records, no pairs, the faces, no boxes, the rest.
  std::vector<uint8_t> small = {0, 0, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 4, 0, 0, 6,
                                0, 0, 8, 0, 0, 1, 0, 1, 5, 0, 1, 2, 3, 4, 0};
  small.insert(small.end(), 5 + 21, 0);
  small.push_back(4);
  small.push_back(1);
  small.push_back(0);
  small.push_back(1);
  aSeeds.push_back(small);
}
