// The dialog with every control, over the generated data tree: each control is made by its own
// class from the data, the sequence button carries the gem's three sprites in their places, a
// chosen list entry becomes the selection, the arrows scroll the board, and OK closes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/tDragBar.h"
#include "engine/ui/tDropList.h"
#include "engine/ui/tNavigatorBox.h"
#include "engine/ui/tToolkitEvents.h"
#include "engine/ui/tScrollBox.h"
#include "engine/ui/tSeqButton.h"
#include "engine/ui/tSeqScene.h"
#include "engine/ui/tSlider.h"
#include "engine/ui/tSpinner.h"
#include "engine/ui/tTableBox.h"
#include "game/app/tControlsTestDialog.h"
#include "testsupport/tDataDialogFixture.h"

namespace {

using tControlsDialogTest = tDataDialogTest;

template <class T>
bool gIs(tObjBase* object) {
  return dynamic_cast<T*>(object) != nullptr;
}

TEST_F(tControlsDialogTest, EveryControlIsMadeBoundAndAnswers) {
  auto* handler = new tControlsTestDialog;
  ASSERT_NE(fLayer->mOpen(handler, false), nullptr);
  const std::vector<std::pair<const char*, std::function<bool(tObjBase*)>>> kinds = {
      {"cVolume", gIs<tSlider>},      {"cSpeed", gIs<tDragBar>},
      {"cProgress", gIs<tGauge>},     {"cPlayers", gIs<tNumericalSpinner>},
      {"cLayout", gIs<tSpinnerList>}, {"cTileSet", gIs<tDropList>},
      {"cBox", gIs<tScrollBox>},      {"cNav", gIs<tNavigatorBox>},
      {"cTimes", gIs<tTableBox>},     {"sPlaySeq", gIs<tSeqScene>},
  };
  for (const auto& [name, is] : kinds) {
    tObjBase* control = fLayer->mFindChildByName(tString(name));
    ASSERT_NE(control, nullptr) << name;
    EXPECT_TRUE(is(control)) << name;
    EXPECT_FALSE(control->mIsDisabled()) << name << " is bound";
  }
  EXPECT_EQ(fLayer->mFindChildByName(tString("cTimes"))->mGetChildCount(), 9);
  auto* scene = dynamic_cast<tSeqScene*>(fLayer->mFindChildByName(tString("sPlaySeq")));
  auto* button = dynamic_cast<tSeqButton*>(scene->mGetCell(0)->fObject);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->mGetSpriteId(0), gFindAssetIdByName("sPlay"));
  EXPECT_EQ(button->mGetSpriteId(1), gFindAssetIdByName("sPlayDown"));
  EXPECT_EQ(button->mGetSpriteId(2), gFindAssetIdByName("sPlayHover"));

  // A chosen entry of a list the dialog owns becomes its selection; others are not its own.
  for (const auto& [list, index, selected] : std::vector<std::tuple<uint32_t, int32_t, uint32_t>>{
           {tControlsTestDialog::kTileSetList, 4, 4}, {tControlsTestDialog::kTileSetList, 99, 4}, {77, 2, 4}}) {
    gPostEvent(tListChosenEvent{index, list}.mRecord());
    fStage.mDispatchEvents();
    EXPECT_EQ(handler->fTileSet.mGet().fSelection, selected) << list << " " << index;
  }

  auto* box = dynamic_cast<tScrollBox*>(fLayer->mFindChildByName(tString("cBox")));
  auto* bar = dynamic_cast<tSlider*>(fLayer->mFindChildByName(tString("cBoxV")));
  ASSERT_NE(bar, nullptr);
  const auto [downX, downY] = mCentreOf("bScrollDown");
  mClick(downX, downY);
  EXPECT_EQ(box->mGetVertical().mGet(), tControlsTestDialog::kScrollStep);
  EXPECT_EQ(bar->mGetValue(), tControlsTestDialog::kScrollStep) << "the scroll bar follows";
  const auto [upX, upY] = mCentreOf("bScrollUp");
  mClick(upX, upY);
  mClick(upX, upY);
  EXPECT_EQ(box->mGetVertical().mGet(), 0) << "never scrolled above the top";
  const auto [rightX, rightY] = mCentreOf("bScrollRight");
  mClick(rightX, rightY);
  EXPECT_EQ(box->mGetHorizontal().mGet(), tControlsTestDialog::kScrollStep);

  const auto [okX, okY] = mCentreOf("bControlsOk");
  mClick(okX, okY);
  EXPECT_FALSE(fLayer->mIsOpen());
}

}  // namespace
