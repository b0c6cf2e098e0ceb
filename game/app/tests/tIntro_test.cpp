// The intro and the title over the built data tree: the engine's parts with a headless blitter,
// the cast, strings and fonts, a main stage, and the intro driven frame by frame on a fake frame
// clock; the fades' blends run on the same fake clock (50 ms a reading), so that they take
// their time as in the program. Three steps are pinned as pictures of the presented frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tGamePalette.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFSCookies.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/twFileSystem.h"
#include "engine/gfx/twBlt.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tFontManager.h"
#include "engine/ui/tJ8DialogManager.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tOkDialog.h"
#include "engine/ui/tToolkit.h"
#include "game/modes/tTwoPlayerSetupDialogs.h"
#include "game/app/tIntroObj.h"
#include "game/app/tLobbyDialogs.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTitleDialogs.h"
#include "game/net/tGameEvents.h"
#include "game/play/tPaletteBlend.h"
#include "game/play/tSceneState.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/posix/tPosixFileSystem.h"
#include "platform/tDisplayBackend.h"
#include "testsupport/tDataTreeParts.h"
#include "tools/framecmp/tBmpPicture.h"

namespace {

constexpr double kFrame = 100000;  // a frame every 100 ms of the fake clock

// The stage's palette, on the frame clock: each reading moves it 50 ms on.
class tFakeClockTarget : public tBlendTarget {
 public:
  explicit tFakeClockTarget(tMainStage& stage) : fStage(stage) {}
  double mNow() override {
    const double now = gFrameTime;
    gFrameTime += 50000;
    return now;
  }
  void mSetGameEntries(const tPaletteEntry palette[kPaletteSize]) override {
    fStage.mSetPaletteRange(palette + 10, 10, 236);
    if (fWatch != nullptr && gScene.mGetSceneId() == tSceneState::kTitleScene) {
      fTitleBlends += 1;
      if (fWatch->mTitleAnimation().mIsShown() && fWatch->mTitleAnimation().mIsPlaying()) fBlendsWithBackdrop += 1;
    }
  }
  // Counts the blends of the title scene, and those with the title's backdrop up.
  const tIntroObj* fWatch = nullptr;
  int32_t fTitleBlends = 0, fBlendsWithBackdrop = 0;
  void mRedrawStage(bool all) override {
    fStage.mInvalidateRect(fStage.mGetDirtyList().mGetClip());
    fStage.mRedraw(all);
  }
  void mPumpWindow() override {}

 private:
  tMainStage& fStage;
};

// The stage's links without the music, which needs the preference files.
struct tQuietLinks : tStageLinks {
  void mPlayMusic(int32_t tune) override { fTunes.push_back(tune); }
  void mStopMusic() override {}
  std::vector<int32_t> fTunes;
};

class tIntroTest : public testing::Test {
 protected:
  void SetUp() override {
    gSetStageLinks(&fLinks);
    fParts = std::make_unique<tDataTreeParts>(tDataTreeParts::tOptions{
        .fProgramFolder = gProgramFolder(), .fHomeStem = "j8intro", .fPrefs = false, .fDialogs = true});
    fStage = &fParts->mStage();
    ASSERT_TRUE(fParts->mStageReady());
    ASSERT_TRUE(fParts->mCastLoaded());
    for (const char* table : {"J8/uj8.txt", "J8/utitle.txt", "Strings/ustrings.txt"})
      ASSERT_TRUE(fParts->mLoadTable(table));
    ASSERT_TRUE(fParts->mLoadFonts());
    gInstallToolkit();
    fStage->mAddFill(22);
    fTarget = std::make_unique<tFakeClockTarget>(*fStage);
    gSetSceneBlendTarget(fTarget.get());
    gScene = tSceneState::mFresh();
    gScene.mSetScene(9);
    gScene.mSetScene(0);
    gFrameTime = 1e9;
    gTitleMusicStarted = 0;
    gBackToTitle = 0;
    gNextFrameEvent = new tNextFrameEvent();
    fStage->mAddChild(gNextFrameEvent);
    fIntro = new tIntroObj();
    gIntro = fIntro;
    fStage->mAddChild(fIntro);
    fIntro->gRunLogoSequence(0);
  }
  void TearDown() override {
    gSetStageLinks(nullptr);
    gIntro = nullptr;
    gNextFrameEvent = nullptr;
    for (tObjBase* child = fStage->mGetFirstChild(); child != nullptr; child = fStage->mGetFirstChild()) {
      fStage->mRemoveChild(child, false);
      delete child;
    }
    fStage->mEmptyTrash();
    gSetSceneBlendTarget(nullptr);
    gScene = tSceneState::mFresh();
    gRemoveToolkit();
    fStage = nullptr;
    fParts.reset();
    gGetEvtMgr().mInit();
  }

  // One frame: the clock moves on, the think runs, the events are drained, the stage redrawn.
  void mFrame() {
    gFrameTime += kFrame;
    fStage->mIdle();
    fStage->mDispatchEvents();
    fStage->mEmptyTrash();
    fStage->mRedraw(false);
  }
  void mRunToStep(uint32_t step, int32_t frames = 1000) {
    while (fIntro->mGetStep() != step && frames-- > 0) mFrame();
    ASSERT_EQ(fIntro->mGetStep(), step);
  }
  // A mouse event at (x, y), or a key event of key x.
  bool mOffer(int32_t type, int32_t x = 0, int32_t y = 0) {
    tEvtRecord event = type == kEvtKey ? tKeyEvent{x}.mRecord() : tMouseEvent{type, x, y, 0}.mRecord();
    return fStage->mHandleEvent(event);
  }
  std::pair<int32_t, int32_t> mCentreOf(const char* name) {
    tIntroDialog* title = fIntro->mTitleDialog();
    tObjBase* part = title != nullptr ? title->mFindPart(tString(name)) : nullptr;
    EXPECT_NE(part, nullptr) << name;
    if (part == nullptr) return {-1, -1};
    const tRect& b = part->mGetBounds();
    return {(b.fLeft + b.fRight) / 2, (b.fTop + b.fBottom) / 2};
  }
  // The presented frame against the golden picture; the actual one is left beside the test.
  void mExpectFrame(const char* golden) {
    fStage->mInvalidateRect(fStage->mGetDirtyList().mGetClip());
    fStage->mRedraw(true);
    tBmpPicture picture;
    picture.fWidth = 960;
    picture.fHeight = 720;
    const tPaletteEntry* palette = gHeadlessDisplay().mPalette();
    for (int32_t y = 0; y < 720; ++y) {
      for (int32_t x = 0; x < 960; ++x) {
        const tPaletteEntry& entry = palette[gHeadlessDisplay().mPixel(x, y)];
        picture.fRgb.insert(picture.fRgb.end(), {entry.fRed, entry.fGreen, entry.fBlue});
      }
    }
    const std::string path = std::string(J8_TEST_DATA_DIR) + "/" + golden;
    tBmpPicture expected;
    std::string error;
    const bool same = gReadPicture(path, expected, error) && gComparePictures(expected, picture, 0).fPixels == 0;
    if (!same) gWritePng24(std::string(golden) + ".actual.png", picture);
    EXPECT_TRUE(same) << golden << " differs (the frame is in " << golden
                      << ".actual.png; copy it over the golden when the change is meant)";
  }

  std::unique_ptr<tDataTreeParts> fParts;
  tMainStage* fStage = nullptr;
  std::unique_ptr<tFakeClockTarget> fTarget;
  tIntroObj* fIntro = nullptr;
  tQuietLinks fLinks;
};

TEST_F(tIntroTest, TheLogosFollowTheirHoldTimesToTheTitle) {
  struct tEntry {
    uint32_t fStep;
    double fStart, fEnd;  // frame time when the step began and when it had run (after its fade)
  };
  std::vector<tEntry> log;
  fTarget->fWatch = fIntro;
  for (int32_t frame = 0; frame < 1000 && fIntro->mGetStep() != tIntroObj::kTitleStep; ++frame) {
    const uint32_t before = fIntro->mGetStep();
    gFrameTime += kFrame;
    const double start = gFrameTime;
    fStage->mIdle();
    if (fIntro->mGetStep() != before) log.push_back({fIntro->mGetStep(), start, gFrameTime});
    // The pictures of a logo once its step has run (faded in), and of the title.
    const bool entered = !log.empty() && log.back().fStart == start;
    if (entered && log.back().fStep == 2) mExpectFrame("intro_step2.png");
    if (entered && log.back().fStep == 8) mExpectFrame("intro_step8.png");
  }
  ASSERT_EQ(log.size(), 14u);
  for (uint32_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].fStep, i + 1);
  // Each logo holds its time from the end of its fade; the fade steps go on at the next think.
  const struct {
    uint32_t fStep;
    double fHold;
  } holds[] = {{2, 1.15}, {3, 1.15}, {4, 1.15}, {6, 2.5}, {8, 2.5}, {10, 2.25}, {12, 2.25}, {1, 0}, {5, 0}, {7, 0}};
  for (const auto& hold : holds) {
    const tEntry& entry = log[hold.fStep - 1];
    const double next = log[hold.fStep].fStart;
    EXPECT_GE(next - entry.fEnd, hold.fHold * 1e6) << "step " << hold.fStep;
    EXPECT_LT(next - entry.fEnd, hold.fHold * 1e6 + 2 * kFrame) << "step " << hold.fStep;
  }
  // The fades took their 750 ms on the clock: the logo of step 2 faded in, step 5 faded out.
  EXPECT_GE(log[1].fEnd - log[1].fStart, 750000);
  EXPECT_GE(log[4].fEnd - log[4].fStart, 750000);
  EXPECT_EQ(gTitleMusicStarted, 1);  // at step 6, once
  EXPECT_EQ(fLinks.fTunes, std::vector<int32_t>{2});
  EXPECT_EQ(gScene.mGetSceneId(), tSceneState::kTitleScene);
  EXPECT_EQ(gScene.mGetFadeState(), tSceneState::kFadeNormal);
  EXPECT_NE(fIntro->mTitleDialog(), nullptr);
  EXPECT_TRUE(fIntro->mTitleAnimation().mIsPlaying());
  // The title fades in whole: its backdrop is up from the fade's first step.
  EXPECT_GT(fTarget->fTitleBlends, 0);
  EXPECT_EQ(fTarget->fBlendsWithBackdrop, fTarget->fTitleBlends);
  fTarget->fWatch = nullptr;
  mExpectFrame("intro_title.png");
}

TEST_F(tIntroTest, AClickDuringALogoFadesToBlackAndShowsTheTitleAtTheNextThink) {
  mRunToStep(3);
  EXPECT_TRUE(mOffer(kEvtLeftDown, 100, 100));
  EXPECT_EQ(fIntro->mGetStep(), 13u);  // made current without its fade to white
  EXPECT_EQ(gScene.mGetFadeState(), tSceneState::kFadeBlack);
  EXPECT_EQ(gTitleMusicStarted, 1);
  mFrame();
  EXPECT_EQ(fIntro->mGetStep(), tIntroObj::kTitleStep);
  EXPECT_EQ(gScene.mGetFadeState(), tSceneState::kFadeNormal);  // faded in from black
  ASSERT_NE(fIntro->mTitleDialog(), nullptr);
  EXPECT_FALSE(mOffer(kEvtKey, 'a'));  // the title itself passes keys on
  EXPECT_EQ(fIntro->mGetStep(), tIntroObj::kTitleStep);
}

TEST_F(tIntroTest, ALogoTheCastLacksShowsNothingAndCentresAllTheSame) {
  tIntroLogo logo;
  fStage->mAddChild(&logo);
  logo.mSetImage(tString("ALOGOL"));
  EXPECT_NE(logo.mGetAsset(), 0u);
  EXPECT_EQ(logo.mGetBounds(), tRect(0, 0, 960, 720));  // centred on the stage
  logo.mSetImage(tString("NOSUCHLOGO"));
  EXPECT_EQ(logo.mGetAsset(), 0u);
  EXPECT_EQ(logo.mGetBounds().mWidth(), 0);
  EXPECT_EQ(logo.mGetX(), 480);
  fStage->mRemoveChild(&logo, true);
}

TEST_F(tIntroTest, BackToTitleSkipsTheLogosAndSetsTheTitlePaletteAtOnce) {
  gBackToTitle = 1;
  mFrame();  // step 1
  mFrame();  // 13, which does not fade
  EXPECT_EQ(fIntro->mGetStep(), 13u);
  EXPECT_EQ(gScene.mGetFadeState(), tSceneState::kFadeBlack);
  mFrame();
  EXPECT_EQ(fIntro->mGetStep(), tIntroObj::kTitleStep);
  EXPECT_EQ(gScene.mGetFadeState(), tSceneState::kFadeNormal);
  EXPECT_EQ(gBackToTitle, 0);
}

TEST_F(tIntroTest, ThePopupsOpenAndCloseOnTheirTimersAndAClickAsksForTheClassicGame) {
  gBackToTitle = 1;
  mRunToStep(tIntroObj::kTitleStep);
  const auto [px, py] = mCentreOf("bTitlePairlock");
  mOffer(kEvtMouseMove, px, py);
  mFrame();  // 100 ms: not yet
  EXPECT_FALSE(fIntro->mPopupLayer().mIsOpen());
  for (int32_t i = 0; i < 4; ++i) mFrame();
  EXPECT_FALSE(fIntro->mPopupLayer().mIsOpen()) << "500 ms: not yet";
  mFrame();
  ASSERT_TRUE(fIntro->mPopupLayer().mIsOpen()) << "600 ms";
  EXPECT_NE(dynamic_cast<tPairlockPopupDialog*>(fIntro->mPopupLayer().mGetHandler()), nullptr);
  mExpectFrame("title_pairlock_popup.png");
  // On to the Mah-Jongg button: its popup replaces the first at the next frame, a popup being shown.
  const auto [mx, my] = mCentreOf("bTitleMahJongg");
  mOffer(kEvtMouseMove, mx, my);
  mFrame();
  EXPECT_NE(dynamic_cast<tMahJonggPopupDialog*>(fIntro->mPopupLayer().mGetHandler()), nullptr);
  // Off the buttons and the popup: it closes once the close timer has run.
  mOffer(kEvtMouseMove, 20, 700);
  for (int32_t i = 0; i < 4; ++i) mFrame();
  EXPECT_TRUE(fIntro->mPopupLayer().mIsOpen());
  for (int32_t i = 0; i < 4; ++i) mFrame();
  EXPECT_FALSE(fIntro->mPopupLayer().mIsOpen());
  // A click on the tile games' button asks for the classic game at the next frame.
  mOffer(kEvtLeftDown, px, py);
  mOffer(kEvtLeftUp, px, py);
  fStage->mDispatchEvents();
  gNextFrameEvent->mIdle();
  tEvtRecord event;
  bool asked = false;
  while (gGetEvtMgr().mPopEvent(event))
    if (tAppEvent::mIs(event, kGameEventStartRequest)) {
      const tTileStartEvent start = tTileStartEvent::mFrom(event);
      asked = start.fA == 0 && start.fKids == 0 && start.fWindstorm == 0;
    }
  EXPECT_TRUE(asked);
}

// The start request queued for the next frame, if any: (a, kids, windstorm).
bool gPoppedStart(int32_t a, int32_t kids, int32_t windstorm) {
  gNextFrameEvent->mIdle();
  tEvtRecord event;
  bool asked = false;
  while (gGetEvtMgr().mPopEvent(event))
    if (tAppEvent::mIs(event, kGameEventStartRequest)) {
      const tTileStartEvent start = tTileStartEvent::mFrom(event);
      asked = asked || (start.fA == a && start.fKids == kids && start.fWindstorm == windstorm);
    }
  return asked;
}

TEST_F(tIntroTest, TheFamilyButtonsLightAndStartTheirGamesWhileAPopupIsOpen) {
  gBackToTitle = 1;
  mRunToStep(tIntroObj::kTitleStep);
  const auto [px, py] = mCentreOf("bTitlePairlock");
  mOffer(kEvtMouseMove, px, py);
  for (int32_t i = 0; i < 6; ++i) mFrame();
  ASSERT_TRUE(fIntro->mPopupLayer().mIsOpen());
  // Every button lights under the pointer while a popup is open, and goes dark when it leaves.
  tIntroDialog* title = fIntro->mTitleDialog();
  const auto [kx, ky] = mCentreOf("bTitleKids");
  mOffer(kEvtMouseMove, kx, ky);
  EXPECT_EQ(fStage->mGetHoverControl(), title->mFindPart(tString("bTitleKids")));
  mOffer(kEvtMouseMove, px + 1, py);
  EXPECT_EQ(fStage->mGetHoverControl(), title->mFindPart(tString("bTitlePairlock")));
  mOffer(kEvtLeftDown, px + 1, py);
  mOffer(kEvtLeftUp, px + 1, py);
  fStage->mDispatchEvents();
  EXPECT_TRUE(gPoppedStart(0, 0, 0));
}

// Space starts the classic game through the fade; while the title is disabled (kind 26 with 0) its
// game buttons start nothing; after network play is chosen no popup opens until the message closes
// (the title set up again clears the hold too).
TEST_F(tIntroTest, TheTitlesKeysEnableEventAndPopupHold) {
  gBackToTitle = 1;
  mRunToStep(tIntroObj::kTitleStep);
  gDialogLayers[kGameDialogLayer] = new tPairlockDialogObj();
  fStage->mAddChild(gDialogLayers[kGameDialogLayer]);
  tIntroDialog* title = fIntro->mTitleDialog();
  ASSERT_NE(title, nullptr);

  // Disabled: the kids' button starts nothing, and the popup timers still run.
  tEvtRecord off = tAppEvent{kGameEventTitleEnable, 0}.mRecord();
  EXPECT_TRUE(title->mHandleEvent(off));
  EXPECT_FALSE(title->mAreGamesEnabled());
  const auto [kx, ky] = mCentreOf("bTitleKids");
  mOffer(kEvtLeftDown, kx, ky);
  mOffer(kEvtLeftUp, kx, ky);
  fStage->mDispatchEvents();
  EXPECT_FALSE(gPoppedStart(0, 1, 0));
  title->mStartPopupTimer(kFamilyKids);
  EXPECT_EQ(title->mPendingFamily(), kFamilyKids);
  tEvtRecord on = tAppEvent{kGameEventTitleEnable, 1}.mRecord();
  title->mHandleEvent(on);
  EXPECT_TRUE(title->mAreGamesEnabled());

  // Network play chosen (it holds the popups as mah-jongg does): the lobby's player information
  // is up on the lobby's layer, and the popups wait until it is left.
  gDialogLayers[kLobbyDialogLayer] = new tPairlockDialogObj();
  fStage->mAddChild(gDialogLayers[kLobbyDialogLayer]);
  tMultiPopupDialog multi;
  multi.mChoose(0);
  EXPECT_EQ(gIntroPopupFlag, 1);
  title->mStartPopupTimer(kFamilyPairlock);
  for (int32_t i = 0; i < 7; ++i) mFrame();
  EXPECT_FALSE(fIntro->mPopupLayer().mIsOpen()) << "no popup while the game's dialog is up";
  auto* info = dynamic_cast<tNetEditPlayerInfoDialog*>(gDialogLayers[kLobbyDialogLayer]->mGetHandler());
  ASSERT_NE(info, nullptr) << "the player information opened";
  info->mOnCancel();
  fStage->mEmptyTrash();
  EXPECT_EQ(gIntroPopupFlag, 0);
  gDialogLayers[kLobbyDialogLayer] = nullptr;
  gIntroPopupFlag = 1;
  title->mAfterLoad(nullptr);
  EXPECT_EQ(gIntroPopupFlag, 0) << "the title's set-up lets them open again";

  // Space: the classic game, the screen faded to black first.
  EXPECT_TRUE(mOffer(kEvtKey, ' '));
  EXPECT_EQ(gScene.mGetFadeState(), tSceneState::kFadeBlack);
  EXPECT_TRUE(gPoppedStart(0, 0, 0));
  gDialogLayers[kGameDialogLayer] = nullptr;
}

// A choice of a game with a set-up opens it on the game's dialog layer; a choice without starts
// its game.
TEST_F(tIntroTest, AChoiceOpensItsSetUpOrStartsItsGame) {
  gBackToTitle = 1;
  mRunToStep(tIntroObj::kTitleStep);
  gDialogLayers[kGameDialogLayer] = new tPairlockDialogObj();
  fStage->mAddChild(gDialogLayers[kGameDialogLayer]);
  tPairlockPopupDialog twoPlayers;
  twoPlayers.mChoose(3);  // the two-player games start from their set-up
  ASSERT_TRUE(gDialogLayers[kGameDialogLayer]->mIsOpen());
  EXPECT_NE(dynamic_cast<tNew2PlayerSetupDialog*>(gDialogLayers[kGameDialogLayer]->mGetHandler()), nullptr);
  gDialogLayers[kGameDialogLayer]->mClose();
  tPairlockPopupDialog tiles;
  tiles.mChoose(1);
  EXPECT_TRUE(gPoppedStart(0, 0, 1));
  EXPECT_FALSE(gDialogLayers[kGameDialogLayer]->mIsOpen());
  // Mah-jongg is built: its choice asks for the mah-jongg command.
  tMahJonggPopupDialog mahJongg;
  mahJongg.mChoose(1);
  EXPECT_FALSE(gDialogLayers[kGameDialogLayer]->mIsOpen());
  tEvtRecord event;
  bool asked = false;
  while (gGetEvtMgr().mPopEvent(event))
    asked = asked || (tMenuEvent::mIs(event) && tMenuEvent::mFrom(event).fCommand == 44);
  EXPECT_TRUE(asked);
  gDialogLayers[kGameDialogLayer] = nullptr;
}

TEST_F(tIntroTest, ALostConnectionSaysSoInTheWindowAndLeadsBackToTheTitle) {
  mRunToStep(tIntroObj::kTitleStep);
  gDialogLayers[kGameDialogLayer] = new tPairlockDialogObj();
  fStage->mAddChild(gDialogLayers[kGameDialogLayer]);
  gStageLinks().mConnectionLost();
  ASSERT_TRUE(gDialogLayers[kGameDialogLayer]->mIsOpen());
  auto* message = dynamic_cast<tFatalOkDialog*>(gDialogLayers[kGameDialogLayer]->mGetHandler());
  ASSERT_NE(message, nullptr) << "not the system's box";
  EXPECT_EQ(message->mGetTextValue().mGet(), gTextForTag("tConnectionLost"));
  EXPECT_TRUE(message->mGoesBackToTitle());
  gDialogLayers[kGameDialogLayer]->mClose();
  gDialogLayers[kGameDialogLayer] = nullptr;
}
}  // namespace

namespace {

// Every name a scene forms is in the built data: both palettes of each scene in both sizes, with
// the fixed game colours at 10, 11, 13, 16 and 19 and one colour at 22 in all of them; the
// pointers of every art prefix; the logos and the title animation in both sizes; the default
// scenes' backgrounds.
TEST_F(tIntroTest, TheDataHoldsEveryNameTheScenesUse) {
  tPaletteEntry first22{};
  bool haveFirst = false;
  const auto expectPalette = [&](const tString& name) {
    const uint32_t asset = gFindAssetIdByName(name.mGetCString());
    tPaletteEntry palette[kPaletteSize];
    ASSERT_TRUE(asset != 0 && gGetCastMgr().mReadPalette(asset, palette)) << name.mToUTF8();
    for (const tGameFixedColour& fixed : kGameFixedColours) {
      const bool named =
          fixed.fEntry == 10 || fixed.fEntry == 11 || fixed.fEntry == 13 || fixed.fEntry == 16 || fixed.fEntry == 19;
      if (named) {
        EXPECT_EQ(palette[fixed.fEntry], fixed.fColour) << name.mToUTF8() << " entry " << int(fixed.fEntry);
      }
    }
    if (!haveFirst) first22 = palette[22], haveFirst = true;
    EXPECT_EQ(palette[22], first22) << name.mToUTF8();
  };
  for (int32_t id = 0; id <= tSceneState::kLastScene; ++id) {
    for (const bool large : {false, true}) {
      tSceneState scene;
      scene.mSetScene(id, large);
      expectPalette(scene.mFadePaletteName(large));
      expectPalette(scene.mPaletteName());
      for (int32_t seat = 0; seat < 5; ++seat) {
        tString cursor = scene.mArtPrefix() + "C0";
        cursor.mAppendChar(char16_t(u'2' + seat));
        EXPECT_NE(gFindAssetIdByName(cursor.mGetCString()), 0u) << cursor.mToUTF8();
      }
    }
  }
  for (const char* logo : {"ALOGO", "ALOGO2", "ALOGO3", "MWLLOGO", "CLOGO", "DLOGO", "ELOGO"}) {
    EXPECT_NE(gFindAssetIdByName(logo), 0u) << logo;
    EXPECT_NE(gFindAssetIdByName((std::string(logo) + "L").c_str()), 0u) << logo;
  }
  for (const char* animation : {"AMBANI01", "AMBANIL01"}) {
    const uint32_t asset = gFindAssetIdByName(animation);
    ASSERT_NE(asset, 0u) << animation;
    tSndSeq sequence;
    EXPECT_TRUE(sequence.mLoad(int32_t(asset), 3, nullptr)) << animation;
    EXPECT_EQ(sequence.mGetChannelCount(), 2) << animation;
  }
  for (const char* code : {"MJC", "MJD"})
    for (const char* size : {"S", "L"})
      EXPECT_TRUE(std::filesystem::is_regular_file(gProgramFolder() + "/Assets/Art/" + code + "B001" + size + ".BMP"))
          << code << size;
}

}  // namespace
