// The controls' application events keep their words where the dialogs read them (raw words on
// purpose: this is the check of the layout).
#include "engine/ui/tToolkitEvents.h"

#include <gtest/gtest.h>

namespace {

TEST(tToolkitEvents, ChoicesAndValuesKeepTheirWords) {
  const tEvtRecord chosen = tListChosenEvent{7, 0xFFFFFF00u}.mRecord();
  EXPECT_EQ(chosen.fType, kEvtApplication);
  EXPECT_EQ(chosen.fWord[1], 20);
  EXPECT_EQ(chosen.fWord[2], 7);
  EXPECT_EQ(chosen.fWord[3], intptr_t(0xFFFFFF00u));
  EXPECT_EQ(tListChosenEvent::mFrom(chosen).fListId, 0xFFFFFF00u);
  const tEvtRecord value = tSpinnerValueEvent{-4, 77}.mRecord();
  EXPECT_EQ(value.fWord[1], 21);
  EXPECT_EQ(value.fWord[2], -4);
  EXPECT_EQ(value.fWord[3], 77);
  EXPECT_EQ(tSpinnerValueEvent::mFrom(value).fValueId, 77);
  EXPECT_EQ(tToggleNoticeEvent{}.mRecord().fWord[1], 3);
  EXPECT_EQ(tDragBarSetEvent{}.mRecord().fWord[1], 22);
  EXPECT_THROW(tListChosenEvent::mFrom(value), tAssertFailure);
}

}  // namespace
