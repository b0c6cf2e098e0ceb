// Damaged blobs of a cast file: the manager refuses them instead of handing them to drawing.
#include <gtest/gtest.h>

#include "engine/castformat/tCastRecords.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tObjBase.h"
#include "testsupport/tSoundFixtures.h"

namespace {

using namespace sound_test;

using tCastDamageTest = tSoundTest;

TEST_F(tCastDamageTest, SpritesWhoseImageRunsPastTheirBlobAreRefused) {
  tTestCast cast;
  const uint32_t good = cast.mAddSprite("good", 4, 4);
  struct tCase {
    const char* fName;
    std::vector<uint8_t> fBlob;
  };
  const tCase cases[] = {
      {"raw pixels short", gImageBlob(100, 100, kImageRaw, {1, 2, 3, 4})},
      {"row offset far past the codes", gImageBlob(2, 1, kImageRLE, {0xFF, 0xFF, 0xFF, 0x0F, 0x42, 7})},
      {"run longer than the codes", gImageBlob(40, 1, kImageRLE, {0, 0, 0, 0, 40, 1})},
      {"size word past the blob",
       [] {
         std::vector<uint8_t> blob = gImageBlob(4, 4, kImageRaw, std::vector<uint8_t>(16, 5));
         blob[16] = 0xFF;
         blob[17] = 0xFF;
         return blob;
       }()},
  };
  std::vector<uint32_t> ids;
  for (const tCase& test : cases) ids.push_back(cast.mAddBlob(1, test.fName, test.fBlob));
  mLoadCast(cast);
  tCastMgr& manager = gGetCastMgr();
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(mErrorOf([&] { manager.mGetSprite(ids[i]); }), "tJ8Error_J8CAST_ReadSprite") << cases[i].fName;
    EXPECT_EQ(manager.mGetCastItem(ids[i])->fRefCount, 0) << cases[i].fName;
    EXPECT_EQ(manager.mGetSpriteData(ids[i]), nullptr) << cases[i].fName;
  }
  const uint8_t* image = manager.mGetSprite(good);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(gCheckImage(image, manager.mGetCastItem(good)->fSize, nullptr));
  manager.mReleaseSprite(good);
}

}  // namespace

namespace {

// A script record written and read back leaves the stream where the next record starts, whether
// its bytecode declares connectors, declares none or is empty: cast records carry no length.
TEST(tCastRecordsTest, ScriptRecordsReadBackInStep) {
  const auto bytecode = [](std::initializer_list<uint8_t> bytes) {
    tString text;
    for (uint8_t byte : bytes) text.mAppendChar(char16_t(byte));
    return text;
  };
  tScriptData declares;
  declares.fBytecode = bytecode({0, 9, 0, 1, 0x55});
  declares.fConnectors[tString("press")] = 3;
  tScriptData before;  // too old to declare any
  before.fBytecode = bytecode({0, 5, 0, 1, 0x55});
  tScriptData none;
  none.fBytecode = bytecode({0, 9, 0, 0});
  tScriptData empty;
  for (const tScriptData* record : {&declares, &before, &none, &empty}) {
    tCastMemStream stream;
    record->mWrite(stream);
    stream.mWriteU32(0x12345678);
    stream.mSeek(0);
    tScriptData read;
    read.mRead(stream);
    EXPECT_EQ(stream.mReadU32(), 0x12345678u);
    EXPECT_EQ(read.fBytecode, record->fBytecode);
  }
}

}  // namespace

namespace {

// A sound whose blob lies past the end of its cast file is an engine error, like any other
// damaged sound, not a stray stream text that no caller catches.
TEST_F(tCastDamageTest, SoundBlobPastTheFileEndIsAnEngineError) {
  tCastMemStream file;
  file.mWriteBytes("MDM!", 4);
  file.mWriteU16(0);
  file.mWriteU16(0);
  file.mWriteU16(8);
  file.mWriteU32(14);
  file.mWriteU32(0);
  file.mWriteU32(1);
  std::unique_ptr<tAsset> sound = gCreateAsset(kAssetSound, 1);
  sound->fName = tString("far");
  auto* item = dynamic_cast<tCastItem*>(sound.get());
  item->fOffset = 100000;
  item->fSize = 200;
  sound->mWrite(file);
  sound->mWriteTrailingName(file);
  const std::vector<uint8_t> bytes = file.mBytes();
  gGetCastMgr().mSetFileOpener(
      [bytes](const std::string&) -> std::unique_ptr<tCastStream> { return std::make_unique<tCastMemStream>(bytes); });
  ASSERT_TRUE(gGetCastMgr().mLoadCast("far.j8"));
  std::string name;
  uint32_t offset = 0, size = 0, rate = 0, format = 0;
  EXPECT_EQ(mErrorOf([&] { gGetCastMgr().mGetSoundInfo(1, name, offset, size, rate, format); }),
            "tJ8Error_J8CAST_ReadSound");
}

}  // namespace

namespace {

// A cast file cut short, or whose directory lies past its end, fails to load with the cast's own
// error (not a stray stream text no caller catches) and keeps nothing.
TEST_F(tCastDamageTest, ShortCastFilesFailWithTheCastError) {
  tTestCast cast;
  cast.mAddSprite("one", 2, 2);
  cast.mAddSprite("two", 3, 1);
  const std::vector<uint8_t> whole = cast.mBytes();
  std::vector<std::vector<uint8_t>> damaged;
  for (size_t cut : {size_t{13}, whole.size() - 1, whole.size() - 12})
    damaged.emplace_back(whole.begin(), whole.begin() + long(cut));
  std::vector<uint8_t> farDirectory = whole;
  farDirectory[10] = 0xFF;
  farDirectory[11] = 0xFF;
  damaged.push_back(farDirectory);
  for (size_t i = 0; i < damaged.size(); ++i) {
    const std::vector<uint8_t> bytes = damaged[i];
    gGetCastMgr().mSetFileOpener([bytes](const std::string&) -> std::unique_ptr<tCastStream> {
      return std::make_unique<tCastMemStream>(bytes);
    });
    EXPECT_EQ(mErrorOf([&] { gGetCastMgr().mLoadCast("cut.j8"); }), "tJ8Error_J8CAST_ReadCast") << i;
    EXPECT_EQ(gGetCastMgr().mGetAssetCount(), 0u) << i;
  }
}

// A sequence that names one sprite more often than a reference count can hold is refused, and
// the sprite's count is back at 0: a wrapped count would free the sprite under its holders.
TEST_F(tCastDamageTest, ASpriteTakenMoreOftenThanItsCountHoldsIsRefused) {
  tTestCast cast;
  const uint32_t sprite = cast.mAddSprite("dot", 1, 1);
  std::vector<std::vector<tSeqRecord>> frames(258,
                                              std::vector<tSeqRecord>(255, tSeqRecord{0, 1, uint16_t(sprite), 0, 0}));
  const uint32_t sequence = cast.mAddSequence("many", gMakeSequence(1, -1, -1, 10, 0, frames));
  mLoadCast(cast);
  tCastMgr& manager = gGetCastMgr();
  EXPECT_EQ(mErrorOf([&] { manager.mGetSequence(sequence); }), "tJ8Error_J8CAST_ReadSequence");
  EXPECT_EQ(manager.mGetCastItem(sprite)->fRefCount, 0);
  EXPECT_EQ(manager.mGetCastItem(sequence)->fRefCount, 0);
  EXPECT_EQ(manager.mGetSpriteData(sprite), nullptr);
}

}  // namespace
