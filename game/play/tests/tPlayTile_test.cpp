// The play tile on the built-in board: presses and their packets or feedback, holds and the
// matching highlights, the pointer over free and blocked tiles, the layers by state, and the
// face-down rules of the tile-matching and the Ravelstone screens.
#include "game/play/tPlayTile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "game/board/tTilePos.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "game/net/tPacketFactory.h"
#include "game/net/tPairlockBoardLink.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "tPlayTestSupport.h"

namespace {

// Drives the play tiles of a dealt board with mouse events and a hand-set clock, and checks what
// comes out: packets, sounds, queued events, highlights and cursor pictures. A press on a free
// tile sends a packet and leaves the board alone; the board changes when that packet comes back as
// an event and passes through the manager's mHandleEvent(). A hold needs the clock moved and then
// fManager.mIdle(). After a direct write to board or tile state, mRefreshPlayScreen() has to run
// before highlights or visibility are read.
class PlayTileTest : public tShowcaseTest {
 protected:
  tPlayTile& mTileAt(int32_t x, int32_t y, int32_t layer) { return gTileAt(fManager, x, y, layer); }
  // Counts over the manager's whole pool of highlights, so a result of 0 also shows that none was
  // left up by an earlier hold.
  int32_t mShownHighlights() {
    int32_t shown = 0;
    for (int32_t i = 0; i < tPlayManager::kHighlights; ++i) shown += fManager.mHighlight(i).mIsShown() ? 1 : 0;
    return shown;
  }
  // The leftmost tile of the top row is free; the one right of it is blocked on both sides.
  tPlayTile& mFreeTile() { return mTileAt(3, 0, 0); }
  tPlayTile& mBlockedTile() { return mTileAt(5, 0, 0); }
};

TEST_F(PlayTileTest, APressOnAFreeTileSendsOneClickPacketForTheLocalSeat) {
  tLoneNetwork net(fStage);
  tPlayTile& tile = mFreeTile();
  // The outcome depends on where the tile lies in the deal, so the tests assert free or blocked
  // before they press. A changed deal then fails here and not in a misleading later check.
  ASSERT_TRUE(tile.mGetTile()->fPos->mIsFree(0));
  EXPECT_TRUE(mMouse(kEvtLeftDown, tile));
  EXPECT_EQ(net.mRunFrame(), std::vector<intptr_t>{kPacketTileClicked});
  ASSERT_EQ(net.fClicks.size(), 1u);
  // The packet carries the seat and the tile's board index, and a peer finds the tile by that
  // index.
  EXPECT_EQ(net.fClicks[0], std::make_pair(0, tile.mGetTile()->fTileIndex));
  EXPECT_TRUE(fStage.fSounds.empty());
  EXPECT_TRUE(fStage.fQueued.empty());
  // The press arms the hold by setting the delay; the release puts it back to 0, which means that
  // no hold is running.
  EXPECT_EQ(tile.fHoldDelay, tPlayTile::kHoldDelay);
  EXPECT_TRUE(mMouse(kEvtLeftUp, tile));
  EXPECT_EQ(tile.fHoldDelay, 0.0);
  EXPECT_TRUE(net.mRunFrame().empty());  // the release sends nothing
}

// The refusal is decided on this machine: no packet goes out, and the player gets a sound at once
// and an event in the stage's queue with the result code.
TEST_F(PlayTileTest, APressOnABlockedTilePlaysSound1AndQueuesFeedbackCode3) {
  tLoneNetwork net(fStage);
  tPlayTile& tile = mBlockedTile();
  ASSERT_FALSE(tile.mGetTile()->fPos->mIsFree(0));
  EXPECT_TRUE(mMouse(kEvtLeftDown, tile));
  EXPECT_TRUE(net.mRunFrame().empty());
  EXPECT_EQ(fStage.fSounds, std::vector<int32_t>{1});
  ASSERT_EQ(fStage.fQueued.size(), 1u);
  ASSERT_TRUE(tClickResultEvent::mIs(fStage.fQueued[0]));
  EXPECT_EQ(tClickResultEvent::mFrom(fStage.fQueued[0]).fResult, 3);
  // In the kids' game with voices on, voice 19 instead.
  mMouse(kEvtLeftUp, tile);
  // fSounds still holds the entry of the first press, so its size of 1 below shows that the voice
  // replaces the sound and is not added to it.
  fManager.fKidsGame = 1;
  mMouse(kEvtLeftDown, tile);
  EXPECT_EQ(fStage.fVoices, std::vector<int32_t>{19});
  EXPECT_EQ(fStage.fSounds.size(), 1u);
}

// A free tile can still be refused while its seat has a click outstanding. This must stay distinct
// from a blocked tile: no packet, but no sound 1 and no code 3 either.
TEST_F(PlayTileTest, APressTheBoardRefusesOnAFreeTileGivesNothing) {
  tLoneNetwork net(fStage);
  mMouse(kEvtLeftDown, mFreeTile());
  mMouse(kEvtLeftUp, mFreeTile());
  // Passing the manager lets the looped click reach the board. Without that the board would have
  // no pending click for which to refuse the second press.
  net.mRunFrame(&fManager);  // the click comes back and the board takes it
  // Seat 0 still waits for the host's answer: a second click is refused, silently.
  tPlayTile& other = mTileAt(25, 0, 0);
  ASSERT_TRUE(other.mGetTile()->fPos->mIsFree(0));
  mMouse(kEvtLeftDown, other);
  EXPECT_TRUE(net.mRunFrame().empty());
  EXPECT_TRUE(fStage.fSounds.empty());
  EXPECT_TRUE(fStage.fQueued.empty());
}

// A press asks the board and sends its click; the board takes it only as it comes back. The same
// click from the wire, as a peer's machine receives it, is the same move and makes the same board.
TEST_F(PlayTileTest, ALocalClickAndTheSameClickFromThePacketTakeOneRoad) {
  tLoneNetwork net(fStage);
  // The stage clock counts microseconds and a click's time milliseconds: 5000000 / 1000 gives the
  // 5000 expected in the command below and stamped into the peer's packet.
  fStage.fNow = 5000000;
  tPlayTile& tile = mFreeTile();
  const int32_t index = tile.mGetTile()->fTileIndex;
  ASSERT_TRUE(mMouse(kEvtLeftDown, tile));
  EXPECT_EQ(tile.mGetTile()->fState, 0) << "the press itself changes nothing";
  // The idle loops the sent packet back as an event. Popping it by hand, and not through
  // mRunFrame(), lets the test read the command before the manager handles the event.
  net.fNet.mIdle();
  tEvtRecord looped;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(looped));
  tBoardCommand local;
  ASSERT_TRUE(gCommandOfEvent(net.fNet, looped, local));
  EXPECT_EQ(local, tBoardCommand(tClickCommand{0, index, 5000}));
  fManager.mHandleEvent(looped);
  // The event refers to its packet by id, so the packet has to live until the command has been
  // read and the manager has handled the event.
  net.fNet.mDeletePacket(tPacketEvent::mFrom(looped).fPacketId);

  // The other machine: the same deal, and the click's bytes as they arrive from seat 0's machine.
  tPlayManager peer;
  peer.mAttachScreenToBoard();
  // The index in the click means the same tile on both machines only if the deals agree, hence the
  // shared seed.
  gDealBuiltInBoard(peer.mGetBoard2(), kShowcaseSeed);
  tPairlockTileClickedPacket sent(0, uint8_t(index));
  // The copy takes kSendSlack bytes beyond mGetSize(), and the time stamp is then written into the
  // copy, so the sent packet itself stays unstamped.
  std::vector<uint8_t> wire(sent.mWrite(), sent.mWrite() + sent.mGetSize() + tPairlockNetPacket::kSendSlack);
  gSetPacketTimeStamp(wire.data(), 5000);
  ASSERT_TRUE(net.fNet.mPostPacket(gDecodePacket(wire.data(), wire.size()), 0, false));
  tEvtRecord received;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(received));
  tBoardCommand remote;
  ASSERT_TRUE(gCommandOfEvent(net.fNet, received, remote));
  EXPECT_EQ(remote, local);
  peer.mHandleEvent(received);
  net.fNet.mDeletePacket(tPacketEvent::mFrom(received).fPacketId);

  tPairlockBase& mine = fManager.mGetBoard2();
  tPairlockBase& theirs = peer.mGetBoard2();
  ASSERT_EQ(mine.mTileCount(), theirs.mTileCount());
  // Going over all tiles, and not just the clicked one, also catches a road that changes some
  // other tile.
  for (int32_t i = 0; i < mine.mTileCount(); ++i) {
    const tTileObj& a = *mine.mGetTile(i);
    const tTileObj& b = *theirs.mGetTile(i);
    ASSERT_EQ(std::make_tuple(a.fTileface, a.fState, a.fClickTime),
              std::make_tuple(b.fTileface, b.fState, b.fClickTime))
        << "tile " << i;
  }
  EXPECT_EQ(tile.mGetTile()->fState, 2) << "requested by seat 0";
  ASSERT_EQ(mine.mClickQueue().size(), 1u);
  ASSERT_EQ(theirs.mClickQueue().size(), 1u);
  EXPECT_EQ(theirs.mClickQueue()[0].fTime, mine.mClickQueue()[0].fTime);
  // Each board points to a tile object of its own, so the pending clicks are compared with that
  // board's tile at the index and not with each other.
  ASSERT_NE(theirs.mGetPendingClick(0), nullptr);
  EXPECT_EQ(theirs.mGetPendingClick(0), theirs.mGetTile(index));
  EXPECT_EQ(mine.mGetPendingClick(0), mine.mGetTile(index));
}

// The press has to be dropped before anything is sent: even after the network's idle the event
// queue is empty, and the tile is still in state 0.
TEST_F(PlayTileTest, APressSendsNothingForASeatThisMachineDoesNotPlay) {
  tTestNetStage netStage(fStage);
  tPairlockNetworkObj net(netStage);  // no game started: no seat is played here
  fStage.fNet = &net;
  mMouse(kEvtLeftDown, mFreeTile());
  net.mIdle();
  EXPECT_EQ(gGetEvtMgr().mGetCount(), 0);
  EXPECT_TRUE(fStage.fSounds.empty());
  EXPECT_EQ(mFreeTile().mGetTile()->fState, 0);
}

TEST_F(PlayTileTest, HoldingAClassicTileTwoSecondsShowsItsMatchesAndReleasingTakesThemDown) {
  tLoneNetwork net(fStage);
  tPlayTile& tile = mFreeTile();
  mMouse(kEvtLeftDown, tile);
  // One microsecond short of the delay shows nothing, and the one added next lands exactly on it:
  // the limit is inclusive, and mIdle() is what tests it.
  fStage.fNow += tPlayTile::kHoldDelay - 1;
  fManager.mIdle();
  EXPECT_EQ(mShownHighlights(), 0);
  fStage.fNow += 1;
  fManager.mIdle();
  EXPECT_EQ(mShownHighlights(), 4);  // the tile and its three partners
  EXPECT_EQ(fManager.mGetHighlightedTile(), &tile);
  EXPECT_EQ(tile.fMatchHighlight, 1);
  // Each highlight of the pool must belong to a tile of the pressed tile's group. Integer division
  // by 4 puts four faces in a group: 20, 21, 22 and 23 all give 5.
  for (int32_t i = 0; i < tPlayManager::kHighlights; ++i) {
    tPlayTile* owner = fManager.mHighlight(i).mGetOwnerTile();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->mGetTile()->fTileface / 4, tile.mGetTile()->fTileface / 4);
    EXPECT_EQ(fManager.mHighlight(i).mGetX(), owner->mGetX());
    // A highlight ordered below its owner's face would be covered by it.
    EXPECT_GT(fManager.mHighlight(i).mGetDrawOrder(), owner->mFace().mGetDrawOrder());
  }
  mMouse(kEvtLeftUp, tile);
  EXPECT_EQ(mShownHighlights(), 0);
  for (int32_t i = 0; i < fManager.mTileSpriteCount(); ++i) EXPECT_EQ(fManager.mTileSprite(i).fMatchHighlight, 0);
}

TEST_F(PlayTileTest, ClearingTheHintsStopsAHoldSoItsHighlightsDoNotComeBack) {
  tLoneNetwork net(fStage);
  tPlayTile& tile = mFreeTile();
  mMouse(kEvtLeftDown, tile);
  fStage.fNow += tPlayTile::kHoldDelay;
  fManager.mIdle();
  ASSERT_EQ(mShownHighlights(), 4);
  // The button is still down. Hiding the highlights is not enough, since the next mIdle() would
  // find the hold overdue and show them again, so the hold's delay and start are cleared too.
  fManager.mClearHints();
  EXPECT_EQ(mShownHighlights(), 0);
  fStage.fNow += tPlayTile::kHoldDelay;
  fManager.mIdle();
  EXPECT_EQ(mShownHighlights(), 0);
  EXPECT_EQ(tile.fHoldDelay, 0.0);
  EXPECT_EQ(tile.fHoldStart, 0.0);
}

TEST_F(PlayTileTest, PartnersThatAreGoneGetNoHighlightAndATimedGameShowsNone) {
  tLoneNetwork net(fStage);
  tPlayTile& tile = mFreeTile();
  // Two of the three partners leave the board, so the pressed tile and one partner remain: 2
  // highlights in place of 4.
  int32_t hidden = 0;
  for (int32_t i = 0; i < fManager.mTileSpriteCount() && hidden < 2; ++i) {
    tPlayTile& other = fManager.mTileSprite(i);
    if (&other == &tile || !gTilesMatch(*other.mGetTile(), *tile.mGetTile())) continue;
    other.mGetTile()->fPos->fRemoved = 1;
    ++hidden;
  }
  fManager.mRefreshPlayScreen();
  mMouse(kEvtLeftDown, tile);
  fStage.fNow += tPlayTile::kHoldDelay;
  fManager.mIdle();
  EXPECT_EQ(mShownHighlights(), 2);
  mMouse(kEvtLeftUp, tile);
  net.mRunFrame();

  // A click still pending for seat 0 could get the next press refused, and a count of 0 would then
  // say nothing about the timed game.
  fManager.mGetBoard2().mClearPendingClick(0);
  fManager.mGetBoard2().mSetGameType(1);
  mMouse(kEvtLeftDown, mTileAt(25, 0, 0));
  // Twice the delay rules out that the highlights are merely late.
  fStage.fNow += tPlayTile::kHoldDelay * 2;
  fManager.mIdle();
  EXPECT_EQ(mShownHighlights(), 0);
}

TEST_F(PlayTileTest, ThePointerShowsWhetherATileIsFree) {
  mMouse(kEvtMouseMove, mFreeTile());
  EXPECT_EQ(fCursors.mCursor(0).mGetPictureName(), "VARC01");
  mMouse(kEvtMouseMove, mBlockedTile());
  EXPECT_EQ(fCursors.mCursor(0).mGetPictureName(), "MJC02");
  // With the option off a free tile gets the same picture as a blocked one, so the pointer no
  // longer tells them apart.
  fManager.mSetOptionOff(tTileGameUIManager::kOptionCursor);
  mMouse(kEvtMouseMove, mFreeTile());
  EXPECT_EQ(fCursors.mCursor(0).mGetPictureName(), "MJC02");
}

TEST_F(PlayTileTest, PendingTilesAndTheHintShowTheSelectionHighlight) {
  tPlayTile& tile = mFreeTile();
  tile.mGetTile()->fState = 7 + 2;  // pending for player 2
  fManager.mRefreshPlayScreen();
  EXPECT_TRUE(tile.mSelection().mIsShown());
  EXPECT_EQ(tile.mSelection().mGetPictureId(), gFindAssetIdByName("VARHBL14"));
  tile.mGetTile()->fState = 0;
  fManager.mRefreshPlayScreen();
  EXPECT_FALSE(tile.mSelection().mIsShown());
  // Show all moves: every tile of a possible pair.
  fManager.fShowAllMoves = 1;
  fManager.mRefreshPlayScreen();
  int32_t shown = 0;
  // The bounds ask for some tiles but not all, which holds without fixing how many moves this deal
  // offers.
  for (int32_t i = 0; i < fManager.mTileSpriteCount(); ++i) shown += fManager.mTileSprite(i).mSelection().mIsShown();
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, fManager.mTileSpriteCount());
}

TEST_F(PlayTileTest, ARemovalHidesTheTileAtOnceAndADamagedFaceDrawsTheBack) {
  tPlayTile& tile = mFreeTile();
  // State 12 asks for the removal and the refresh carries it out: it resets the state to 0, marks
  // the position removed, hides the sprites and starts the sparkle.
  tile.mGetTile()->fState = 12;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(tile.mGetTile()->fState, 0);
  EXPECT_EQ(tile.mGetTile()->fPos->fRemoved, 1);
  EXPECT_FALSE(tile.mIsShown() || tile.mFace().mIsShown() || tile.mShadow().mIsShown());
  // The sparkle plays alone over where the tile stood.
  tPlaySeq& sparkle = tile.mSequence();
  EXPECT_TRUE(sparkle.mIsAnimating());
  EXPECT_TRUE(sparkle.mIsShown());
  fScreen.mStage().mRunFrame();
  const tObjBase* frame = sparkle.mGetFirstChild();
  ASSERT_NE(frame, nullptr) << "the sparkle's first frame";
  const tRect& at = frame->mGetBounds();
  const tRect& where = tile.mGetBounds();
  // Centres are compared with a quarter of the tile as slack: on a tile of 40 by 50 the sparkle
  // may be 10 off across and 12 down.
  EXPECT_NEAR((at.fLeft + at.fRight) / 2, (where.fLeft + where.fRight) / 2, where.mWidth() / 4);
  EXPECT_NEAR((at.fTop + at.fBottom) / 2, (where.fTop + where.fBottom) / 2, where.mHeight() / 4);
  // It reaches the screen: the presented pixels under it change when it stops.
  const tRect shown = at;
  // Clipped to the 960 by 720 display, so a sparkle over the edge reads no pixel outside it. Both
  // calls use the same copied rectangle, so the two results can be compared index by index.
  const auto pixels = [&shown] {
    std::vector<uint8_t> found;
    for (int32_t y = std::max<int32_t>(shown.fTop, 0); y < std::min<int32_t>(shown.fBottom, 720); ++y)
      for (int32_t x = std::max<int32_t>(shown.fLeft, 0); x < std::min<int32_t>(shown.fRight, 960); ++x)
        found.push_back(gHeadlessDisplay().mPixel(x, y));
    return found;
  };
  const std::vector<uint8_t> sparkling = pixels();
  // The tile is already hidden, so stopping the sparkle and running one more frame leaves what
  // lies behind it; the difference is the sparkle's own pixels.
  sparkle.mHalt();
  fScreen.mStage().mRunFrame();
  const std::vector<uint8_t> after = pixels();
  ASSERT_EQ(sparkling.size(), after.size());
  int32_t differ = 0;
  for (size_t i = 0; i < after.size(); ++i) differ += sparkling[i] != after[i] ? 1 : 0;
  EXPECT_GT(differ, 50);

  tPlayTile& damaged = mBlockedTile();
  damaged.mGetTile()->fTileface = 149;  // from a peer or a file: no such face here
  tFaceCell cell;
  ASSERT_TRUE(damaged.mFace().mChooseCell(cell));
  EXPECT_EQ(cell.fRow, kBackCell.fRow);
  EXPECT_EQ(cell.fColumn, kBackCell.fColumn);
  EXPECT_NO_THROW(fScreen.mStage().mRunFrame());
}

TEST_F(PlayTileTest, TheFaceDownRulesOfTheTileMatchingScreen) {
  tPlayTile& tile = mFreeTile();
  tTileObj& t = *tile.mGetTile();
  // Pause and Facedown hide ordinary tiles, but pending ones (7 plus the player, here 8 and 11)
  // keep their face. State 2, a mere request, does not. A hidden face and face 144 give the back
  // with neither active, while face 141 in game type 9 shows unless paused.
  const struct {
    uint8_t fPaused, fFacedown, fHidden;
    int32_t fState, fFace, fGameType, fPowerKind;
    bool fBack;
  } cases[] = {
      {0, 0, 0, 0, 5, 0, 35, false},  {1, 0, 0, 0, 5, 0, 35, true},    {1, 0, 0, 8, 5, 0, 35, false},
      {0, 1, 0, 2, 5, 0, 35, true},   {0, 1, 0, 11, 5, 0, 35, false},  {0, 0, 1, 0, 5, 0, 35, true},
      {0, 0, 0, 0, 144, 0, 35, true}, {0, 0, 0, 0, 141, 9, 35, false}, {1, 0, 0, 0, 141, 9, 35, true},
  };
  // Each turn sets all seven inputs on the same tile, so no row depends on the one before it.
  for (const auto& c : cases) {
    fManager.fPaused = c.fPaused;
    fManager.fFacedownActive = c.fFacedown;
    t.fFaceHidden = c.fHidden;
    t.fState = c.fState;
    t.fTileface = c.fFace;
    fManager.mGetBoard2().mSetGameType(c.fGameType);
    fManager.mGetBoard2().mGetPowerKind() = uint16_t(c.fPowerKind);
    EXPECT_EQ(tile.mShowsBack(), c.fBack)
        << "paused " << int(c.fPaused) << " facedown " << int(c.fFacedown) << " hidden " << int(c.fHidden) << " state "
        << c.fState << " face " << c.fFace;
  }
  // The Corvane power kind has a cell of its own.
  fManager.fPaused = 0;
  // The tile still has the last row's values, face 141 in game type 9 with power kind 35. Clearing
  // the pause is enough to bring its face up again.
  tFaceCell cell;
  ASSERT_TRUE(tile.mFace().mChooseCell(cell));
  EXPECT_EQ(cell.fRow, kSpecialCell.fRow);
  EXPECT_EQ(cell.fColumn, kSpecialCell.fColumn);
}

}  // namespace
