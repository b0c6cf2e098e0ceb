// The names block through a network object's own encoder and decoder: a state record carries it
// and reads it back; a check leaves the running object alone; a damaged block refuses the record.
#include <gtest/gtest.h>

#include "engine/foundation/tJ8EngineErr.h"
#include "mahjong/engine/tMJNamesBlock.h"
#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

// A network object's names in its own form: a seat and a name, the name's length first.
class tNamesObject {
 public:
  size_t mEncodeNames(std::vector<uint8_t>& out) const {
    out.push_back(static_cast<uint8_t>(fSeat));
    out.push_back(static_cast<uint8_t>(fName.size()));
    out.insert(out.end(), fName.begin(), fName.end());
    return 2 + fName.size();
  }
  bool mDecodeNames(const uint8_t* bytes, size_t size, size_t& cursor) {
    if (size < 2 || bytes[0] > 4 || size < 2u + bytes[1]) return false;
    fSeat = bytes[0];
    fName.assign(bytes + 2, bytes + 2 + bytes[1]);
    cursor = 2u + bytes[1];
    return true;
  }
  int32_t fSeat = 0;
  std::string fName;
};

class tNamesHooks : public tFakeMJServices {
 public:
  void mWriteNames(std::vector<uint8_t>& out) override { gMJWriteNamesBlock(fNet, out); }
  bool mReadNames(tVarReader& in, bool commit) override { return gMJReadNamesBlock(fNet, in, commit); }
  tNamesObject fNet;
};

TEST(tMJNamesBlock, TheRecordCarriesTheNetworkObjectsNames) {
  tNamesHooks host;
  host.fNet = {2, "Ada"};
  std::unique_ptr<tGame> game = gNewGame(kMJChinese);
  gInstallFakes(*game, host);
  std::vector<uint8_t> record;
  game->mWriteState(record);

  tNamesHooks guest;
  std::unique_ptr<tGame> fresh = gNewGame(kMJChinese);
  gInstallFakes(*fresh, guest);
  size_t pos = 0;
  fresh->mReadState(record.data(), record.size(), pos);
  EXPECT_EQ(pos, record.size());
  EXPECT_EQ(guest.fNet.fSeat, 2);
  EXPECT_EQ(guest.fNet.fName, "Ada");
  std::vector<uint8_t> again;
  fresh->mWriteState(again);
  EXPECT_EQ(again, record);

  // A bad seat in the block: the record is refused and the running object keeps its names.
  std::vector<uint8_t> damaged = record;
  damaged[0] = 9;
  tNamesHooks running;
  running.fNet = {1, "Bo"};
  std::unique_ptr<tGame> other = gNewGame(kMJChinese);
  gInstallFakes(*other, running);
  pos = 0;
  EXPECT_THROW(other->mReadState(damaged.data(), damaged.size(), pos), tDataError);
  EXPECT_EQ(running.fNet.fSeat, 1);
  EXPECT_EQ(running.fNet.fName, "Bo");
}

TEST(tMJNamesBlock, ACheckDecodesIntoAScratchObjectAndAdvancesTheReader) {
  std::vector<uint8_t> bytes;
  tNamesObject written{3, "Cy"};
  gMJWriteNamesBlock(written, bytes);
  bytes.push_back(7);
  tNamesObject net{1, "Bo"};
  tVarReader check(bytes.data(), bytes.size());
  ASSERT_TRUE(gMJReadNamesBlock(net, check, false));
  EXPECT_EQ(check.mRemaining(), 1u);
  EXPECT_EQ(net.fName, "Bo");
  tVarReader commit(bytes.data(), bytes.size());
  ASSERT_TRUE(gMJReadNamesBlock(net, commit, true));
  EXPECT_EQ(net.fName, "Cy");
  // Cut short: the reader fails.
  tVarReader cut(bytes.data(), 3);
  EXPECT_FALSE(gMJReadNamesBlock(net, cut, false));
  EXPECT_FALSE(cut.mOk());
}

}  // namespace
