// Splicing: which payloads go in pieces and how they are cut, and the reassembly of pieces that
// come in any order, twice, from two senders, damaged, or never complete.
#include "game/net/tSpliceTable.h"

#include <gtest/gtest.h>

#include <numeric>

#include "game/net/tMahJonggPackets.h"
#include "game/net/tPacketFactory.h"
#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "tNetTestSupport.h"

namespace {

using tBytes = std::vector<uint8_t>;

// An options packet whose payload is `length` bytes (one byte of word, then the count and bytes).
std::unique_ptr<tMahJonggOptionsPacket> gOptions(size_t length) {
  // The count takes one byte when small and two when larger. For a length of 187, 186 bytes follow
  // the word, two of them are the count, and 184 are data. The check on the payload length below
  // catches a length this split can't produce.
  const size_t count = length - 1 - (length - 1 > 128 ? 2 : 1);
  tBytes data(count);
  // The values run 1, 2, 3 and wrap after 255, so neighbouring pieces differ and a rebuild that
  // swaps or shifts them fails the comparison.
  std::iota(data.begin(), data.end(), uint8_t{1});
  auto packet = std::make_unique<tMahJonggOptionsPacket>(7, data.data(), static_cast<uint32_t>(count));
  packet->mWrite();
  EXPECT_EQ(packet->mGetPayloadLength(), length);
  return packet;
}

tBytes gPayloadOf(const tPairlockNetPacket& packet) {
  return tBytes(packet.mGetData() + tPairlockNetPacket::kHeaderSize, packet.mGetData() + packet.mGetSize());
}

class SpliceTest : public testing::Test {
 protected:
  // Leaves a running game with this machine at seat 0 and the player names known, which the
  // splicing tests depend on: without names a long packet goes out whole. The event ring is shared
  // by the whole process, so leftovers of an earlier test are drained first.
  void SetUp() override {
    gDrainEventRing();
    fNet.mStartGame(0, gSeats("PPP--", {"Ann", "Bo", "Cy"}));
    gRunFrame(fNet);
    ASSERT_TRUE(fNet.mHasPlayerNames());
    gRunFrame(fNet);
  }
  void TearDown() override { gDrainEventRing(); }

  // The queued buffers, decoded.
  std::vector<std::unique_ptr<tPairlockNetPacket>> mQueued() {
    // Only reads the queue: the buffers stay there for the next mIdle to deliver.
    std::vector<std::unique_ptr<tPairlockNetPacket>> out;
    for (const tQueuedPacket& q : fNet.mGetInternalNetwork().mIncoming())
      out.push_back(gDecodePacket(q.fBytes.data(), q.fBytes.size()));
    return out;
  }

  // A piece of `whole` as its sender at `seat` would send it, stamped `stamp`.
  void mInjectPiece(const tPairlockNetPacket& whole, uint8_t index, uint8_t count, uint32_t key, int32_t seat,
                    uint32_t stamp = 0, int32_t lengthChange = 0) {
    const tBytes payload = gPayloadOf(whole);
    // An index past the end gives a piece of length zero instead of a read outside the payload.
    // With 400 bytes, index 2 starts at 350 and has 50 bytes, while index 200 would start at 35000
    // and gets none.
    const size_t offset = size_t{index} * tSpliceTable::kSpliceLimit;
    const size_t length = offset < payload.size() ? std::min(tSpliceTable::kSpliceLimit, payload.size() - offset) : 0;
    // The eight spare bytes let a test claim a length slightly above the true one, through
    // lengthChange, while the packet still reads inside this buffer.
    tBytes bytes(length + 8, 0xEE);
    if (length > 0) std::copy(payload.begin() + offset, payload.begin() + offset + length, bytes.begin());
    tPairlockSplicePacket piece(index, count, key, whole.mGetType(), static_cast<uint16_t>(payload.size()),
                                bytes.data(), static_cast<uint16_t>(length + lengthChange));
    const uint8_t* buffer = piece.mWrite();
    tBytes sent(buffer, buffer + piece.mGetSize() + tPairlockNetPacket::kSendSlack);
    // The stamp goes into the copy that is queued, after mWrite has produced the buffer.
    gSetPacketTimeStamp(sent.data(), stamp);
    fNet.mGetInternalNetwork().mIncoming().push_back(tQueuedPacket{std::move(sent), seat, false});
  }

  // The options packets rebuilt in one frame, with their senders.
  std::vector<std::pair<tBytes, int32_t>> mRebuilt(std::vector<uint32_t>* stamps = nullptr) {
    std::vector<std::pair<tBytes, int32_t>> out;
    // One mIdle turns queued buffers into events. The loop then runs until the ring is empty, so
    // the event posted when the last piece completes a packet is picked up in the same call.
    fNet.mIdle();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      fNet.mHandleEvent(event);
      if (const auto* options = fNet.mGetPacket<tMahJonggOptionsPacket>(event)) {
        out.emplace_back(gPayloadOf(*options), tPairlockNetworkObj::mEventSender(event));
        if (stamps != nullptr) stamps->push_back(options->mGetTimeStamp());
      }
      // The payload has been copied by now, so the packet can go. Pieces are deleted here too, as
      // the table must not depend on them after mHandleEvent.
      fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
    return out;
  }

  // Declared before fNet, which is built on it, so it is also destroyed after it. Tests move the
  // time through fNow.
  tFakeNetStage fStage;
  tPairlockNetworkObj fNet{fStage};
};

TEST_F(SpliceTest, PayloadsFrom187BytesGoInPiecesOf175) {
  tNetReportCapture reports;
  // The lengths sit on the edges: 186 is the longest that goes whole, although a piece holds only
  // 175; 350 divides exactly and must not give an empty third piece; 351 leaves a last piece of
  // one byte.
  const struct {
    size_t fLength;
    std::vector<uint16_t> fPieces;  // none: whole
  } cases[] = {{186, {}}, {187, {175, 12}}, {350, {175, 175}}, {351, {175, 175, 1}}, {31993, {}}};
  for (const auto& c : cases) {
    std::vector<uint16_t> expected = c.fPieces;
    // 182 full pieces make 31850 bytes and the last one carries the remaining 143. The table's
    // empty list is replaced here, so this case is not taken for a whole packet.
    if (c.fLength == 31993) expected = std::vector<uint16_t>(182, 175), expected.push_back(143);
    auto whole = gOptions(c.fLength);
    gSendPacket(fNet, *whole);
    std::vector<uint16_t> pieces;
    for (const auto& queued : mQueued()) {
      if (expected.empty()) {
        EXPECT_EQ(queued->mGetType(), kPacketMJOptions) << c.fLength;
        continue;
      }
      ASSERT_EQ(queued->mGetType(), kPacketSplice) << c.fLength;
      const auto& piece = static_cast<const tPairlockSplicePacket&>(*queued);
      EXPECT_EQ(piece.mGetIndex(), pieces.size());
      EXPECT_EQ(piece.mGetCount(), expected.size());
      EXPECT_EQ(piece.mGetWholeType(), kPacketMJOptions);
      EXPECT_EQ(piece.mGetWholeLength(), c.fLength);
      // The upper 16 bits of a key made by the sender hold its seat, which is 0 here.
      EXPECT_EQ(piece.mGetKey() >> 16, 0u) << "the local seat";
      pieces.push_back(piece.mGetLength());
    }
    EXPECT_EQ(pieces, expected) << c.fLength;
    // Also empties the queue, so the next length starts with no pieces from this one.
    const auto rebuilt = mRebuilt();
    ASSERT_EQ(rebuilt.size(), 1u) << c.fLength;
    EXPECT_EQ(rebuilt[0].first, gPayloadOf(*whole)) << c.fLength;
    EXPECT_EQ(rebuilt[0].second, 0);
  }
  // Reported once because 350 is the only spliced length here that is an exact multiple of 175,
  // where the piece count has to be reduced by one.
  EXPECT_EQ(reports.mCount("BUGFIX decrementing totalPackets"), 1);
  EXPECT_EQ(reports.mCount("splice Length=187 type=30"), 1);
}

TEST_F(SpliceTest, NothingIsSplicedBeforeTheNamesAndTheStartupNever) {
  // No game has been started on this object, so it has no names and the 350 bytes stay in one
  // buffer.
  tPairlockNetworkObj fresh(fStage);
  auto whole = gOptions(350);
  gSendPacket(fresh, *whole);
  ASSERT_EQ(fresh.mGetInternalNetwork().mIncoming().size(), 1u);
  EXPECT_EQ(gPacketType(fresh.mGetInternalNetwork().mIncoming().front().fBytes.data()), kPacketMJOptions);

  tPairlockStartupInfo longNames = gSeats("PPPPP", {});
  // Five names of 40 letters are 200 bytes on their own, which puts the startup packet above the
  // splice threshold. The last check of the test confirms that, since a short packet would go
  // whole anyway.
  for (int32_t seat = 0; seat < 5; ++seat) longNames.mGetName(seat) = tString(std::string(40, 'a' + seat).c_str());
  fNet.mStartGame(0, longNames);
  ASSERT_EQ(fNet.mGetInternalNetwork().mIncoming().size(), 1u);
  const tBytes& startup = fNet.mGetInternalNetwork().mIncoming().front().fBytes;
  EXPECT_EQ(gPacketType(startup.data()), kPacketStartup);
  EXPECT_GT(gPacketPayloadLength(startup.data()), 187u);
}

TEST_F(SpliceTest, PiecesInAnyOrderAndTwiceRebuildOnceFromTheirSender) {
  auto whole = gOptions(500);  // three pieces
  std::vector<uint32_t> stamps;
  // The last piece comes first, so the entry has to be opened by whichever piece arrives, with the
  // total taken from that piece. The key carries seat 1 in its upper half and 5 below.
  mInjectPiece(*whole, 2, 3, 0x10005, 1, 300);
  mInjectPiece(*whole, 0, 3, 0x10005, 1, 301);
  mInjectPiece(*whole, 2, 3, 0x10005, 1, 302);  // a second copy: not the missing piece
  EXPECT_TRUE(mRebuilt().empty());
  mInjectPiece(*whole, 1, 3, 0x10005, 1, 303);
  const auto rebuilt = mRebuilt(&stamps);
  ASSERT_EQ(rebuilt.size(), 1u);
  EXPECT_EQ(rebuilt[0].first, gPayloadOf(*whole));
  EXPECT_EQ(rebuilt[0].second, 1);
  EXPECT_EQ(stamps, (std::vector<uint32_t>{300})) << "the stamp of the piece that opened the entry";
  // Completion removes the entry, so nothing is left to age out later.
  EXPECT_EQ(fNet.mGetSpliceTable().mCount(), 0u);
}

TEST_F(SpliceTest, TwoSendersWithTheSameKeyAreKeptApart) {
  auto first = gOptions(300);
  auto second = gOptions(301);
  // Entries are told apart by sender as well as by key. Seat 2's second piece arrives before seat
  // 1's, so its packet completes first and the results come out in the reverse of the order they
  // were opened.
  mInjectPiece(*first, 0, 2, 9, 1);
  mInjectPiece(*second, 0, 2, 9, 2);
  mInjectPiece(*second, 1, 2, 9, 2);
  mInjectPiece(*first, 1, 2, 9, 1);
  const auto rebuilt = mRebuilt();
  ASSERT_EQ(rebuilt.size(), 2u);
  EXPECT_EQ(rebuilt[0].first, gPayloadOf(*second));
  EXPECT_EQ(rebuilt[0].second, 2);
  EXPECT_EQ(rebuilt[1].first, gPayloadOf(*first));
  EXPECT_EQ(rebuilt[1].second, 1);
}

TEST_F(SpliceTest, MalformedPiecesAreDroppedAndChangeNothing) {
  tNetReportCapture reports;
  auto whole = gOptions(400);  // three pieces: 175, 175, 50
  auto other = gOptions(401);
  tBytes filler(31994, 1);
  // Each text must occur in the report of the check that rejects the piece. The cases share key 77
  // and seat 1 with the open entry, so a bad piece that got through would damage it. The piece of
  // the 401-byte packet is valid by itself, with three pieces as well, and fails only against the
  // length of 400 already recorded.
  const struct {
    const char* fWhat;
    uint8_t fIndex, fCount;
    const tPairlockNetPacket* fWhole;
    int32_t fLengthChange;
  } cases[] = {
      {"no pieces", 0, 0, whole.get(), 0},
      {"index past the count", 3, 3, whole.get(), 0},
      {"index past the count", 200, 3, whole.get(), 0},
      {"count disagrees with the length", 0, 2, whole.get(), 0},
      {"count disagrees with the length", 0, 9, whole.get(), 0},
      {"piece length", 0, 3, whole.get(), -1},
      {"piece length", 2, 3, whole.get(), 1},
      {"disagrees with the pieces before it", 1, 3, other.get(), 0},
  };
  mInjectPiece(*whole, 0, 3, 77, 1);  // opens the entry
  for (const auto& c : cases) mInjectPiece(*c.fWhole, c.fIndex, c.fCount, 77, 1, 0, c.fLengthChange);
  EXPECT_TRUE(mRebuilt().empty());
  for (const auto& c : cases) EXPECT_GE(reports.mCount(c.fWhat), 1) << c.fWhat;
  // One report for each of the eight cases, so the piece that opened the entry was not among those
  // dropped.
  EXPECT_EQ(reports.mCount("splice piece dropped"), 8);
  // A whole length past the buffer is refused before anything else.
  tPairlockSplicePacket tooLong(0, 184, 78, kPacketMJOptions, 32100, filler.data(), 175);
  // 32100 bytes do need 184 pieces, and the first would hold 175, so count and piece length agree
  // and only the limit on the whole length can refuse it.
  gInject(fNet, tooLong, 1);
  EXPECT_TRUE(mRebuilt().empty());
  EXPECT_EQ(reports.mCount("whole length past the buffer"), 1);
  // The entry that was opened still completes with its own pieces.
  mInjectPiece(*whole, 1, 3, 77, 1);
  mInjectPiece(*whole, 2, 3, 77, 1);
  const auto rebuilt = mRebuilt();
  ASSERT_EQ(rebuilt.size(), 1u);
  EXPECT_EQ(rebuilt[0].first, gPayloadOf(*whole));
}

TEST_F(SpliceTest, IncompleteEntriesAgeOutAndAtMost32StayOpenForEachSender) {
  tNetReportCapture reports;
  auto whole = gOptions(300);
  mInjectPiece(*whole, 0, 2, 1, 1);
  mRebuilt();
  // One step past the limit. The late second half does not revive the old entry but opens a new
  // one, which is why the table still holds one afterwards.
  fStage.fNow += tSpliceTable::kMaxAge + 1;
  mInjectPiece(*whole, 1, 2, 1, 1);  // too late: its first half is gone
  EXPECT_TRUE(mRebuilt().empty());
  EXPECT_EQ(reports.mCount("timed out with 1 of 2 pieces"), 1);
  EXPECT_EQ(fNet.mGetSpliceTable().mCount(), 1u);

  // Forty entries from seat 2, against a limit of 32, push out eight. Time moves by one for each,
  // so their ages differ and the oldest, starting with key 100, go first.
  for (uint32_t key = 100; key < 140; ++key) {
    fStage.fNow += 1;
    mInjectPiece(*whole, 0, 2, key, 2);
    mRebuilt();
  }
  EXPECT_EQ(fNet.mGetSpliceTable().mCountFrom(2), tSpliceTable::kMaxOpen);
  EXPECT_EQ(fNet.mGetSpliceTable().mCount(), tSpliceTable::kMaxOpen + 1) << "seat 1's entry stays";
  EXPECT_EQ(reports.mCount("too many open splices"), 8);
  // With its first half gone, this piece can't complete anything, while key 139 is the newest and
  // still has its entry. Only one packet is therefore rebuilt.
  mInjectPiece(*whole, 1, 2, 100, 2);  // its entry gave way
  mInjectPiece(*whole, 1, 2, 139, 2);
  const auto rebuilt = mRebuilt();
  ASSERT_EQ(rebuilt.size(), 1u);
  EXPECT_EQ(rebuilt[0].second, 2);
}

// However many entries one seated peer opens, it evicts only its own: the packet another machine
// (the host's among them) is halfway through still completes.
TEST_F(SpliceTest, ASenderNeverEvictsAnotherSendersEntry) {
  auto whole = gOptions(400);
  for (const int32_t victim : {0, 1}) {
    // The flooder is always a different seat. The second round makes seat 0, the local one, the
    // flooder, so the limit is shown to hold for it too.
    const int32_t flooder = victim == 0 ? 2 : 0;
    mInjectPiece(*whole, 0, 3, 5, victim);
    mInjectPiece(*whole, 1, 3, 5, victim);
    mRebuilt();
    for (uint32_t key = 1000; key < 1100; ++key) {
      fStage.fNow += 1;
      mInjectPiece(*whole, 0, 3, key, flooder);
    }
    mRebuilt();
    EXPECT_EQ(fNet.mGetSpliceTable().mCountFrom(flooder), tSpliceTable::kMaxOpen);
    mInjectPiece(*whole, 2, 3, 5, victim);
    const auto rebuilt = mRebuilt();
    ASSERT_EQ(rebuilt.size(), 1u) << "seat " << victim;
    EXPECT_EQ(rebuilt[0].first, gPayloadOf(*whole));
    EXPECT_EQ(rebuilt[0].second, victim);
    // Removes the flooder's unfinished entries, so the second round starts from an empty table.
    fNet.mGetSpliceTable().mClear();
  }
}

TEST_F(SpliceTest, ARebuiltPacketWaitsWhenTheEventRingIsFull) {
  auto whole = gOptions(300);
  mInjectPiece(*whole, 0, 2, 5, 1);
  mInjectPiece(*whole, 1, 2, 5, 1);
  fNet.mIdle();
  tEvtRecord filler;
  filler.fType = kEvtTimer;
  tEvtRecord first;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(first));
  // Posting until it fails fills the ring behind the second piece's event, which is still waiting
  // at the front.
  while (gPostEvent(filler)) {}
  fNet.mHandleEvent(first);  // the first piece
  tEvtRecord second;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(second));
  ASSERT_EQ(second.fType, kEvtApplication);
  // Popping the second piece freed one slot. It is taken again, or the completed packet's event
  // would fit and the fallback would not be tested.
  ASSERT_TRUE(gPostEvent(filler));  // full again
  fNet.mHandleEvent(second);        // completes: no room for the event
  // The rebuilt packet goes back into the incoming queue instead of being lost. Once the ring is
  // drained, the next mIdle delivers it with its original sender.
  EXPECT_EQ(fNet.mGetInternalNetwork().mIncoming().size(), 1u);
  gDrainEventRing();
  const auto rebuilt = mRebuilt();
  ASSERT_EQ(rebuilt.size(), 1u);
  EXPECT_EQ(rebuilt[0].first, gPayloadOf(*whole));
  EXPECT_EQ(rebuilt[0].second, 1);
}

}  // namespace

namespace {

// A packet sent after a spliced one reaches the handlers after it, however many pieces it took.
TEST_F(SpliceTest, APacketSentAfterASplicedOneIsHandledAfterIt) {
  // 187 bytes make two pieces and 600 make four (175, 175, 175, 75), so the click has to wait
  // behind a different number of pieces.
  for (size_t length : {187u, 600u}) {
    auto whole = gOptions(length);
    gSendPacket(fNet, *whole);
    tPairlockTileClickedPacket click(0, 9);
    gSendPacket(fNet, click);
    std::vector<uint8_t> order;
    // Several frames are allowed, so the test fixes the order of handling but not the frame in
    // which each packet arrives.
    for (int32_t frame = 0; frame < 3; ++frame) {
      fNet.mIdle();
      tEvtRecord event;
      while (gGetEvtMgr().mPopEvent(event)) {
        fNet.mHandleEvent(event);
        if (tPacketEvent::mIs(event)) {
          const uint8_t type = uint8_t(tPacketEvent::mFrom(event).fPacketType);
          // The pieces raise packet events of their own; only what a handler would act on is
          // compared.
          if (type != kPacketSplice) order.push_back(type);
          fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
        }
      }
    }
    EXPECT_EQ(order, (std::vector<uint8_t>{kPacketMJOptions, kPacketTileClicked})) << length;
  }
}

}  // namespace
