// The event views keep every word where the event table puts it (this test reads the raw words on
// purpose: it is the check of the layout), give back what they wrote, and refuse a record of
// another type.
#include "engine/foundation/tEvtViews.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct tLayoutCase {
  const char* fName;
  tEvtRecord fRecord;
  int32_t fType;
  std::vector<intptr_t> fWords;  // words 1 to 7
};

std::vector<intptr_t> gWords(const tEvtRecord& record) {
  return {record.fWord[1], record.fWord[2], record.fWord[3], record.fWord[4],
          record.fWord[5], record.fWord[6], record.fWord[7]};
}

int gObject = 0;  // an address to carry
int gOther = 0;
const intptr_t kObject = reinterpret_cast<intptr_t>(&gObject);

// Compares raw words with literals, so a view whose reader and writer are wrong in the same way
// still fails here, which a round trip would not notice.
TEST(tEvtViews, EachViewWritesItsWordsWhereTheTablePutsThem) {
  tString message("ping");
  // A null target makes word 4 of the notification 0 in the table below.
  tEventTarget* target = nullptr;
  // The sender's 0xFFFFFFF0 must stay a positive number: passed through a signed 32-bit type it
  // would become -16 and the case would fail.
  const tLayoutCase cases[] = {
      {"mouse",
       tMouseEvent{kEvtRightUp, -3, 720, kModShift | kModRightButton}.mRecord(),
       kEvtRightUp,
       {-3, 720, kModShift | kModRightButton, 0, 0, 0, 0}},
      {"key",
       tKeyEvent{int32_t(kKeyHome) | kModControl}.mRecord(),
       kEvtKey,
       {int32_t(kKeyHome) | kModControl, 0, 0, 0, 0, 0, 0}},
      {"control", tControlEvent{5, 6, 77, &gObject, 1}.mRecord(), kEvtControl, {5, 6, 77, kObject, 1, 0, 0}},
      {"sender",
       tSenderEvent{kEvtStreamLooped, 0xFFFFFFF0, &gObject}.mRecord(),
       kEvtStreamLooped,
       {0, 0, 0xFFFFFFF0, kObject, 0, 0, 0}},
      {"menu", tMenuEvent{int32_t(kCmdCloseProgram)}.mRecord(), kEvtMenu, {kCmdCloseProgram, 0, 0, 0, 0, 0, 0}},
      {"timer", tTimerEvent{0xFFFF, 12}.mRecord(), kEvtTimer, {0xFFFF, 12, 0, 0, 0, 0, 0}},
      {"dialog closed", tDialogClosedEvent{}.mRecord(), kEvtTextDialogClosed, {0, 0, 0, 0, 0, 0, 0}},
      {"notification",
       tNotificationEvent{&message, tEvtMgr::kValueNumber, 42, target, 9}.mRecord(),
       kEvtNotification,
       {reinterpret_cast<intptr_t>(&message), tEvtMgr::kValueNumber, 42, 0, 9, 0, 0}},
      {"application", tAppEvent{26, -1, 2, 3, 4}.mRecord(), kEvtApplication, {26, -1, 2, 3, 4, 0, 0}},
      {"signal", tAppSignal<22>{}.mRecord(), kEvtApplication, {22, 0, 0, 0, 0, 0, 0}},
  };
  for (const tLayoutCase& c : cases) {
    EXPECT_EQ(c.fRecord.fType, c.fType) << c.fName;
    EXPECT_EQ(gWords(c.fRecord), c.fWords) << c.fName;
  }
}

TEST(tEvtViews, ARecordReadAndWrittenAgainIsTheSameRecord) {
  const tEvtRecord mouse = tMouseEvent{kEvtMouseMove, 100, -20, kModLeftButton}.mRecord();
  // Compares record with record instead of field with field, so a word that the view drops on the
  // way in or out shows up.
  EXPECT_EQ(gWords(tMouseEvent::mFrom(mouse).mRecord()), gWords(mouse));
  const tEvtRecord control = tControlEvent{1, 2, 3, &gObject, kModControl}.mRecord();
  EXPECT_EQ(gWords(tControlEvent::mFrom(control).mRecord()), gWords(control));
  const tEvtRecord app = tAppEvent{4, 38, 0xFFFFFFFF, 2, 1}.mRecord();
  // The second argument is the number the caller expects in the first field. It is 4 in both
  // places here; the next test shows that a mismatch throws.
  EXPECT_EQ(gWords(tAppEvent::mFrom(app, 4).mRecord()), gWords(app));
  const tEvtRecord key = tKeyEvent{'a' | kModShift}.mRecord();
  // The key word carries the code and the modifier bits together. mCode strips the modifiers, so
  // 'a' with shift still reads as 'a'.
  EXPECT_EQ(tKeyEvent::mFrom(key).mCode(), 'a');
  EXPECT_TRUE(tKeyEvent::mFrom(key).mHas(kModShift));
  EXPECT_FALSE(tKeyEvent::mFrom(key).mHas(kModControl));
  EXPECT_TRUE(tControlEvent::mIsFrom(control, &gObject));
  EXPECT_FALSE(tControlEvent::mIsFrom(control, &gOther));
  // The type counts as well as the address: a mouse record is simply not from the object, and the
  // question does not throw.
  EXPECT_FALSE(tControlEvent::mIsFrom(mouse, &gObject));
}

TEST(tEvtViews, AViewOfAnotherTypeIsAProgrammerError) {
  const tEvtRecord key = tKeyEvent{13}.mRecord();
  EXPECT_THROW(tMouseEvent::mFrom(key), tAssertFailure);
  EXPECT_THROW(tMenuEvent::mFrom(key), tAssertFailure);
  EXPECT_THROW(tAppEvent::mFrom(key), tAssertFailure);
  // The event type is right in this line and the next; what is refused is the number inside, 20
  // against 21 and 22 against 3.
  EXPECT_THROW(tAppEvent::mFrom(tAppEvent{20}.mRecord(), 21), tAssertFailure);
  EXPECT_THROW(tAppSignal<3>::mFrom(tAppEvent{22}.mRecord()), tAssertFailure);
  // Writing is checked too: a view given a type outside its own family throws in mRecord, before a
  // wrong record exists to be posted.
  EXPECT_THROW((void)(tMouseEvent{kEvtKey, 0, 0, 0}.mRecord()), tAssertFailure);
  EXPECT_THROW((void)(tSenderEvent{kEvtMenu, 0, nullptr}.mRecord()), tAssertFailure);
  // The lenient reader of the object tree: any other event reads as no mouse event at all.
  EXPECT_EQ(tMouseEvent::mOrNone(key).fType, kEvtNone);
  EXPECT_FALSE(tMouseEvent::mIs(kEvtKey));
  EXPECT_TRUE(tSenderEvent::mIs(kEvtButtonNotice2));
}

}  // namespace
