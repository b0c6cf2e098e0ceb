/*
 * Follows the stage from dirty rectangles to presented pixels, then through fades and event
 * dispatch, on a display held in memory. The blitter supplies the back buffer, the stage draws
 * into it and blits the merged dirty rectangles, and the headless display keeps the result for
 * comparison. Order matters in the set-up: the registry is reset, parts are built, the registry is
 * started, the blitter gets its buffer, and only then is the stage set up. Fade tests replace the
 * dissolve itself, so they can inspect the captured area and decide whether the fade stays
 * running.
 */
#include "engine/shell/tMainStage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/gfx/tFillObj.h"
#include "engine/gfx/tSurface.h"
#include "engine/gfx/twBlt.h"
#include "engine/gfx/tVisObject.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tDebugPart.h"
#include "testsupport/tDebugCapture.h"
#include "testsupport/tImageFixtures.h"
#include "platform/tDisplayBackend.h"
#include "platform/headless/tHeadlessDisplay.h"

namespace {

// A registry holding only the parts a test builds, started on request.
struct tPartsForTest {
  // Has to be constructed before the parts, since the reset clears the registry. Declared first,
  // it is also destroyed last, after those parts.
  tPartsForTest() { tPartRegistry::mGet().mResetForTests(); }
  ~tPartsForTest() {
    gPartsShutdown();
    tPartRegistry::mGet().mResetForTests();
  }
  void mStart() {
    gPartsCheckAvailable();
    gPartsInit();
  }
};

// The engine's blitter over the headless display, and a main stage on it.
class tStageTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 96;
  static constexpr int32_t kHeight = 64;

  // Clears the frames and events left by an earlier test before anything is built. The stage comes
  // last because its back buffer lies over the blitter's pixels.
  tStageTest() {
    gHeadlessDisplay().mReset();
    gSetDisplayBackend(nullptr);
    gGetEvtMgr().mInit();
    fParts.mStart();
    fBlt.mCreate(0, 0, kWidth, kHeight);
    // A fatal ASSERT cannot be used in a constructor, so a failed set-up is only recorded here.
    EXPECT_TRUE(fStage.mSetup());
    fStage.mInitBackground();
  }
  ~tStageTest() override {
    // The first child is read anew each round, because removal unlinks the child and its sibling
    // link no longer leads on. False leaves the objects undeleted.
    for (tObjBase* child = fStage.mGetFirstChild(); child != nullptr; child = fStage.mGetFirstChild())
      fStage.mRemoveChild(child, false);
  }

  tHeadlessDisplay& mDisplay() { return gHeadlessDisplay(); }

  tPartsForTest fParts;
  twBlt fBlt;
  tMainStage fStage;
};

TEST(tDirtyRectListTest, AddCutsToTheClipAndMergeJoinsOnlyOverlaps) {
  tDirtyRectList list;
  list.mSetClip(tRect(0, 0, 100, 100));
  // A rectangle of zero width is refused, as is one wholly outside the clip.
  EXPECT_FALSE(list.mAdd(tRect(5, 5, 5, 10)));
  EXPECT_FALSE(list.mAdd(tRect(200, 0, 210, 10)));
  EXPECT_TRUE(list.mAdd(tRect(-10, 90, 10, 120)));
  // The left edge is raised from -10 to 0 and the bottom lowered from 120 to 100.
  EXPECT_EQ(tRect(0, 90, 10, 100), list.mRects().front());
  list.mEmpty();
  list.mAdd(tRect(0, 0, 10, 10));
  list.mAdd(tRect(10, 0, 20, 10));  // touches the first: stays apart
  list.mMerge();
  EXPECT_EQ(2u, list.mCount());
  list.mAdd(tRect(19, 9, 30, 30));  // overlaps the second by one pixel
  list.mMerge();
  ASSERT_EQ(2u, list.mCount());
  // The shared pixel is 19,9. The second and third join to 10,0 - 30,30, and the first still only
  // touches that.
  EXPECT_EQ(tRect(10, 0, 30, 30), list.mRects().front());
  list.mAdd(tRect(5, 5, 15, 15));  // chains all three together
  list.mMerge();
  ASSERT_EQ(1u, list.mCount());
  // The new rectangle overlaps both that remained, so one merge has to carry on until a single
  // union is left.
  EXPECT_EQ(tRect(0, 0, 30, 30), list.mRects().front());
  list.mEmpty();
  // An empty list has nothing to merge and answers false.
  EXPECT_FALSE(list.mMerge());
}

// A blitter that records its blits, over a bottom-up buffer.
class tRecordingBlt : public tBltPart {
 public:
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  void mStart() override {}
  void mStop() override {}
  bool mCreate(int32_t, int32_t, int32_t, int32_t) override { return true; }
  void mDestroy() override {}
  bool mResize(int32_t, int32_t, int32_t, int32_t) override { return true; }
  bool mBeforePaletteChange() override { return true; }
  bool mSetPalette(const tPaletteEntry*) override { return true; }
  bool mAfterPaletteChange() override { return true; }
  bool mBeginDraw() override { return true; }
  bool mBlit(int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx, int32_t sy) override {
    // Stored as destination x and y, width and height, then source x and y.
    fBlits.push_back({dx, dy, w, h, sx, sy});
    return true;
  }
  bool mEndDraw() override { return true; }
  uint8_t* mGetBits() override { return fBits.data(); }
  int32_t mGetWidth() override { return 960; }
  int32_t mGetHeight() override { return 720; }
  int32_t mGetRowBytes() override { return 960; }
  bool mIsBottomUp() override { return true; }

  std::vector<uint8_t> fBits = std::vector<uint8_t>(960 * 720);
  std::vector<std::vector<int32_t>> fBlits;
};

TEST(tStageBlitTest, BottomUpBufferBlitsFromTheMirroredRowAndIdleFramesBlitNothing) {
  tPartsForTest parts;
  tRecordingBlt blt;
  parts.mStart();
  tMainStage stage;
  ASSERT_TRUE(stage.mSetup());
  stage.mInvalidateRect(tRect(5, 10, 25, 30));
  stage.mRedraw(false);
  ASSERT_EQ(1u, blt.fBlits.size());
  // Rows are stored from the bottom, so the source row is counted from the other end: 720 minus
  // the rectangle's bottom of 30 gives 690. The destination stays at 10.
  EXPECT_EQ((std::vector<int32_t>{5, 10, 20, 20, 5, 690}), blt.fBlits[0]);
  stage.mRedraw(false);
  EXPECT_EQ(1u, blt.fBlits.size());
  // True redraws the whole stage although nothing is dirty; the source row is then 720 - 720 = 0.
  stage.mRedraw(true);
  ASSERT_EQ(2u, blt.fBlits.size());
  EXPECT_EQ((std::vector<int32_t>{0, 0, 960, 720, 0, 0}), blt.fBlits[1]);
}

TEST_F(tStageTest, BackBufferRowsAreRoundedToFourBytes) {
  fBlt.mResize(0, 0, 637, 10);
  // 637 one-byte pixels are padded to the next multiple of four, 640. Code that steps through rows
  // must use the row bytes and not the width.
  EXPECT_EQ(640, fBlt.mGetRowBytes());
}

TEST_F(tStageTest, PaletteWithoutStaticColoursShowsBlackAndWhiteAtTheEnds) {
  tPaletteEntry palette[kPaletteSize];
  // Red equals the index, so a colour found in the wrong slot shows where it came from.
  for (int32_t i = 0; i < kPaletteSize; ++i) palette[i] = gPaletteEntry(uint8_t(i), 100, 50);
  mDisplay().fSystemPalette[3] = gPaletteEntry(1, 2, 3);
  fBlt.mDestroy();
  fBlt.mCreate(0, 0, kWidth, kHeight);  // takes the system colours anew
  EXPECT_TRUE(fStage.mSetPalette(palette));
  EXPECT_EQ(gPaletteEntry(0, 0, 0), mDisplay().mPalette()[0]);
  EXPECT_EQ(gPaletteEntry(255, 255, 255), mDisplay().mPalette()[255]);
  // Slot 3 keeps the system colour saved when the blitter was created, not the 3,100,50 that was
  // asked for.
  EXPECT_EQ(gPaletteEntry(1, 2, 3), mDisplay().mPalette()[3]);
  EXPECT_EQ(gPaletteEntry(10, 100, 50), mDisplay().mPalette()[10]);
  EXPECT_EQ(gPaletteEntry(245, 100, 50), mDisplay().mPalette()[245]);
  // The stage hands back the palette it was given; the substitutions appear only on the display.
  EXPECT_EQ(gPaletteEntry(10, 100, 50), fStage.mGetPalette()[10]);

  mDisplay().fPaletteUse = kPaletteUseStatic;
  mDisplay().fReservedEntries = 4;
  // Changed after the blitter saved its colours. Seeing 9,9,9 below therefore shows that a
  // reserved entry follows the live system palette and not the saved copy.
  mDisplay().fSystemPalette[1] = gPaletteEntry(9, 9, 9);
  EXPECT_TRUE(fStage.mSetPalette(palette));
  EXPECT_EQ(gPaletteEntry(9, 9, 9), mDisplay().mPalette()[1]);  // reserved: the system's own
  EXPECT_EQ(gPaletteEntry(1, 2, 3), mDisplay().mPalette()[3]);  // the table's saved colour
}

// The scene of the golden picture: a background fill, a raw block, two run-length discs that
// overlap it (one partly off the stage) and a transparent raw sprite in front.
struct tScene {
  tScene() {
    std::vector<uint8_t> block(size_t(30) * 20);
    // Squares of 5 pixels in the colours 30 to 33: at x = 12, y = 7 the sum is 2 + 1 = 3, giving
    // 33. The top left pixel is 30, which the reset test looks for.
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 30; ++x) block[size_t(y) * 30 + size_t(x)] = uint8_t(30 + (x / 5 + y / 5) % 4);
    fBlockImage = gMakeImage8(block, 30, 20, kImageRaw);
    // The hot spot is the middle of the 24 by 24 picture, so a disc's position is its centre: at
    // 38,26 it covers 26,14 - 50,38.
    fDiscImage = gMakeImage8(gDiscPixels(24, 24, 20), 24, 24, kImageRLE, 12, 12);
    std::vector<uint8_t> cross(size_t(9) * 9, 0);
    for (int32_t i = 0; i < 9; ++i) cross[size_t(4) * 9 + size_t(i)] = cross[size_t(i) * 9 + 4] = 60;
    fCrossImage = gMakeImage8(cross, 9, 9, kImageRawTransparent, 4, 4);
  }

  // Keys run from 10 for the cross in front to 30 for the block at the back. The edge disc reaches
  // 102,70 on a stage of 96 by 64, so drawing has to be cut there.
  void mBuild(tStageBase& stage) {
    fBlock.mMoveTo(10, 8);
    fBlock.mSetSprite(gAsImage(fBlockImage), false);
    fBlock.mSetZKey(30);
    fDisc.mMoveTo(38, 26);
    fDisc.mSetSprite(gAsImage(fDiscImage), false);
    fDisc.mSetZKey(20);
    fEdgeDisc.mMoveTo(90, 58);
    fEdgeDisc.mSetSprite(gAsImage(fDiscImage), false);
    fEdgeDisc.mSetZKey(20);
    fCross.mMoveTo(40, 20);
    fCross.mSetSprite(gAsImage(fCrossImage), false);
    fCross.mSetZKey(10);
    for (tObjBase* object : {&fBlock, &fDisc, &fEdgeDisc, &fCross}) stage.mAddChild(object);
  }

  // Declared before the objects that show them, so the image bytes are destroyed after those
  // objects.
  std::vector<uint8_t> fBlockImage, fDiscImage, fCrossImage;
  tObjBase fBlock, fDisc, fEdgeDisc, fCross;
};

// A file that cannot be opened gives an empty vector, which the golden comparison then reports as
// a difference.
std::vector<uint8_t> gReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(tStageTest, SceneDrawnThroughDirtyRectanglesMatchesTheGoldenPicture) {
  tPaletteEntry palette[kPaletteSize];
  for (int32_t i = 0; i < kPaletteSize; ++i)
    palette[i] = gPaletteEntry(uint8_t(i * 37), uint8_t(255 - i * 11), uint8_t(i * 3));
  fStage.mSetPalette(palette);
  tScene scene;
  scene.mBuild(fStage);
  fStage.mRunFrame();
  EXPECT_EQ(1, mDisplay().mGetFrameCount());

  // Second frame: only the moved disc's old and new places are redrawn, merged into one.
  scene.fDisc.mMoveBy(6, 4);
  fStage.mRunFrame();
  ASSERT_EQ(2, mDisplay().mGetFrameCount());
  ASSERT_EQ(1u, mDisplay().mLastFrameRects().size());
  const tHeadlessDisplay::tPresented& rect = mDisplay().mLastFrameRects()[0];
  // The disc went from 26,14 - 50,38 to 32,18 - 56,42. These overlap and join to 26,14 - 56,42,
  // which is 30 wide and 28 high.
  EXPECT_EQ((std::vector<int32_t>{26, 14, 30, 28}),
            (std::vector<int32_t>{rect.fX, rect.fY, rect.fWidth, rect.fHeight}));
  // A frame with nothing dirty presents nothing.
  fStage.mRunFrame();
  EXPECT_EQ(2, mDisplay().mGetFrameCount());

  // What was presented is what the back buffer holds.
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      ASSERT_EQ(fBlt.mGetBits()[size_t(y) * size_t(fBlt.mGetRowBytes()) + size_t(x)], mDisplay().mPixel(x, y));

  const std::vector<uint8_t> actual = mDisplay().mEncodeBMP();
  const std::string golden = std::string(J8_TEST_DATA_DIR) + "/stage_scene.bmp";
  const std::vector<uint8_t> expected = gReadFile(golden);
  // Compared by hand so that a mismatch writes a picture to look at instead of printing two long
  // byte lists.
  if (actual != expected) {
    mDisplay().mDumpFrame("stage_scene.actual.bmp");
    FAIL() << "the presented frame differs from " << golden << "; it was written to stage_scene.actual.bmp";
  }
}

TEST_F(tStageTest, ResetRedrawsEverythingOverTheNewBuffer) {
  tScene scene;
  scene.mBuild(fStage);
  fStage.mRunFrame();
  // The size is the same, but the stage must still be reset to take up the blitter's current
  // buffer.
  fBlt.mResize(0, 0, kWidth, kHeight);
  ASSERT_TRUE(fStage.mReset());
  EXPECT_EQ(fBlt.mGetBits(), fStage.mGetBackBuffer()->mGetPixels());
  // Objects hold a pointer to the surface they draw on, so the reset has to reach the children as
  // well.
  EXPECT_EQ(fStage.mGetBackBuffer(), scene.fDisc.mGetSurface());
  fStage.mRunFrame();
  ASSERT_EQ(1u, mDisplay().mLastFrameRects().size());
  // With a single rectangle, an area equal to 96 * 64 means that the whole stage was presented.
  EXPECT_EQ(kWidth * kHeight, mDisplay().mLastFrameRects()[0].fWidth * mDisplay().mLastFrameRects()[0].fHeight);
  EXPECT_EQ(30, mDisplay().mPixel(10, 8));
}

// An incoming group that counts its starts.
struct tStartCounter : tVisGroupBase {
  void mStart() override { ++fStarts; }
  int32_t fStarts = 0;
};

// Records what a fader would be given; with fHold the dissolve stays running.
class tFadeProbeStage : public tMainStage {
 public:
  // Copies what it needs during the call. Returning false tells the stage that no dissolve is
  // running, so the fade completes at once; true keeps it open until mEndFade.
  bool mBeginDissolve(tSurface& surface, const tRect& area, int32_t, int32_t, int32_t, int32_t, int32_t) override {
    fRowBytes = surface.mGetRowBytes();
    fArea = area;
    fCorner = surface.mGetPixels()[0];
    if (fWatched != nullptr) fStartsAtCapture = fWatched->fStarts;
    return fHold;
  }
  bool fHold = false;
  tStartCounter* fWatched = nullptr;
  // Stays at -1 until a capture happens, which sets it apart from a capture that saw no start.
  int32_t fStartsAtCapture = -1;
  void mOnFadeStart() override { ++fStarts; }
  void mOnFadeEnd() override { ++fEnds; }
  int32_t fRowBytes = 0;
  tRect fArea;
  uint8_t fCorner = 0;
  int32_t fStarts = 0, fEnds = 0;
};

// The callback is a plain function, so its arguments land in globals. Tests set the result to -1
// first to tell a call from no call.
int32_t gFadeResult = -1;
intptr_t gFadeArgument = 0;
void gFadeDone(int32_t result, intptr_t argument) {
  gFadeResult = result;
  gFadeArgument = argument;
}

TEST_F(tStageTest, FadeCapturesRowsOfTheAreaWidthAndCompletesAtOnce) {
  tFadeProbeStage stage;
  ASSERT_TRUE(stage.mSetup());
  stage.mInitBackground();
  tScene scene;
  scene.fBlock.mSetObjectId(77);
  scene.mBuild(stage);
  auto* outgoing = new tObjBase;
  outgoing->mSetBounds(0, 0, 20, 5);
  stage.mAddChild(outgoing);
  gFadeResult = -1;
  EXPECT_EQ(tMainStage::kFadeStarted, stage.mStartFade({outgoing}, {77}, 0, 16, 100, 500, gFadeDone, 7, 99));
  // The area joins the outgoing 0,0 - 20,5 with the incoming block's 10,8 - 40,28. The captured
  // rows are 40 bytes, as wide as that area and not the stage.
  EXPECT_EQ(tRect(0, 0, 40, 28), stage.fArea);
  EXPECT_EQ(40, stage.fRowBytes);
  EXPECT_EQ(0, stage.fCorner);  // the background, not the block, at the area's corner
  EXPECT_EQ(7, gFadeResult);
  EXPECT_EQ(99, gFadeArgument);
  EXPECT_EQ(1, stage.fEnds);
  EXPECT_FALSE(stage.mIsFading());
  // The outgoing object is disposed and not deleted directly, so it exists until the trash is
  // emptied.
  EXPECT_TRUE(stage.mIsInTrash(outgoing));

  // An area that is empty once cut to the stage ends the fade through its callback.
  gFadeResult = -1;
  auto* offstage = new tObjBase;
  offstage->mSetBounds(500, 500, 520, 520);
  stage.mAddChild(offstage);
  EXPECT_EQ(tMainStage::kFadeStarted, stage.mStartFade({offstage}, {}, 0, 16, 100, 500, gFadeDone, 3, 0));
  EXPECT_EQ(3, gFadeResult);
  // The fade with the empty area still calls both the start and the end hook, so the two counts
  // stay paired.
  EXPECT_EQ(2, stage.fStarts);
  EXPECT_EQ(2, stage.fEnds);
  // With neither outgoing objects nor incoming ids no fade starts, and the result says so.
  EXPECT_EQ(tMainStage::kFadeNothingToDo, stage.mStartFade({}, {}, 0, 16, 100, 500, gFadeDone, 3, 0));
  stage.mEmptyTrash();
  for (tObjBase* child = stage.mGetFirstChild(); child != nullptr; child = stage.mGetFirstChild())
    stage.mRemoveChild(child, false);
}

TEST_F(tStageTest, FadeStartsTheIncomingObjectsBeforeTheCaptureAndAtOnceWhenRefused) {
  tFadeProbeStage stage;
  ASSERT_TRUE(stage.mSetup());
  stage.mInitBackground();
  tStartCounter first, second;
  first.mSetObjectId(41);
  first.mSetBounds(4, 4, 12, 12);
  second.mSetObjectId(42);
  second.mSetBounds(20, 4, 28, 12);
  stage.mAddChild(&first);
  stage.mAddChild(&second);
  // Holding the dissolve keeps the first fade running, so the second request meets a busy stage.
  stage.fHold = true;
  stage.fWatched = &first;
  auto* outgoing = new tObjBase;
  outgoing->mSetBounds(0, 0, 8, 8);
  stage.mAddChild(outgoing);
  EXPECT_EQ(tMainStage::kFadeStarted, stage.mStartFade({outgoing}, {41}, 0, 16, 100, 500, gFadeDone, 1, 0));
  // The count was already 1 inside mBeginDissolve, so the object was started before the capture
  // and not when the fade ends.
  EXPECT_EQ(1, stage.fStartsAtCapture);  // the dissolve shows the started object
  EXPECT_EQ(0, second.fStarts);
  ASSERT_TRUE(stage.mIsFading());

  // Refused while the first runs: the outgoing object goes and the incoming one starts at once.
  auto* late = new tObjBase;
  late->mSetBounds(0, 20, 8, 28);
  stage.mAddChild(late);
  // No object has the id 999; it is passed over and 42 is still started. A refusal therefore
  // leaves the stage in the state the fade would have led to, only without the dissolve.
  EXPECT_EQ(tMainStage::kFadeRefused, stage.mStartFade({late}, {42, 999}, 0, 16, 100, 500, gFadeDone, 2, 0));
  EXPECT_EQ(1, second.fStarts);
  EXPECT_EQ(1, first.fStarts);
  EXPECT_TRUE(stage.mIsInTrash(late));
  stage.mEndFade(1);
  stage.mEmptyTrash();
  for (tObjBase* child = stage.mGetFirstChild(); child != nullptr; child = stage.mGetFirstChild())
    stage.mRemoveChild(child, false);
}

TEST(tStageReports, ARefusedDissolveIsReportedOnBothDebugPaths) {
  tCaptureDebugDevices devices;
  tPartsForTest parts;
  twBlt blt;
  twDebugPart debug;
  parts.mStart();
  ASSERT_TRUE(blt.mCreate(0, 0, 32, 32));
  // The variable is read by gParseDebugOptions alone, so it is removed right after to keep it from
  // later tests.
  setenv("MLDEBUG", "DBWIN", 1);
  gParseDebugOptions();
  unsetenv("MLDEBUG");
  tFadeProbeStage stage;
  ASSERT_TRUE(stage.mSetup());
  stage.mInitBackground();
  stage.fHold = true;
  auto* first = new tObjBase;
  first->mSetBounds(0, 0, 8, 8);
  stage.mAddChild(first);
  ASSERT_EQ(tMainStage::kFadeStarted, stage.mStartFade({first}, {}, 0, 16, 100, 500, nullptr, 0, 0));
  // Drops earlier output, so the comparison covers the refusal alone.
  devices.fDebugger.clear();
  EXPECT_EQ(tMainStage::kFadeRefused, stage.mStartFade({}, {5}, 0, 16, 100, 500, nullptr, 0, 0));
  // The same message arrives twice: once bare and once behind the prefix of the other debug path.
  EXPECT_EQ(devices.fDebugger,
            "Fader already in operation, cannnot use twice!\n(        )<    0> Fader already in operation, cannnot use "
            "twice!\n");
  stage.mEndFade(0);
  stage.mEmptyTrash();
  // Parsing again without the variable puts the options back before the outputs are closed.
  gParseDebugOptions();
  gCloseDebugOutputs();
}

TEST_F(tStageTest, EventsReachTheTreeAndFlushDropsThem) {
  struct tCounter : tObjBase {
    bool mHandleEvent(tEvtRecord& event) override {
      fTypes.push_back(event.fType);
      // Taking an event ends its own dispatch only; the next queued one still arrives.
      return true;
    }
    std::vector<int32_t> fTypes;
  } counter;
  fStage.mAddChild(&counter);
  tEvtRecord event;
  event.fType = kEvtKey;
  gPostEvent(event);
  event.fType = kEvtTimer;
  gPostEvent(event);
  fStage.mDispatchEvents();
  // Events are delivered in the order they were posted.
  EXPECT_EQ((std::vector<int32_t>{kEvtKey, kEvtTimer}), counter.fTypes);
  gPostEvent(event);
  fStage.mFlushEvents();
  fStage.mDispatchEvents();
  // The flushed event is gone for good: the later dispatch finds nothing and the count stays at 2.
  EXPECT_EQ(2u, counter.fTypes.size());
}

}  // namespace
