// The stage's small objects and services: the next frame's events, the redraw that waits for the
// first think, the flush that empties the network object's queues, the packet events that lose
// their packets, the cursor image names, the layout in play, and the part manifest's order.
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebugPart.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFSCookies.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tMemoryPart.h"
#include "engine/foundation/tPreemptThreadPart.h"
#include "engine/foundation/tgPrefs.h"
#include "engine/foundation/twFileSystem.h"
#include "engine/gfx/twBlt.h"
#include "engine/sound/tCDControl.h"
#include "engine/ui/tJ8DialogManager.h"
#include "game/app/tMyStage.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tPartManifest.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/net/tInternetPart.h"
#include "game/net/tNetService.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"

namespace {

TEST(tNextFrameEvent, QueuedEventsReachTheQueueAtTheNextThinkInOrderAndNoneIsLost) {
  tEvtMgr& events = gGetEvtMgr();
  events.mInit();
  tNextFrameEvent later;
  EXPECT_TRUE(later.mWantsIdle());
  later.mPostAppEvent(kGameEventStartRequest, 1, 2, 3, 4);
  later.mPush(tMenuEvent{36}.mRecord());
  tEvtRecord out;
  EXPECT_FALSE(events.mPopEvent(out));  // held back until the think
  later.mIdle();
  ASSERT_TRUE(events.mPopEvent(out));
  EXPECT_EQ(out.fType, kEvtApplication);
  const tAppEvent posted = tAppEvent::mFrom(out);
  EXPECT_EQ((std::vector<intptr_t>{posted.fKind, posted.fA, posted.fB, posted.fC, posted.fD, out.fWord[6]}),
            (std::vector<intptr_t>{kGameEventStartRequest, 1, 2, 3, 4, 0}));  // the words after the fifth carry nothing
  ASSERT_TRUE(events.mPopEvent(out));
  EXPECT_EQ(out.fType, kEvtMenu);
  EXPECT_EQ(later.mCount(), 0u);

  // A full ring takes what it can; the rest waits for the next think.
  tEvtRecord filler;
  filler.fType = kEvtKey;
  while (events.mPostEvent(filler)) {}
  ASSERT_TRUE(events.mPopEvent(out));
  later.mPostAppEvent(kGameEventStartGame, 0, 0, 0, 0);
  later.mPostAppEvent(kGameEventArcadeStart, 0, 0, 0, 0);
  later.mIdle();
  EXPECT_EQ(later.mCount(), 1u);
  while (events.mPopEvent(out)) {}
  later.mIdle();
  ASSERT_TRUE(events.mPopEvent(out));
  EXPECT_EQ(tAppEvent::mFrom(out).fKind, kGameEventArcadeStart);
  events.mInit();
}

TEST(tMyStageServices, NothingIsDrawnBeforeTheFirstThink) {
  tMyStage stage;
  EXPECT_EQ(gGetMyStage(), &stage);
  EXPECT_FALSE(stage.mIsStarted());
  stage.mRedraw(true);  // no back buffer is reached for
  gFrameTime = 0;
  stage.mThinkStage();
  EXPECT_TRUE(stage.mIsStarted());
}

TEST(tMyStageServices, PacketEventsLoseTheirPacketsAndAFlushEmptiesTheNetworksQueues) {
  gGetEvtMgr().mInit();
  tMyStage stage;
  tPairlockNetworkObj net(stage);
  gPairlockNet = &net;
  ASSERT_TRUE(net.mPostPacket(std::make_unique<tPairlockMousePacket>(), 0, true));
  tEvtRecord event;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(event));
  EXPECT_EQ(net.mCountReceived(), 1u);
  EXPECT_TRUE(stage.mDispatchInput(event));
  EXPECT_EQ(net.mCountReceived(), 0u);
  // An application event of a kind nobody knows changes nothing, and counts as handled.
  tEvtRecord other = tAppEvent{99}.mRecord();
  EXPECT_EQ(stage.mHandleGameEvent(other, &gPendingGameType), -1);
  EXPECT_TRUE(stage.mDispatchInput(other));

  net.mGetInternalNetwork().mIncoming().push_back(tQueuedPacket{});
  stage.mFlushEvents();
  EXPECT_TRUE(net.mGetInternalNetwork().mIncoming().empty());
  gPairlockNet = nullptr;
  gGetEvtMgr().mInit();
}

TEST(tMyStageServices, CursorImagesAndTheLayoutInPlayAreNamedFromTheirParts) {
  EXPECT_EQ(gCursorImageName(tString(), 0), tString("C02"));
  EXPECT_EQ(gCursorImageName(tString("EGY"), 4), tString("EGYC06"));
  struct tLayouts : tStageLinks {
    bool mArcadeIsPlaying() override { return fArcade; }
    tString mPatternFileName(int32_t index) override { return tString("catalogue") + tString::mFormatNumber(index, 0); }
    tString mArcadePatternFileName(int32_t index) override {
      return tString("arcade") + tString::mFormatNumber(index, 0);
    }
    bool fArcade = false;
  } links;
  gSetStageLinks(&links);
  EXPECT_TRUE(gCurrentLayoutFileName(3).mIsEmpty());
  links.fArcade = true;
  EXPECT_EQ(gCurrentLayoutFileName(3), tString("arcade3"));
  gTournamentRunning = 1;
  EXPECT_EQ(gCurrentLayoutFileName(3), tString("catalogue33"));
  gTournamentRunning = 0;
  gSetStageLinks(nullptr);
}

// The manifest's parts start in one process only, so the check runs in a child of its own.
TEST(tPartManifestDeathTest, ThePartsRegisterInTheManifestsOrderAndStartInTwoPasses) {
  EXPECT_EXIT(
      {
        tPartRegistry::mGet().mResetForTests();
        gConstructStaticParts();
        const std::vector<tPart*>& parts = gManifestParts();
        bool ok = parts == tPartRegistry::mGet().mRegistered() && parts.size() == 15;
        gPartsCheckAvailable();
        gPartsInit();
        const std::vector<tPart*>& started = tPartRegistry::mGet().mStarted();
        // Every part in the first pass, in the manifest's order; the threads wait for the file start-up.
        std::vector<tPart*> expected;
        for (tPart* part : parts)
          if (dynamic_cast<twPreemptThreadPart*>(part) == nullptr) expected.push_back(part);
        expected.push_back(parts[4]);
        ok = ok && dynamic_cast<tJ8DialogManager*>(parts[2]) != nullptr;
        ok =
            ok && dynamic_cast<tNetService*>(parts[3]) != nullptr && dynamic_cast<tInternetPart*>(parts[13]) != nullptr;
        ok = ok && dynamic_cast<twPreemptThreadPart*>(parts[4]) != nullptr && started == expected;
        ok = ok && dynamic_cast<tFSCookiePart*>(started.front()) != nullptr &&
             dynamic_cast<tFileInitPart*>(started[started.size() - 2]) != nullptr;
        // Stopping goes from the back of the started list, so the threads stop first.
        gPartsShutdown();
        ok = ok && tPartRegistry::mGet().mStarted().empty();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
