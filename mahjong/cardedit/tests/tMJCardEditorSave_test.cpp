// The editor's saves: a written card is unchanged, a failed or throwing write is reported and
// leaves the card changed, and the file that was there stays as it was.
#include <gtest/gtest.h>

#include "engine/foundation/tJ8EngineErr.h"
#include "mahjong/cardedit/tMJCardEditorFile.h"
#include "mahjong/cardedit/tMJCardEditorSave.h"

namespace {

TEST(tMJCardEditorSaveTest, AFailedWriteIsShownAndTheCardStaysChanged) {
  tMJCardEditorCard card;
  card.mNewCard();
  card.mChooseSize(2);  // a change
  ASSERT_TRUE(card.fCardChanged);
  const std::vector<uint8_t> bytes = gWriteEditorCard(u"c", card.mHands());
  std::vector<uint8_t> disk = {'o', 'l', 'd'};
  // A replace in the manner of the file system's: the old file is kept unless every byte went.
  const auto replaceFailing = [&disk](const uint8_t*, size_t) { return false; };
  const auto replaceThrowing = [](const uint8_t*, size_t) -> bool { throw tDataError("disk full"); };
  const auto replaceWorking = [&disk](const uint8_t* b, size_t n) {
    disk.assign(b, b + n);
    return true;
  };
  for (const tMJCardReplace& failing :
       {tMJCardReplace(replaceFailing), tMJCardReplace(replaceThrowing), tMJCardReplace()}) {
    std::string tag;
    EXPECT_FALSE(gSaveCardFile(card, bytes, failing, tag));
    EXPECT_EQ(tag, kCardWriteFailedTag);
    EXPECT_TRUE(card.fCardChanged);
    EXPECT_FALSE(card.fHasFile);
    EXPECT_EQ(disk, (std::vector<uint8_t>{'o', 'l', 'd'}));
    tag.clear();
    EXPECT_FALSE(gSaveCardPage(bytes, failing, tag));
    EXPECT_EQ(tag, kCardWriteFailedTag);
  }
  std::string tag;
  EXPECT_TRUE(gSaveCardFile(card, bytes, replaceWorking, tag));
  EXPECT_TRUE(tag.empty());
  EXPECT_FALSE(card.fCardChanged);
  EXPECT_TRUE(card.fHasFile);
  EXPECT_EQ(disk, bytes);
}

}  // namespace
