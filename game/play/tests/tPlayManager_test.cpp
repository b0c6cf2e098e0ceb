// The play manager as a game runs on it: presses through the loopback to the host's answers and
// the won state, the answer times, which packets it takes from whom, the info boxes it makes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/board/tBuiltInLayouts.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/play/tPlayInfoBox.h"
#include "game/play/tPlayManager.h"
#include "game/play/tests/tPlayTestSupport.h"

namespace {

// A box that shows the number of tiles left, as the tile box does.
class tCountingBox : public tPlayInfoBox {
 public:
  explicit tCountingBox(eInfoBoxKind kind) : fKind(kind) {}
  void mPlace(tPlayManager& manager, int32_t area, uint8_t windstorm) override {
    fManager = &manager;
    fArea = area;
    fWindstorm = windstorm;
  }
  void mLayout() override { ++fLayouts; }
  void mUpdate() override { fShown = fManager->mGetBoard2().mNumTiles(); }

  eInfoBoxKind fKind;
  tPlayManager* fManager = nullptr;
  int32_t fArea = -1;
  uint8_t fWindstorm = 0;
  int32_t fLayouts = 0;
  int32_t fShown = -1;
};

class tBoxedManager : public tPlayManager {
 public:
  std::unique_ptr<tPlayInfoBox> mMakeInfoBox(eInfoBoxKind kind) override {
    return std::make_unique<tCountingBox>(kind);
  }
  tCountingBox& mBox(size_t i) { return static_cast<tCountingBox&>(*mInfoBoxes()[i]); }
  void mSetWindDirection(int32_t direction) override { fWind.push_back(direction); }
  void mStepWindAnimation() override { fWind.push_back(-1); }

  std::vector<int32_t> fWind;  // directions set, -1 for a step
};

// What the stage's frame does with the network object's events: every packet goes to the
// network object and the manager, then is deleted; the click results are kept.
struct tSeenPacket {
  intptr_t fType;
  uint32_t fStamp;      // the packet's time stamp
  uint32_t fClickTime;  // of an acknowledgement
  int32_t fAccepted;
};

// The face on each position of the board (-1 where none lies).
std::vector<int32_t> gFaces(tPairlockBase& board) {
  std::vector<int32_t> out;
  tTileLayout& layout = board.mGetLayout();
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) {
    const tTileObj* tile = layout.mPositionAt(i)->fTileObj;
    out.push_back(tile != nullptr ? tile->fTileface : -1);
  }
  return out;
}

// The board's encoding, as an arrangement packet carries it.
std::vector<uint8_t> gEncoded(tPairlockBase& board) {
  std::vector<uint8_t> blob(board.mEncodedSize() + board.mUndoPairsSize());
  blob.resize(board.mEncodeBoard(blob.data(), blob.size()));
  return blob;
}

class PlayManagerGameTest : public testing::Test {
 protected:
  void SetUp() override {
    gShowBuiltInBoard(fStage, fScreen, fManager);
    fNet = std::make_unique<tLoneNetwork>(fStage);
  }
  void TearDown() override { fScreen.mStage().mRemoveChild(&fManager, false); }

  // One frame: the network think, the events handed out, then the stage's periodic refresh.
  void mFrame() {
    tPairlockNetworkObj& net = fNet->fNet;
    net.mIdle();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      if (event.fType != kEvtApplication) continue;
      if (tClickResultEvent::mIs(event)) {
        fResults.push_back(tClickResultEvent::mFrom(event).fResult);
        continue;
      }
      net.mHandleEvent(event);
      if (!tPacketEvent::mIs(event)) continue;
      const tPairlockNetPacket* packet = net.mFindPacket(tPacketEvent::mFrom(event).fPacketId);
      tSeenPacket seen{tPacketEvent::mFrom(event).fPacketType, packet != nullptr ? packet->mGetTimeStamp() : 0, 0, -1};
      if (const auto* ack = net.mGetPacket<tPairlockTileClickedAckPacket>(event)) {
        seen.fClickTime = ack->mGetTime();
        seen.fAccepted = ack->mGetAccepted();
      }
      fSeen.push_back(seen);
      fManager.mHandleEvent(event);
      net.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
    fManager.mRefreshPlayScreen();
  }
  // A press and release on the tile itself (a neighbour on a higher layer may cover its face).
  void mPress(tPlayTile& tile) {
    tile.mClick(0);
    tile.mClick(2);
  }
  tPlayTile& mSpriteOn(const tTilePos* position) { return gTileAt(fManager, position->x, position->y, position->z); }
  // Feeds a decoded packet as if `sender` had sent it.
  void mDeliver(std::unique_ptr<tPairlockNetPacket> packet, int32_t sender, bool fromSelf) {
    ASSERT_TRUE(fNet->fNet.mPostPacket(std::move(packet), sender, fromSelf));
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      fManager.mHandleEvent(event);
      if (tPacketEvent::mIs(event)) fNet->fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
  }

  tTestPlayStage fStage;
  tScreenEnvironment fScreen;
  tBoxedManager fManager;
  std::unique_ptr<tLoneNetwork> fNet;
  std::vector<tSeenPacket> fSeen;
  std::vector<int32_t> fResults;
};

TEST_F(PlayManagerGameTest, ScriptedPairsThroughTheLoopbackPlayTheBoardToTheWonState) {
  tPairlockBase& board = fManager.mGetBoard2();
  // The built-in layout's two areas: the tile count and the helpful box of a classic game.
  ASSERT_EQ(fManager.mInfoBoxes().size(), 2u);
  EXPECT_EQ(fManager.mBox(0).fKind, eInfoBoxKind::kTileBox);
  EXPECT_EQ(fManager.mBox(1).fKind, eInfoBoxKind::kHelpfulBox);
  EXPECT_EQ(fManager.mBox(1).fArea, 1);
  EXPECT_GT(fManager.mBox(0).fLayouts, 0);
  EXPECT_EQ(fManager.mBox(0).fShown, 144);

  int32_t pairs = 0;
  while (board.mNumTiles() > 0 && pairs < 100) {
    board.mUpdateMoveList();
    ASSERT_FALSE(board.mMoveList().empty()) << "stuck after " << pairs << " pairs";
    const tPositionPair pair = board.mMoveList().front();
    for (const tTilePos* position : {pair.fFirst, pair.fSecond}) {
      mPress(mSpriteOn(position));
      // Selected once the host's acknowledgement is back, or removed with its partner.
      for (int32_t step = 0; step < 20 && board.mGetSelectedTile(0) != position->fTileObj && position->fRemoved == 0;
           ++step) {
        fStage.fNow += 10000;  // 10 ms frames
        mFrame();
      }
    }
    for (int32_t step = 0; step < 40 && pair.fSecond->fRemoved == 0; ++step) {
      fStage.fNow += 10000;
      mFrame();
    }
    ASSERT_TRUE(pair.fFirst->fRemoved != 0 && pair.fSecond->fRemoved != 0) << "pair " << pairs;
    EXPECT_EQ(fManager.mBox(0).fShown, board.mNumTiles());
    ++pairs;
  }
  EXPECT_EQ(pairs, 72);
  board.mUpdateMoveList();
  EXPECT_TRUE(board.mIsWon());
  EXPECT_EQ(fManager.mBox(0).fShown, 0);

  // Every click was answered, accepted, in the first 10 ms frame past its stamp + 130 ms.
  int32_t clicks = 0, acks = 0, removals = 0;
  for (const tSeenPacket& seen : fSeen) {
    if (seen.fType == kPacketTileClicked) ++clicks;
    if (seen.fType == kPacketPairRemoval) ++removals;
    if (seen.fType != kPacketTileClickedAck) continue;
    ++acks;
    EXPECT_EQ(seen.fAccepted, 1);
    EXPECT_EQ(seen.fStamp - seen.fClickTime, 140u);
  }
  EXPECT_EQ(clicks, 144);
  EXPECT_EQ(acks, 144);
  EXPECT_EQ(removals, 72);
  // The first tile of each pair was a selection (1), the second completed the pair (0).
  ASSERT_EQ(fResults.size(), 144u);
  for (size_t i = 0; i < fResults.size(); ++i) EXPECT_EQ(fResults[i], i % 2 == 0 ? 1 : 0) << i;
}

// What a click's acknowledgement plays: the click sound, the pair-removed sound where no
// animation shows the removal, and the kids' voices by the board's count (a full board, two
// tiles less, fewer), one pair after another.
TEST_F(PlayManagerGameTest, AClickAcknowledgementPlaysItsSoundsAndTheKidsVoicesByTheTileCount) {
  tPairlockBase& board = fManager.mGetBoard2();
  struct tCase {
    uint8_t fKids;
    bool fVoices, fAnimations;
    std::vector<int32_t> fFirstSounds, fFirstVoices, fPairSounds, fPairVoices;
  };
  const tCase cases[] = {
      {1, true, true, {0}, {16}, {0}, {25}},      // a full board: the good start
      {1, true, false, {0}, {16}, {0, 4}, {27}},  // two tiles less
      {1, true, true, {0}, {}, {0}, {}},          // fewer: no voice
      {1, false, true, {0}, {}, {0}, {}},         // voices off
      {0, true, false, {0}, {}, {0, 4}, {}},      // not the kids' game
      {0, true, true, {0}, {}, {0}, {}},
  };
  int32_t pair = 0;
  for (const tCase& c : cases) {
    SCOPED_TRACE(pair);
    fManager.fKidsGame = c.fKids;
    if (c.fVoices)
      fManager.mSetOptionOn(tTileGameUIManager::kOptionVoices);
    else
      fManager.mSetOptionOff(tTileGameUIManager::kOptionVoices);
    if (c.fAnimations)
      fManager.mSetOptionOn(tTileGameUIManager::kOptionAnimations);
    else
      fManager.mSetOptionOff(tTileGameUIManager::kOptionAnimations);
    board.mUpdateMoveList();
    ASSERT_FALSE(board.mMoveList().empty());
    const tPositionPair moves = board.mMoveList().front();
    const tTilePos* positions[2] = {moves.fFirst, moves.fSecond};
    for (int32_t i = 0; i < 2; ++i) {
      fStage.fSounds.clear();
      fStage.fVoices.clear();
      const size_t answered = fResults.size();
      mPress(mSpriteOn(positions[i]));
      for (int32_t step = 0; step < 30 && fResults.size() == answered; ++step) {
        fStage.fNow += 10000;
        mFrame();
      }
      ASSERT_EQ(fResults.size(), answered + 1) << "tile " << i << " was not answered";
      EXPECT_EQ(fStage.fSounds, i == 0 ? c.fFirstSounds : c.fPairSounds) << "tile " << i;
      EXPECT_EQ(fStage.fVoices, i == 0 ? c.fFirstVoices : c.fPairVoices) << "tile " << i;
    }
    for (int32_t step = 0; step < 40 && moves.fSecond->fRemoved == 0; ++step) {
      fStage.fNow += 10000;
      mFrame();
    }
    ASSERT_NE(moves.fSecond->fRemoved, 0);
    ++pair;
  }
}

// A new game sounds its start, and in the kids' game with the voices on its welcome too.
TEST_F(PlayManagerGameTest, ANewGameSoundsItsStartAndWelcomesTheKidsWithTheVoicesOn) {
  struct tCase {
    uint8_t fKids;
    bool fVoices;
    std::vector<int32_t> fSounds;
  };
  const tCase cases[] = {{0, true, {6}}, {1, true, {6, 23}}, {1, false, {6}}};
  for (const tCase& c : cases) {
    fManager.fKidsGame = c.fKids;
    if (c.fVoices)
      fManager.mSetOptionOn(tTileGameUIManager::kOptionVoices);
    else
      fManager.mSetOptionOff(tTileGameUIManager::kOptionVoices);
    fStage.fSounds.clear();
    fManager.mStartNewGame();
    EXPECT_EQ(fStage.fSounds, c.fSounds) << "kids " << int(c.fKids) << " voices " << c.fVoices;
    EXPECT_EQ(fManager.mGetBoard2().mNumTiles(), 144);
  }
}

TEST_F(PlayManagerGameTest, AloneAClickIsAnsweredOnceTheFrameClockPassesItsStampBy130Ms) {
  tPairlockBase& board = fManager.mGetBoard2();
  board.mUpdateMoveList();
  const tTilePos* position = board.mMoveList().front().fFirst;
  fStage.fNow = 10000000;  // the click is stamped 10,000 ms
  mPress(mSpriteOn(position));
  mFrame();
  ASSERT_EQ(board.mClickQueue().size(), 1u);
  EXPECT_EQ(board.mClickQueue()[0].fTime, 10000u);
  fStage.fNow = 10130999;
  mFrame();
  EXPECT_EQ(board.mClickQueue().size(), 1u);
  fStage.fNow = 10131000;
  mFrame();
  EXPECT_TRUE(board.mClickQueue().empty());
  mFrame();
  EXPECT_EQ(position->fTileObj->fState, 7);  // selected for seat 0
}

TEST_F(PlayManagerGameTest, PacketsCountOnlyFromTheMachinesEntitledToSendThem) {
  tPairlockBase& board = fManager.mGetBoard2();
  const std::vector<uint8_t> dealt = gEncoded(board);
  const auto faces = [&board] { return gFaces(board); };
  const std::vector<int32_t> dealtFaces = faces();
  board.mUpdateMoveList();
  const tPositionPair pair = board.mMoveList().front();
  tTileObj& first = *pair.fFirst->fTileObj;
  const int32_t a = first.fTileIndex, b = pair.fSecond->fTileObj->fTileIndex;
  const int32_t other = 3;  // a seat whose machine neither hosts nor plays seat 0
  fStage.fNow = 100000;     // 100 ms: clicks stamped 0 are not due yet

  // Clicks: only for a seat the sending machine plays, and only for tiles on the board.
  mDeliver(std::make_unique<tPairlockTileClickedPacket>(0, uint8_t(a)), other, false);
  mDeliver(std::make_unique<tPairlockTileClickedPacket>(1, uint8_t(a)), 0, true);
  mDeliver(std::make_unique<tPairlockTileClickedPacket>(0, 200), 0, true);
  mDeliver(std::make_unique<tPairlockTileClickedPacket>(7, uint8_t(a)), 0, true);
  EXPECT_TRUE(board.mClickQueue().empty());
  EXPECT_EQ(first.fState, 0);
  mDeliver(std::make_unique<tPairlockTileClickedPacket>(0, uint8_t(a)), 0, true);
  EXPECT_EQ(board.mClickQueue().size(), 1u);
  EXPECT_EQ(first.fState, 2);  // requested

  // Acknowledgements: only from the host, for a player 0 to 4 (5 only to release a tile).
  mDeliver(std::make_unique<tPairlockTileClickedAckPacket>(0, uint8_t(a), 1, 0), other, false);
  mDeliver(std::make_unique<tPairlockTileClickedAckPacket>(6, uint8_t(a), 1, 0), 0, true);
  mDeliver(std::make_unique<tPairlockTileClickedAckPacket>(5, uint8_t(a), 1, 0), 0, true);
  mDeliver(std::make_unique<tPairlockTileClickedAckPacket>(0, 144, 1, 0), 0, true);
  EXPECT_EQ(first.fState, 2);
  mDeliver(std::make_unique<tPairlockTileClickedAckPacket>(0, uint8_t(a), 1, 0), 0, true);
  EXPECT_EQ(first.fState, 7);  // selected
  mDeliver(std::make_unique<tPairlockTileClickedAckPacket>(5, uint8_t(a), 0, 0), 0, true);
  EXPECT_EQ(first.fState, 0);  // released

  // Pair removals: only from the host, for a matching pair on the board.
  mDeliver(std::make_unique<tPairlockPairRemovalPacket>(0, 0, uint8_t(a), uint8_t(b)), other, false);
  mDeliver(std::make_unique<tPairlockPairRemovalPacket>(0, 9, uint8_t(a), uint8_t(b)), 0, true);
  mDeliver(std::make_unique<tPairlockPairRemovalPacket>(0, 0, uint8_t(a), 150), 0, true);
  EXPECT_EQ(first.fState, 0);
  mDeliver(std::make_unique<tPairlockPairRemovalPacket>(0, 0, uint8_t(a), uint8_t(b)), 0, true);
  EXPECT_TRUE(tPlayTile::mIsBeingRemoved(first.fState));

  // An arrangement: from another machine it changes nothing; from the host it replaces the deal.
  board.mNewGame();
  const std::vector<int32_t> redealt = faces();
  ASSERT_NE(redealt, dealtFaces);
  mDeliver(std::make_unique<tPairlockArrangementPacket>(0xFF, dealt.data(), uint16_t(dealt.size())), other, false);
  EXPECT_EQ(faces(), redealt);
  mDeliver(std::make_unique<tPairlockArrangementPacket>(0xFF, dealt.data(), uint16_t(dealt.size())), 0, true);
  EXPECT_EQ(faces(), dealtFaces);
  EXPECT_EQ(fManager.mTileSpriteCount(), 144);
}

TEST_F(PlayManagerGameTest, ADamagedArrangementFromTheHostChangesNothing) {
  tPairlockBase& board = fManager.mGetBoard2();
  const tTileObj* first = board.mGetTile(0);
  const int32_t face = first->fTileface;
  fManager.mTileSprite(0).fHoldStart = 123;  // a new screen would have new play tiles
  const uint8_t junk[] = {0, 0, 0, 0, 0, 200, 1, 2, 3, 4, 5};
  mDeliver(std::make_unique<tPairlockArrangementPacket>(0xFF, junk, uint16_t(sizeof junk)), 0, true);
  EXPECT_EQ(board.mGetTile(0), first);
  EXPECT_EQ(first->fTileface, face);
  EXPECT_EQ(fManager.mTileSprite(0).fHoldStart, 123);
}

TEST_F(PlayManagerGameTest, AWindChangeSoundsAndTurnsTheAnimationOnlyInAWindstorm) {
  struct tCase {
    uint8_t fWindstorm;
    uint32_t fValue;
    std::vector<int32_t> fWind;
  };
  const tCase cases[] = {
      {1, 0, {1, -1}}, {1, 1, {0, -1}}, {1, 2, {2, -1}}, {1, 3, {}}, {0, 0, {}},
  };
  for (const tCase& c : cases) {
    fManager.fWind.clear();
    fStage.fSounds.clear();
    fManager.mGetBoard2().mSetModeFlag(c.fWindstorm);
    mDeliver(std::make_unique<tWindChangePacket>(0, c.fValue), 0, true);
    EXPECT_EQ(fStage.fSounds, std::vector<int32_t>{364}) << c.fValue;
    EXPECT_EQ(fManager.fWind, c.fWind) << int(c.fWindstorm) << " " << c.fValue;
  }
  fStage.fSounds.clear();
  mDeliver(std::make_unique<tWindChangePacket>(0, 0), 3, false);  // not from the host
  EXPECT_TRUE(fStage.fSounds.empty());
}

// A two-board table started alone: Ann on the left board (seat 0, the host) and seat 1 on the
// right, a person on a machine of its own or a computer opponent played here. Pump hands every
// event to the network object and both boards.
struct tTwoBoardTable {
  explicit tTwoBoardTable(int32_t rightFlag, const char* rightName) : fNetStage(fStage), fNet(fNetStage) {
    tEvtRecord drained;
    while (gGetEvtMgr().mPopEvent(drained)) {}
    fStage.fNow = 100000;  // clicks stamped 0 wait for their answer
    fStage.fNet = &fNet;
    tPairlockStartupInfo seats;
    seats.mGetKind(0) = seats.mGetKind(1) = 1;
    seats.mGetFlag(0) = 4;  // a person
    seats.mGetFlag(1) = rightFlag;
    seats.mGetName(0) = "Ann";
    seats.mGetName(1) = rightName;
    fNet.mStartGame(0, seats);
    for (int32_t frame = 0; frame < 3; ++frame) {
      fNet.mIdle();
      mPump();
    }
  }
  void mPump() {
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      if (event.fType != kEvtApplication) continue;
      fNet.mHandleEvent(event);
      fLeft.mHandleEvent(event);
      fRight.mHandleEvent(event);
      if (tPacketEvent::mIs(event)) fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
  }

  tTestPlayStage fStage;
  tTestNetStage fNetStage;
  tPairlockNetworkObj fNet;
  tPlayManager fLeft{tTileGameUIManager::kLeftHalf, 0};
  tPlayManager fRight{tTileGameUIManager::kRightHalf, 1};
};

TEST(PlayManagerBoards, EachBoardOfATwoBoardGameTakesItsOwnPlayersPackets) {
  tTwoBoardTable table(2, "Bot");  // a computer opponent, played here
  tPairlockNetworkObj& net = table.fNet;
  tPlayManager& left = table.fLeft;
  tPlayManager& right = table.fRight;
  const auto pump = [&] { table.mPump(); };
  ASSERT_TRUE(net.mIsLocalPlayer(1));
  for (tPlayManager* manager : {&left, &right}) gDealBuiltInBoard(manager->mGetBoard2(), kShowcaseSeed);
  left.mGetBoard2().mUpdateMoveList();
  const int32_t tile = left.mGetBoard2().mMoveList().front().fFirst->fTileObj->fTileIndex;
  ASSERT_TRUE(net.mPostPacket(std::make_unique<tPairlockTileClickedPacket>(1, uint8_t(tile)), 0, true));
  pump();
  EXPECT_TRUE(left.mGetBoard2().mClickQueue().empty());
  EXPECT_EQ(right.mGetBoard2().mClickQueue().size(), 1u);
}

// A power tile changes a seat's board on the machine that plays the seat, which sends it out: the
// other machines' copies of that board take it, no other board does, and no other machine may.
TEST(PlayManagerBoards, ASeatsBoardTakesItsArrangementFromTheMachineThatPlaysTheSeat) {
  tTwoBoardTable table(4, "Bo");  // two people: seat 1 is played by its own machine
  tPlayManager& left = table.fLeft;
  tPlayManager& right = table.fRight;
  const auto faces = [](tPairlockBase& board) { return gFaces(board); };
  tPairlockBase& bo = right.mGetBoard2();
  gDealBuiltInBoard(left.mGetBoard2(), kShowcaseSeed);
  gDealBuiltInBoard(bo, kShowcaseSeed + 1);
  const std::vector<uint8_t> shuffled = gEncoded(bo);
  const std::vector<int32_t> shuffledFaces = faces(bo);
  gDealBuiltInBoard(bo, kShowcaseSeed);
  const std::vector<int32_t> dealt = faces(bo);
  ASSERT_NE(dealt, shuffledFaces);
  const auto send = [&](uint8_t tag, int32_t sender) {
    ASSERT_TRUE(table.fNet.mPostPacket(
        std::make_unique<tPairlockArrangementPacket>(tag, shuffled.data(), uint16_t(shuffled.size())), sender, false));
    table.mPump();
  };
  send(1, 3);  // a machine that neither hosts nor plays seat 1
  EXPECT_EQ(faces(bo), dealt);
  send(0, 1);  // Bo's machine, for Ann's board
  EXPECT_EQ(faces(left.mGetBoard2()), dealt);
  send(1, 1);  // Bo's machine, for Bo's board
  EXPECT_EQ(faces(bo), shuffledFaces);
  EXPECT_EQ(faces(left.mGetBoard2()), dealt);
}

TEST_F(PlayManagerGameTest, AnEventLeftInTheQueueWhenTheNetworkResetsReachesNoPacket) {
  tPairlockBase& board = fManager.mGetBoard2();
  ASSERT_TRUE(fNet->fNet.mPostPacket(std::make_unique<tPairlockTileClickedPacket>(0, 5), 0, true));
  fNet->fNet.mReset(true);
  tEvtRecord event;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(event));
  EXPECT_FALSE(fManager.mHandleEvent(event));
  EXPECT_TRUE(board.mClickQueue().empty());
}

// The board's answers, with a network whose clock, latency and names the test sets.
class tScriptedNetwork : public tBoardNetwork {
 public:
  bool mHasPlayerNames() override { return fNames; }
  double mGetNetTime() override { return fNowMs * 1000.0; }
  uint32_t mGetMaxLatency() override { return fLatency; }
  void mSend(const tBoardCommand& command) override {
    if (const auto* ack = std::get_if<tClickAckCommand>(&command)) fAnswered.push_back(ack->fTile);
  }

  bool fNames = true;
  double fNowMs = 0;
  uint32_t fLatency = 0;
  std::vector<int32_t> fAnswered;
};

TEST(PlayManagerArbitration, TheRefreshAnswersAClickOnceItIsDue) {
  struct tCase {
    bool fNames;
    uint32_t fLatency;
    double fNowMs;
    bool fAnswered;
  };
  const tCase cases[] = {
      {true, 80, 10180, false},  // a network game 80 ms behind: stamp + 100 + 80 not yet passed
      {true, 80, 10181, true},  {true, 30, 10130, false},  // alone
      {true, 30, 10131, true},  {false, 30, 0, true},      // before the start-up packet everything is due at once
  };
  tTestPlayStage stage;
  for (const tCase& c : cases) {
    tPlayManager manager;
    tPairlockBase& board = manager.mGetBoard2();
    gDealBuiltInBoard(board, kShowcaseSeed);
    tScriptedNetwork net;
    net.fNames = c.fNames;
    net.fLatency = c.fLatency;
    net.fNowMs = c.fNowMs;
    board.mAttachNetwork(&net);
    board.mUpdateMoveList();
    const int32_t tile = board.mMoveList().front().fFirst->fTileObj->fTileIndex;
    board.mQueueClick({0, tile, 10000});
    manager.mRefreshPlayScreen();
    EXPECT_EQ(!net.fAnswered.empty(), c.fAnswered) << c.fLatency << " ms, now " << c.fNowMs;
    board.mAttachNetwork(nullptr);
  }
}

TEST(PlayManagerArbitration, NoBoardAnswersWhileAnyBoardOfTheTableIsEmpty) {
  tTestPlayStage stage;
  tPlayManager left(tTileGameUIManager::kLeftHalf, 0), right(tTileGameUIManager::kRightHalf, 1);
  gDealBuiltInBoard(left.mGetBoard2(), kShowcaseSeed);
  stage.fManagers[0] = &left;
  stage.fManagers[1] = &right;  // never dealt: no tiles
  tScriptedNetwork net;
  net.fNames = false;
  left.mGetBoard2().mAttachNetwork(&net);
  left.mGetBoard2().mQueueClick({0, 0, 10000});
  left.mRefreshPlayScreen();
  EXPECT_TRUE(net.fAnswered.empty());
  gDealBuiltInBoard(right.mGetBoard2(), kShowcaseSeed);
  left.mRefreshPlayScreen();
  EXPECT_EQ(net.fAnswered.size(), 1u);
  left.mGetBoard2().mAttachNetwork(nullptr);
}

TEST(PlayManagerInfoBoxes, EachAreaGetsTheBoxOfItsGame) {
  using K = eInfoBoxKind;
  struct tCase {
    int32_t fArea;
    tInfoBoxChoice fChoice;
    K fBox;
  };
  const auto choice = [](int32_t type, bool kids, bool kids2, bool tileCount, bool timer, bool prompts, bool wind) {
    tInfoBoxChoice c;
    c.fGameType = type;
    c.fKids = kids;
    c.fKidsTwoPlayer = kids2;
    c.fTileCount = tileCount;
    c.fTimer = timer;
    c.fPrompts = prompts;
    c.fWindstorm = wind;
    return c;
  };
  const tCase cases[] = {
      {0, choice(0, false, false, true, false, true, false), K::kTileBox},
      {0, choice(0, false, false, false, false, true, false), K::kNone},
      {0, choice(7, false, true, true, false, true, false), K::kTwoPlayerMostTilesBox},
      {0, choice(6, false, true, true, false, true, false), K::kTwoPlayerBestTimeBox},
      {0, choice(8, false, false, true, false, true, false), K::kTileBox},
      {1, choice(0, false, false, true, false, true, false), K::kHelpfulBox},
      {1, choice(0, false, false, true, false, true, true), K::kWindBox},
      {1, choice(0, false, false, true, true, false, false), K::kNone},
      {1, choice(5, true, false, true, false, true, false), K::kKids2PGameBox},  // whatever the type
      {1, choice(3, false, true, true, false, true, false), K::kKids1PGameBox},
      {1, choice(10, false, false, true, false, true, false), K::kScoreBox},
      {1, choice(4, false, false, true, false, true, false), K::kTimerBox},
      {1, choice(5, false, false, true, false, true, false), K::kArcadeBox},
      {1, choice(1, false, false, true, true, false, false), K::kTimerBox},
      {1, choice(1, false, false, true, false, true, false), K::kHelpfulBox},
      {1, choice(1, false, false, true, false, false, false), K::kNone},
      {2, choice(3, true, false, true, false, true, false), K::kKidsBox},
      {3, choice(6, false, true, true, false, true, false), K::kKidsTileSetBox},
      {2, choice(0, false, false, true, false, true, false), K::kNone},
      {4, choice(3, true, false, true, false, true, false), K::kNone},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(gChooseInfoBox(c.fArea, c.fChoice), c.fBox) << "area " << c.fArea << ", type " << c.fChoice.fGameType;
}

}  // namespace
