// What the table shows besides its tiles' places, headless with the built data: a new set's tile
// animation on the fake clock (the step waits for it), the extra winning tile of a double win, the
// background picture files with the felt in place of a missing one, the right-click pop-ups of the
// tiles, markers and dice, and the voice callouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/tEvtViews.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"
#include "mahjong/table/tMJTableDisplay.h"
#include "mahjong/table/tests/tMJTableHarness.h"
#include "game/play/tSpriteRef.h"
#include "testsupport/tMJTableScreen.h"

namespace {

// A table of the rule set with its display on the headless stage, played until `done`.
class tShownTable {
 public:
  tShownTable(int32_t ruleSet, int32_t width = 960)
      : fScreen(width, true), fDisplay(std::make_unique<tMJTableDisplay>()) {
    fHarness = std::make_unique<tTableHarness>(ruleSet, 58, 2, nullptr, fDisplay.get());
    tMJManager& manager = *fHarness->fTable;
    fScreen.mStage().mAddChild(&manager);
    manager.mSetBounds(0, 0, width, width * 3 / 4);
    fDisplay->mAttach(manager, width);
    manager.mAddChild(fDisplay.get());
    fDisplay->mBuildTable();
  }
  ~tShownTable() {
    tMJManager& manager = *fHarness->fTable;
    manager.mRemoveChild(fDisplay.get(), false);
    fScreen.mStage().mRemoveChild(&manager, false);
    fHarness.reset();
  }
  bool mPlayUntil(const std::function<bool()>& done, int32_t frames = 20000) {
    for (int32_t i = 0; i < frames; ++i) {
      if (done()) return true;
      fScreen.mAdvance(static_cast<uint32_t>(tTableHarness::kStep / 1000));
      if (!fHarness->mFrame()) return false;
    }
    return done();
  }
  tMJManager& mTable() { return *fHarness->fTable; }
  tGame& mGame() { return fHarness->mGame(); }
  tHarnessStage& mStage() { return fHarness->fStage; }
  // The events queued so far, offered to the table (its display among its children).
  void mDeliver() {
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      fEvents.push_back(event.fType);
      if (event.fType == kEvtMenu) fMenus.push_back(tMenuEvent::mFrom(event).fCommand);
      mTable().mHandleEvent(event);
    }
  }

  tMJScreen fScreen;
  std::unique_ptr<tMJTableDisplay> fDisplay;
  std::unique_ptr<tTableHarness> fHarness;
  std::vector<int32_t> fEvents, fMenus;
};

tMJTile* gUserTile(tShownTable& table, size_t i) {
  tPlayer* user = table.mTable().mGetUserPlayer();
  return dynamic_cast<tMJTile*>(user->fHand->fConcealed.at(i)->fSprite);
}

TEST(tMJTableAnimation, ANewSetsTilePlaysItsSequenceAndTheStepWaitsForIt) {
  tShownTable table(kMJChinese);
  ASSERT_TRUE(table.mPlayUntil([&] { return table.mGame().mGetState() == tGame::kPlayerTurn; }));
  tMJManager& manager = table.mTable();
  tMJTile* tile = gUserTile(table, 0);
  const int32_t kind = tile->mGetLogicTile()->fKind;
  EXPECT_EQ(tile->fSequence.mGetAsset(), static_cast<int32_t>(gCastIdOf(gMJSequenceName(kind))));
  EXPECT_GT(tile->fSequence.mGetAsset(), 0);
  manager.mAnimateTile(tile);
  const int32_t state = table.mGame().mGetState(), requested = table.mGame().fRequestedState;
  manager.mThink();
  EXPECT_TRUE(tile->fSequence.mIsPlaying());
  EXPECT_TRUE(tile->fSequence.mIsShown());
  EXPECT_EQ(manager.fSequenceBusy, 1);
  EXPECT_EQ(manager.fAnimateTile, nullptr);
  // While it plays the step does nothing, however often it runs.
  for (int32_t i = 0; i < 5; ++i) {
    table.mStage().fNow += 100000;
    manager.mThink();
    EXPECT_EQ(table.mGame().mGetState(), state);
    EXPECT_EQ(table.mGame().fRequestedState, requested);
  }
  // Its frames fall due on the tick clock; the first is shown at once.
  table.fDisplay->mIdle();
  EXPECT_EQ(tile->fSequence.mGetFrameIndex(), 1);
  table.fScreen.mAdvance(120);
  table.fDisplay->mIdle();
  EXPECT_EQ(tile->fSequence.mGetFrameIndex(), 3);
  EXPECT_TRUE(tile->fSequence.mIsPlaying());
  table.fScreen.mAdvance(1000);
  table.fDisplay->mIdle();
  table.mDeliver();
  EXPECT_NE(std::find(table.fEvents.begin(), table.fEvents.end(), kEvtSequenceDone), table.fEvents.end());
  EXPECT_FALSE(tile->fSequence.mIsPlaying());
  EXPECT_FALSE(tile->fSequence.mIsShown());
  EXPECT_EQ(manager.fSequenceBusy, 0);

  // With "Animations" off the tile is only refreshed; a move ends a sequence that plays.
  table.mStage().fPrefs["Animations"] = 0;
  manager.mAnimateTile(tile);
  manager.mThink();
  EXPECT_FALSE(tile->fSequence.mIsPlaying());
  EXPECT_EQ(manager.fSequenceBusy, 0);
  tile->mAnimate(true);
  EXPECT_TRUE(tile->fSequence.mIsPlaying());
  tile->mMoveTo(tile->mGetX() + 5, tile->mGetY());
  EXPECT_FALSE(tile->fSequence.mIsPlaying());
}

TEST(tMJTableAnimation, AKongOrAClaimedSetHandsItsTileToTheTable) {
  tShownTable table(kMJChinese);
  int32_t animated = 0;
  ASSERT_TRUE(table.mPlayUntil([&] {
    for (const tPlayer* p : table.mGame().fPlayers)
      for (const tTileSet& set : p->fHand->fSets)
        for (const tMJLogicTile* tile : set.fTiles)
          if (auto* sprite = dynamic_cast<tMJTile*>(tile->fSprite); sprite && sprite->fSequence.mIsPlaying())
            ++animated;
    return animated > 0 || table.mGame().mGetState() == tGame::kScoring;
  }));
  EXPECT_GT(animated, 0) << "no set was made in the hand, or its tile did not animate";
}

TEST(tMJExtraWinningTile, ShowsACopyOfTheWinningTileApartAndBlinksOnTheTable) {
  tShownTable table(kMJJapanese);
  ASSERT_TRUE(table.mPlayUntil([&] { return table.mGame().mGetState() == tGame::kPlayerTurn; }));
  tMJExtraWinningTile* extra = table.fDisplay->mExtraWinningTile();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->mGetLogicTile()->fKind, 0);
  EXPECT_LT(extra->mGetX(), 0);
  // The rules' copy of the discard, as the wall makes it for a double win.
  tMJLogicTile* copy = table.mGame().fWall->mAddExtraTile(12);
  copy->fOwner = table.mGame().fPlayers[2];
  copy->fFaceUp = 1;
  table.mTable().mShowExtraWinningTile(copy);
  EXPECT_EQ(copy->fSprite, extra);
  ASSERT_NE(extra->mGetLogicTile(), copy);  // a record of its own
  EXPECT_EQ(extra->mGetLogicTile()->fKind, 12);
  EXPECT_EQ(extra->mGetLogicTile()->fOwner, copy->fOwner);
  EXPECT_NE(extra->mGetImageId(3), 0u);
  // Off the table it never blinks; on it, every quarter second.
  EXPECT_FALSE(extra->mThinkBlink(5000000));
  extra->mMoveTo(300, 200);
  extra->mShowWithParts();
  EXPECT_TRUE(extra->mThinkBlink(6000000));
  EXPECT_TRUE(extra->fHilite.mIsShown());
  EXPECT_FALSE(extra->mThinkBlink(6100000));
  EXPECT_TRUE(extra->mThinkBlink(6300000));
  EXPECT_FALSE(extra->fHilite.mIsShown());
  // The wall deletes its copy with the hand; the sprite never looks at it again.
  table.mGame().fWall->mReset();
  table.fScreen.mStage().mRunFrame();
  table.mTable().mShowExtraWinningTile(nullptr);
  EXPECT_EQ(extra->mGetLogicTile()->fKind, 0);
  EXPECT_LT(extra->mGetX(), 0);
}

TEST(tMJTableBackground, ThePictureFileOfTheArtStyleOrTheFeltWhenThereIsNone) {
  struct tCase {
    int32_t fWidth;
    const char* fStyle;
    const char* fFile;  // "" the felt
  };
  for (const tCase c : {tCase{960, "ChineseStyleMJArt", "MJCB001L.bmp"}, tCase{640, "BlackStyleMJArt", "MJBB001s.bmp"},
                        tCase{960, "AmericanStyleMJArt", "MJAB001L.bmp"}, tCase{960, "", ""}}) {
    SCOPED_TRACE(std::string(c.fStyle) + " " + std::to_string(c.fWidth));
    tShownTable table(kMJChinese, c.fWidth);
    tHarnessStage& stage = table.mStage();
    stage.fPrefs["BackgroundPref"] = 1;
    stage.fPrefs["ChineseStyleMJArt"] = 0;
    if (*c.fStyle != 0) stage.fPrefs[c.fStyle] = 1;
    EXPECT_EQ(gMJBackgroundFileName(stage, c.fWidth).mToUTF8(), c.fFile);
    table.fDisplay->mLoadBackground();
    const tMJBackground& background = table.fDisplay->mBackground();
    if (*c.fFile != 0) {
      ASSERT_TRUE(background.mHasBitmap());
      EXPECT_EQ(background.mBitmap().fWidth, c.fWidth);
      EXPECT_EQ(background.mBitmap().fHeight, c.fWidth * 3 / 4);
      EXPECT_EQ(background.mFileName().mToUTF8(), c.fFile);
      // Drawn in the table's palette: the felt's green, not the game palette's index of it.
      table.fScreen.mStage().mRunFrame();
    } else {
      EXPECT_FALSE(background.mHasBitmap());
      EXPECT_NE(background.mImageId(), 0u);  // the felt
    }
    stage.fPrefs["BackgroundPref"] = 2;
    table.fDisplay->mLoadBackground();
    EXPECT_FALSE(background.mHasBitmap());
    EXPECT_EQ(background.mImageId(), 0u);
  }
  // A missing or damaged file loads nothing and says why.
  tMJScreen screen(960, true);
  tMJBackground background;
  std::string why;
  EXPECT_FALSE(background.mLoadBitmapFile(tString("MJNoSuch.bmp"), nullptr, why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(background.mLoadBitmapFile(tString("../MJCB001L.bmp"), nullptr, why));
  EXPECT_FALSE(background.mHasBitmap());
}

TEST(tMJTablePopups, ARightPressNamesTheTileTheDiceOrTheRoundWind) {
  tShownTable table(kMJChinese);
  ASSERT_TRUE(table.mPlayUntil([&] { return table.mGame().mGetState() == tGame::kPlayerTurn; }));
  tHarnessStage& stage = table.mStage();
  tMJTile* tile = gUserTile(table, 0);
  const tRect b = tile->mGetBounds();
  stage.fPopupAnswer = 159;
  tEvtRecord press = tMouseEvent{kEvtRightDown, b.fLeft + 3, b.fTop + 3, 0}.mRecord();
  EXPECT_TRUE(table.fDisplay->mHandleEvent(press));
  ASSERT_EQ(stage.fPopups.size(), 1u);
  EXPECT_EQ(stage.fPopups[0], tile->mGetTileName(false).mToUTF8() + "|");
  EXPECT_TRUE(stage.fPopupLock);
  table.mDeliver();
  EXPECT_EQ(table.fMenus, std::vector<int32_t>{159});
  // The edge below the face answers for its tile.
  stage.fPopupLock = false;
  const tRect edge = tile->fBorder.mGetBounds();
  ASSERT_GT(edge.fBottom, b.fBottom);
  tEvtRecord onEdge = tMouseEvent{kEvtRightDown, b.fLeft + 3, b.fBottom + (edge.fBottom - b.fBottom) / 2, 0}.mRecord();
  EXPECT_TRUE(table.fDisplay->mHandleEvent(onEdge));
  ASSERT_EQ(stage.fPopups.size(), 2u);
  EXPECT_EQ(stage.fPopups[1], stage.fPopups[0]);
  stage.fPopups.pop_back();
  table.mDeliver();
  table.fMenus.clear();
  table.fMenus.push_back(159);
  // While the lock is set a right press is taken and shows nothing.
  EXPECT_TRUE(table.fDisplay->mHandleEvent(press));
  EXPECT_EQ(stage.fPopups.size(), 1u);
  stage.fPopupLock = false;
  stage.fPopupAnswer = -1;
  const tMJDie& die = table.fDisplay->mDie(0);
  tEvtRecord onDie = tMouseEvent{kEvtRightDown, die.mGetBounds().fLeft + 2, die.mGetBounds().fTop + 2, 0}.mRecord();
  EXPECT_TRUE(table.fDisplay->mHandleEvent(onDie));
  stage.fPopupLock = false;  // the stage lifts it once the pop-up is gone
  const tMJWindMarker& wind = table.fDisplay->mWindMarker();
  tEvtRecord onWind = tMouseEvent{kEvtRightDown, wind.mGetBounds().fLeft + 2, wind.mGetBounds().fTop + 2, 0}.mRecord();
  EXPECT_TRUE(table.fDisplay->mHandleEvent(onWind));
  ASSERT_EQ(stage.fPopups.size(), 3u);
  EXPECT_EQ(stage.fPopups[1],
            table.fDisplay->mText("tDice").mToUTF8() + "|" + table.fDisplay->mText("tContextDiceStatus").mToUTF8());
  EXPECT_EQ(stage.fPopups[2], table.fDisplay->mText("tWindMarker").mToUTF8() + "|" +
                                  table.fDisplay->mText(gMJRoundTag(table.mGame().fRoundWind)).mToUTF8());
  table.mDeliver();
  EXPECT_EQ(table.fMenus, std::vector<int32_t>{159});  // nothing chosen
  // Nothing under the point: not taken.
  stage.fPopupLock = false;
  tEvtRecord nowhere = tMouseEvent{kEvtRightDown, 1, 700, 0}.mRecord();
  EXPECT_FALSE(table.fDisplay->mHandleEvent(nowhere));
}

TEST(tMJTableCallouts, EachCallHasItsVoiceByStyleAndSeat) {
  // The blocks: American 42, Japanese 86, international 130, four seats a call.
  EXPECT_EQ(gMJCalloutSound(kCalloutWin, 0, 0), 42);
  EXPECT_EQ(gMJCalloutSound(kCalloutPung, 0, 3), 49);
  EXPECT_EQ(gMJCalloutSound(kCalloutChow, 1, 1), 99);
  EXPECT_EQ(gMJCalloutSound(kCalloutRiichi, 2, 0), 166);
  EXPECT_EQ(gMJCalloutSound(kCalloutQuint, 2, 3), 173);
  EXPECT_EQ(gMJCalloutSound(kCalloutUrge, 1, 2), 104);
  struct tCase {
    int32_t fRuleSet, fKind, fVoices, fSounds;
    bool fPlays;
  };
  for (const tCase c :
       {tCase{kMJChinese, tGame::kPung, 1, 1, true}, tCase{kMJChinese, tGame::kKongClaim, 1, 1, true},
        tCase{kMJChinese, tGame::kChow, 1, 1, true}, tCase{kMJChinese, tGame::kWinClaim, 1, 1, true},
        tCase{kMJChinese, tGame::kPung, 0, 1, false}, tCase{kMJChinese, tGame::kPung, 1, 0, false},
        tCase{kMJChinese, tGame::kPass, 1, 1, false}, tCase{kMJJapanese, tGame::kWinClaim, 1, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.fRuleSet) + " kind " + std::to_string(c.fKind));
    tTableHarness harness(c.fRuleSet, 58);
    ASSERT_TRUE(harness.mRunUntil([&] { return harness.mGame().mGetState() == tGame::kPlayerTurn; }, 2000));
    tGame& game = harness.mGame();
    harness.fStage.fPrefs["Voices"] = c.fVoices;
    harness.fStage.fPrefs["Sounds"] = c.fSounds;
    harness.fStage.fSounds.clear();
    tMJManager& table = *harness.fTable;
    table.fVoiceBusy = 0;
    table.mPlayCallout(c.fKind, 1);
    tPlayer* player = game.fSeatOrder[1];
    int32_t callout = c.fKind == tGame::kPung        ? kCalloutPung
                      : c.fKind == tGame::kKongClaim ? kCalloutKong
                      : c.fKind == tGame::kChow      ? kCalloutChow
                                                     : kCalloutWin;
    if (c.fRuleSet == kMJJapanese) callout = kCalloutTsumo;  // on its own turn, not in the claim round
    const int32_t sound = gMJCalloutSound(callout, game.mGetVoiceStyle(), player->mGetTurnIndex());
    const bool played =
        std::find(harness.fStage.fSounds.begin(), harness.fStage.fSounds.end(), sound) != harness.fStage.fSounds.end();
    EXPECT_EQ(played, c.fPlays);
    EXPECT_EQ(table.fVoiceBusy != 0, c.fVoices != 0 && c.fSounds != 0);
  }
  // The first move of a Western hand: the sweep after the call, and the table holds two seconds.
  tTableHarness western(kMJWestern, 58);
  ASSERT_TRUE(western.mRunUntil([&] { return western.mGame().mGetState() == tGame::kPlayerTurn; }, 2000));
  western.mGame().fMoveNumber = 1;
  western.fStage.fSounds.clear();
  western.fTable->mPlayCallout(tGame::kPung, 0);
  ASSERT_EQ(western.fStage.fSounds.size(), 2u);
  EXPECT_EQ(western.fStage.fSounds[1], 347);
  EXPECT_EQ(western.fTable->fHoldUntil, western.fStage.fNow + tMJManager::kCalloutHold);
  EXPECT_TRUE(western.fTable->mIsHolding());
}

}  // namespace
