// The game's application events keep their words where the posters and the stage's handler read
// them (this test reads the raw words on purpose: it is the check of the layout), and a view of
// another kind is a programmer error.
#include "game/net/tGameEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct tLayoutCase {
  const char* fName;
  tEvtRecord fRecord;
  std::vector<intptr_t> fWords;  // words 1 to 7
};

std::vector<intptr_t> gWords(const tEvtRecord& record) {
  return {record.fWord[1], record.fWord[2], record.fWord[3], record.fWord[4],
          record.fWord[5], record.fWord[6], record.fWord[7]};
}

TEST(tGameEvents, EachKindKeepsItsWordsAndReadsBackWhatWasWritten) {
  const tLayoutCase cases[] = {
      {"packet", tPacketEvent{38, 0xFFFFFFFE, 3, true}.mRecord(), {4, 38, 0xFFFFFFFE, 3, 1, 0, 0}},
      {"popup", tPopupEvent{-5, 700}.mRecord(), {0, -5, 700, 0, 0, 0, 0}},
      {"scene", tSceneChangeEvent{kGameEventRVSceneChange, 1, 12, 1}.mRecord(), {17, 1, 12, 1, 0, 0, 0}},
      {"click result", tClickResultEvent{16}.mRecord(), {2, 16, 0, 0, 0, 0, 0}},
      {"net start", tNetStartEvent{3}.mRecord(), {5, 3, 0, 0, 0, 0, 0}},
      {"tile start", tTileStartEvent{kGameEventStartRequest, 0, 1, 1}.mRecord(), {9, 0, 1, 1, 0, 0, 0}},
      {"seat lost", tSeatLostEvent{kGameEventPlayerDropped, 4}.mRecord(), {14, 4, 0, 0, 0, 0, 0}},
  };
  for (const tLayoutCase& c : cases) {
    EXPECT_EQ(c.fRecord.fType, kEvtApplication) << c.fName;
    EXPECT_EQ(gWords(c.fRecord), c.fWords) << c.fName;
  }
  const tPacketEvent packet = tPacketEvent::mFrom(cases[0].fRecord);
  EXPECT_EQ(packet.fPacketType, 38);
  EXPECT_EQ(packet.fPacketId, 0xFFFFFFFEu);
  EXPECT_EQ(packet.fSender, 3);
  EXPECT_TRUE(packet.fFromSelf);
  EXPECT_EQ(tSceneChangeEvent::mFrom(cases[2].fRecord).fKind, kGameEventRVSceneChange);
  EXPECT_EQ(tTileStartEvent::mFrom(cases[5].fRecord).fWindstorm, 1);
  EXPECT_EQ(tSeatLostEvent::mFrom(cases[6].fRecord).fSeat, 4);
}

TEST(tGameEvents, AViewOfAnotherKindIsAProgrammerError) {
  const tEvtRecord title = tAppEvent{kGameEventTitle}.mRecord();
  EXPECT_FALSE(tPacketEvent::mIs(title));
  EXPECT_THROW(tPacketEvent::mFrom(title), tAssertFailure);
  EXPECT_THROW(tSceneChangeEvent::mFrom(title), tAssertFailure);
  EXPECT_THROW(tTileStartEvent::mFrom(title), tAssertFailure);
  EXPECT_THROW(tSeatLostEvent::mFrom(tMenuEvent{13}.mRecord()), tAssertFailure);
  // Another kind with the same values is not the view's.
  EXPECT_FALSE(tClickResultEvent::mIs(tNetStartEvent{2}.mRecord()));
}

}  // namespace
