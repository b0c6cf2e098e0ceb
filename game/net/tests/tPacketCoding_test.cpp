// The field coders and every packet class: golden bytes of the wire forms, one round trip of
// every class, truncation on both sides, and the factory's refusals.
#include <gtest/gtest.h>

#include <climits>
#include <typeinfo>
#include <memory>
#include <vector>

#include "game/net/tMahJonggPackets.h"
#include "game/net/tPacketFactory.h"
#include "game/net/tPacketFields.h"
#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tRVPackets.h"
#include "engine/foundation/tVarCoding.h"
#include "tNetTestSupport.h"

namespace {

using tBytes = std::vector<uint8_t>;

// Encodes into a stack buffer of the largest size and copies only as many bytes as the encoder
// reports, so the length is compared together with the content. 200 comes back as C8 01: the low
// seven bits 0x48 with the continuation bit, then 1.
tBytes gVarU(uint32_t value) {
  uint8_t out[kMaxVarU32Bytes];
  return tBytes(out, out + gEncodeVarU32(out, value));
}

// The same trimming for the signed coder, whose first byte holds less of the value than the
// unsigned one: 200 becomes 88 03 here.
tBytes gVarS(int32_t value) {
  uint8_t out[kMaxVarS32Bytes];
  return tBytes(out, out + gTextEncodeVarSigned(out, value));
}

// Each byte holds seven bits, lowest group first, and its high bit says that another byte follows.
// 300 splits into 0x2C and 2, hence AC 02. The cases sit near the length borders: 127 is the last
// one-byte value, and 0xFFFFFFFF fills five bytes.
TEST(VarCodingTest, UnsignedGoldenBytesAndRoundTrip) {
  const struct {
    uint32_t fValue;
    tBytes fBytes;
  } cases[] = {{0, {0x00}},
               {127, {0x7F}},
               {200, {0xC8, 0x01}},
               {300, {0xAC, 0x02}},
               {65535, {0xFF, 0xFF, 0x03}},
               {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}};
  for (const auto& c : cases) {
    EXPECT_EQ(gVarU(c.fValue), c.fBytes) << c.fValue;
    // Starts at 1, a value none of the cases holds, so a decoder that returned the right length
    // but never stored its result would fail.
    uint32_t back = 1;
    EXPECT_EQ(gDecodeVarU32(c.fBytes.data(), c.fBytes.size(), back), c.fBytes.size());
    EXPECT_EQ(back, c.fValue);
  }
}

// The first byte gives bit 7 to continuation, bit 6 to the sign and six bits to the magnitude;
// later bytes carry seven bits each. -5 is 0x40 + 5 = 0x45. -64 has a magnitude that no longer
// fits six bits, so it becomes C0 01. INT_MIN needs the magnitude 2^31, which an int32_t cannot
// hold, so negating it as a signed value would overflow.
TEST(VarCodingTest, SignedGoldenBytesAndRoundTrip) {
  const struct {
    int32_t fValue;
    tBytes fBytes;
  } cases[] = {{0, {0x00}},
               {-5, {0x45}},
               {63, {0x3F}},
               {-64, {0xC0, 0x01}},
               {64, {0x80, 0x01}},
               {200, {0x88, 0x03}},
               {-100, {0xE4, 0x01}},
               {INT_MIN, {0xC0, 0x80, 0x80, 0x80, 0x10}},
               {INT_MAX, {0xBF, 0xFF, 0xFF, 0xFF, 0x0F}}};
  for (const auto& c : cases) {
    EXPECT_EQ(gVarS(c.fValue), c.fBytes) << c.fValue;
    int32_t back = 1;
    EXPECT_EQ(gTextDecodeVarSigned(c.fBytes.data(), c.fBytes.size(), back), c.fBytes.size());
    EXPECT_EQ(back, c.fValue);
  }
}

// The inputs are no bytes at all, runs that end while the continuation bit still asks for more,
// and a run longer than the five bytes a 32-bit value can take. Both decoders report failure by
// returning 0, so a caller has to test the length: the output still holds its old value, 7 here.
TEST(VarCodingTest, DecodersNeverReadPastTheirBytesAndLeaveTheValue) {
  const tBytes cases[] = {{}, {0x80}, {0xFF, 0xFF}, {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}};
  for (const tBytes& bytes : cases) {
    uint32_t u = 7;
    int32_t s = 7;
    EXPECT_EQ(gDecodeVarU32(bytes.data(), bytes.size(), u), 0u);
    EXPECT_EQ(gTextDecodeVarSigned(bytes.data(), bytes.size(), s), 0u);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(s, 7);
  }
}

// The form is a unit count followed by each unit as a var-int. The zero in the middle is counted
// and kept, so the four units take 1 + 4 bytes. The buffer is sized with gVarListSize before
// encoding. A count of 9 with one byte behind it yields 0 and leaves the target string as it was.
TEST(VarCodingTest, RawStringsKeepZeroUnitsAndRefuseShortCounts) {
  tString text(u"ab");
  text.mAppendChar(0);
  text.mAppendChar(u'c');
  tBytes bytes(gVarListSize(text));
  ASSERT_EQ(gEncodeVarList(bytes.data(), text), 5u);
  EXPECT_EQ(bytes, (tBytes{0x04, 0x61, 0x62, 0x00, 0x63}));
  tString back("old");
  EXPECT_EQ(gDecodeVarList(bytes.data(), bytes.size(), back), 5u);
  EXPECT_EQ(back.mGetLength(), 4);
  EXPECT_TRUE(back == text);
  const tBytes shortCount = {0x09, 0x61};
  EXPECT_EQ(gDecodeVarList(shortCount.data(), shortCount.size(), back), 0u);
  EXPECT_TRUE(back == text);
}

// The payload bytes of a packet as it would be sent.
tBytes gPayload(tPairlockNetPacket& packet) {
  // The write comes first because the size and the payload are read from what it builds. The bytes
  // are copied out, so the result stays valid after the packet is gone.
  const uint8_t* buffer = packet.mWrite();
  return tBytes(buffer + tPairlockNetPacket::kHeaderSize, buffer + packet.mGetSize());
}

tBytes gRepeat(const tBytes& part, int32_t times) {
  tBytes out;
  for (int32_t i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The data block and the parameter bytes the packets below carry.
tBytes gBlock() { return {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0xFF}; }

// The cast wraps values past 255, so index 37 gives 259 - 256 = 3. Since 7 is odd, no value
// repeats within 100 entries, and a shifted or lost parameter byte shows up in a comparison.
tBytes gParameters(int32_t count) {
  tBytes out;
  for (int32_t i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(i * 7));
  return out;
}

// Takes the left side by value, so the sum is a new run and neither operand changes. This lets the
// expected rows append a block to their leading bytes.
tBytes operator+(tBytes head, const tBytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(PacketWireTest, GoldenPayloads) {
  tPairlockStartupInfo ann;
  ann.mGetKind(0) = 1;
  ann.mGetFlag(0) = 4;
  ann.mGetName(0) = "Ann";
  tPairlockBasicStartupPacket startup(ann);
  tBytes annBytes = {0x01, 0x04, 0x03, 0x41, 0x6E, 0x6E};
  // An empty seat still takes three bytes: kind 0, flag 1 as the default, and a name of length 0.
  // All five seats are sent, so one filled seat is followed by four of these.
  const tBytes emptySeats = gRepeat({0x00, 0x01, 0x00}, 4);
  annBytes.insert(annBytes.end(), emptySeats.begin(), emptySeats.end());
  EXPECT_EQ(gPayload(startup), annBytes);

  tPairlockMousePacket mouse;
  // An unset position has 0xFFFF in both halves, so each seat's word is 0xFFFFFFFF and takes the
  // full five var-int bytes.
  EXPECT_EQ(gPayload(mouse), gRepeat({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 5));

  tPairlockScoresPacket noScores;
  EXPECT_EQ(gPayload(noScores), (tBytes{0x00, 0x00}));
  const uint8_t players[] = {1, 3};
  const uint16_t scores[] = {300, 5};
  tPairlockScoresPacket twoScores(9, 2, players, scores);
  // The count goes out ahead of the constructor's first argument: 02, then 09. Each entry then
  // interleaves a player and a score, so player 1 with 300 is 01 AC 02 and player 3 with 5 is 03
  // 05.
  EXPECT_EQ(gPayload(twoScores), (tBytes{0x02, 0x09, 0x01, 0xAC, 0x02, 0x03, 0x05}));

  const int32_t three[] = {20, 21, 200};
  tMahJonggSetDecisionPacket decision(2, 1, 0, three, 3);
  tBytes decisionBytes = {0x02, 0x01, 0x00, 0x14, 0x15, 0x88, 0x03};
  // The packet has fourteen tile slots whatever number is given. The eleven left over hold -1,
  // which the signed coder writes as 0x41, while tile 200 becomes 88 03.
  const tBytes unused = gRepeat({0x41}, 11);
  decisionBytes.insert(decisionBytes.end(), unused.begin(), unused.end());
  EXPECT_EQ(gPayload(decision), decisionBytes);

  // A null block is accepted together with a count of 0, and just the count is written after the
  // first field.
  tMahJonggOptionsPacket noOptions(5, nullptr, 0);
  EXPECT_EQ(gPayload(noOptions), (tBytes{0x05, 0x00}));

  // The -1 travels as one raw byte, 0xFF. The signed var-int coder would have produced 0x41
  // instead.
  tMahJonggNagareChoicePacket nagare(1, -1);
  EXPECT_EQ(gPayload(nagare), (tBytes{0x01, 0xFF}));

  tChatPacket chat(2, "abc");
  EXPECT_EQ(gPayload(chat), (tBytes{0x02, 0x03, 0x61, 0x62, 0x63}));
  tChatPacket silent(2, "");
  EXPECT_EQ(gPayload(silent), (tBytes{0x02, 0x00}));

  // The tile is a raw byte and the time a var-int: 143 is 8F alone, whereas 200 becomes C8 01.
  tPairlockTileClickedAckPacket ack(1, 143, 1, 200);
  EXPECT_EQ(gPayload(ack), (tBytes{0x01, 0x8F, 0x01, 0xC8, 0x01}));
}

// Four time bytes, a two-byte length and the type make seven header bytes. The length counts the
// payload alone: seat 3 takes one byte and 300 takes two, so it reads 3 while the whole packet is
// 10 bytes.
TEST(PacketWireTest, HeaderIsLittleEndianTimeLengthType) {
  tPairlockReadyPacket ready(3, 300);
  ready.mWrite();
  const uint8_t* data = ready.mGetData();
  EXPECT_EQ(tBytes(data, data + 10), (tBytes{0, 0, 0, 0, 0x03, 0x00, 13, 0x03, 0xAC, 0x02}));
  EXPECT_EQ(ready.mGetSize(), 10u);
}

TEST(PacketWireTest, DefaultPointerAnswersUnknownAndSeatsPastFourAnswerUnknown) {
  tPairlockMousePacket mouse;
  for (int32_t seat = 0; seat < 5; ++seat) {
    EXPECT_EQ(mouse.mGetX(seat), 0xFFFF);
    EXPECT_EQ(mouse.mGetY(seat), 0xFFFF);
  }
  mouse.mSetPosition(2, 640, 12);
  EXPECT_EQ(mouse.mGetX(2), 640);
  EXPECT_EQ(mouse.mGetY(2), 12);
  EXPECT_EQ(mouse.mGetX(5), 0xFFFF);
  EXPECT_EQ(mouse.mGetY(7), 0xFFFF);
}

// A received pointer packet splits each seat's word into x (high half) and y (low half); seats the
// sender left out stay unknown.
TEST(PacketWireTest, AReceivedPointerPacketAnswersEachSeatsPosition) {
  tNetReportCapture reports;
  // Seat 0 at (959, 719), seat 1 at (0, 65535), seat 2 at (65535, 0); seats 3 and 4 missing.
  const tBytes wire = {0,    0,    0,    0,    12,   0,    kPacketMouse, 0xCF, 0x85, 0xFC,
                       0x1D, 0xFF, 0xFF, 0x03, 0x80, 0x80, 0xFC,         0xFF, 0x0F};
  // Seat 0 packs to (959 << 16) | 719 = 0x03BF02CF, which is CF 85 FC 1D as a var-int. Seat 1 is
  // 0x0000FFFF in three bytes and seat 2 is 0xFFFF0000 in five, which gives the header length of
  // 12. A known 65535 in one half therefore has to coexist with a real value in the other.
  std::unique_ptr<tPairlockNetPacket> packet = gDecodePacket(wire.data(), wire.size());
  auto* mouse = dynamic_cast<tPairlockMousePacket*>(packet.get());
  ASSERT_NE(mouse, nullptr);
  const uint16_t expected[5][2] = {{959, 719}, {0, 0xFFFF}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF}};
  for (int32_t seat = 0; seat < 5; ++seat) {
    EXPECT_EQ(mouse->mGetX(seat), expected[seat][0]) << seat;
    EXPECT_EQ(mouse->mGetY(seat), expected[seat][1]) << seat;
  }
  EXPECT_EQ(mouse->mGetX(-1), 0xFFFF);
  EXPECT_EQ(reports.mCount("INCOMING NETWORK PACKET TRUNCATED"), 2) << "one for each missing seat";
  // A seat outside 0 to 4 is not written.
  mouse->mSetPosition(5, 1, 2);
  mouse->mSetPosition(-1, 1, 2);
  const tBytes sent = gPayload(*mouse);
  // Writing the packet again sends all five seats: the twelve received bytes come back unchanged,
  // followed by an unknown word for each of the two seats that had been missing.
  EXPECT_EQ(sent, (tBytes(wire.begin() + 7, wire.end()) + gRepeat({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 2)));
}

TEST(StartupInfoTest, EqualityCountAndSavedForms) {
  tPairlockStartupInfo a, b;
  EXPECT_TRUE(a == b);
  b.mGetKind(3) = 1;
  EXPECT_FALSE(a == b);
  a.mGetKind(3) = 1;
  a.mGetFlag(1) = 4;
  a.mGetName(1) = "Bo";
  // Seat 3 counts with nothing but its kind set, and seat 1 counts although its kind is still 0. A
  // name alone is not enough, as the test of seats outside the record shows.
  EXPECT_EQ(a.mCountPlayers(), 2);

  for (bool isSigned : {false, true}) {
    tBytes saved;
    const size_t n = isSigned ? a.mEncodeSigned(saved) : a.mEncode(saved);
    EXPECT_EQ(n, saved.size());
    tPairlockStartupInfo back;
    // The decoder advances this position past what it read, so ending at the saved size proves
    // that no byte was left over.
    size_t cursor = 0;
    EXPECT_TRUE(isSigned ? back.mDecodeSigned(saved.data(), saved.size(), cursor)
                         : back.mDecode(saved.data(), saved.size(), cursor));
    EXPECT_EQ(cursor, saved.size());
    EXPECT_TRUE(back == a);
    // Cut short: refused, and the record keeps what it had.
    tPairlockStartupInfo untouched;
    cursor = 0;
    // Just the last byte is missing, so everything before it could already have been decoded. The
    // read must still be all or nothing: neither the record nor the cursor may move until the
    // whole form is known to be there.
    EXPECT_FALSE(isSigned ? untouched.mDecodeSigned(saved.data(), saved.size() - 1, cursor)
                          : untouched.mDecode(saved.data(), saved.size() - 1, cursor));
    EXPECT_EQ(cursor, 0u);
    EXPECT_TRUE(untouched == tPairlockStartupInfo());
  }
}

// One packet of every class with fields away from their defaults.
std::vector<std::unique_ptr<tPairlockNetPacket>> gOneOfEveryClass() {
  // The order is by ascending packet type, and GoldenPayloadOfEveryClass pairs this list with its
  // rows by index, so a new class needs an entry at the same place in both. The block, parameter,
  // tile and score arrays die when this function returns and the packets are written later, so the
  // constructors must have copied them.
  std::vector<std::unique_ptr<tPairlockNetPacket>> all;
  const tBytes blockBytes = gBlock();
  const uint8_t* block = blockBytes.data();
  const uint16_t blockSize = static_cast<uint16_t>(blockBytes.size());
  const tBytes parameterBytes = gParameters(100);
  const uint8_t* parameters = parameterBytes.data();
  tPairlockStartupInfo info;
  info.mGetKind(0) = 1;
  info.mGetFlag(0) = 4;
  // The characters cover several var-int lengths: plain letters take one byte, U+00EB takes two
  // (EB 01) and U+4E2D takes three (AD 9C 01).
  info.mGetName(0) = tString(u"Zo\u00EB \u4E2D");
  info.mGetKind(2) = 1;
  info.mGetFlag(2) = 3;
  info.mGetName(2) = "Corvane";
  // Tiles above 63 need two bytes in the signed form, so 143, 151 and 136 mix widths with the
  // one-byte tiles around them.
  const int32_t tiles[14] = {0, 4, 8, 143, 151, 136, 1, 2, 3, 5, 6, 7, 9, 10};
  const uint8_t players[] = {0, 1, 2, 3, 4, 0, 1};
  // 127 and 128, then 16383 and 16384, straddle the points where a var-int grows to two and to
  // three bytes.
  const uint16_t scores[] = {0, 1, 127, 128, 16383, 16384, 65535};
  tPairlockMousePacket* mouse = new tPairlockMousePacket;
  mouse->mSetPosition(0, 959, 719);
  mouse->mSetPosition(4, 0, 0);
  // The block size is the last argument but is written ahead of 31 and 400: the wire has 0B, 1F,
  // 90 03 and then the block. 0x0004002A becomes AA 80 10.
  all.emplace_back(new tPairlockSplicePacket(2, 3, 0x0004002A, 31, 400, block, blockSize));
  all.emplace_back(new tPairlockBasicStartupPacket(info));
  all.emplace_back(mouse);
  all.emplace_back(new tPairlockTileClickedPacket(4, 143));
  all.emplace_back(new tPairlockTileClickedAckPacket(5, 12, 1, 0xFFFFFFF0));
  all.emplace_back(new tPairlockSpaceClickedPacket(1, 77));
  all.emplace_back(new tPairlockSpaceClickedAckPacket(1, 78, 1, 123456));
  all.emplace_back(new tPairlockRVArrangementPacket(3, block, blockSize));
  all.emplace_back(new tRVPowerTileStandardPacket(1, 6, parameters));
  all.emplace_back(new tRVPowerTileLargePacket(0, parameters));
  all.emplace_back(new tPairlockArrangementPacket(1, block, blockSize));
  all.emplace_back(new tPairlockReadyPacket(2, 70000));
  all.emplace_back(new tCorvanePowerTileClickedPacket(3, 7));
  all.emplace_back(new tPairlockPairRemovalPacket(0, 1, 17, 99));
  all.emplace_back(new tPairlockTileMovePacket(1, 5, tTileCoords{28, 300, 4}));
  all.emplace_back(new tRVDoneButtonPressedPacket(1));
  all.emplace_back(new tRVDrawButtonPressedPacket(1));
  all.emplace_back(new tPairlockScoresPacket(4, 7, players, scores));
  all.emplace_back(new tMahJonggDiscardPacket(3, 135, 1));
  all.emplace_back(new tMahJonggClaimPacket(2, tMahJonggClaimPacket::kWinClaim));
  all.emplace_back(new tMahJonggJokerRedeemPacket(1, 2, 40, 172));
  all.emplace_back(new tMahJonggJokerResolvePacket(172, 12));
  all.emplace_back(new tMahJonggSetDecisionPacket(1, 2, 1, tiles, 4));
  all.emplace_back(new tMahJonggKongPacket(3));
  all.emplace_back(new tMahJonggWinPacket(2));
  all.emplace_back(new tMahJonggCharlestonPacket(1, tiles, 14));
  all.emplace_back(new tMahJonggFrishPacket(2, 1));
  all.emplace_back(new tMahJonggDeclinePacket(0));
  all.emplace_back(new tMahJonggOptionsPacket(0x01020304, block, blockSize));
  all.emplace_back(new tMahJonggArrangementPacket(-7, block, blockSize));
  all.emplace_back(new tMahJonggUrgePacket(1));
  all.emplace_back(new tMahJonggDicePacket(3, 6));
  all.emplace_back(new tFalseDeclarationPacket(2));
  all.emplace_back(new tAIControlPacket(3, 1));
  all.emplace_back(new tMahJonggNagareChoicePacket(2, -1));
  all.emplace_back(new tDeadHandPacket(1));
  all.emplace_back(new tPairlockTurnPauseOnPacket(1));
  all.emplace_back(new tChatPacket(4, tString(u"h\u00E9llo \u263A")));
  all.emplace_back(new tWindChangePacket(1, 2));
  all.emplace_back(new tPairlockReadyToGetStartupPacket(3, 6));
  return all;
}

TEST(StartupInfoTest, SeatsOutsideTheRecordAreRefusedWithALineAndChangeNothing) {
  tNetReportCapture reports;
  tPairlockStartupInfo info;
  info.mGetName(2) = "Cy";
  const tPairlockStartupInfo before = info;
  for (int32_t seat : {-1, 5, 255, INT_MIN}) {
    // The accessors return something assignable even for a bad seat, so the write itself must land
    // outside the record. The last check of the loop reads the kind again and expects 0, which
    // means the 9 stored here must not survive to the next access.
    EXPECT_NO_THROW(info.mGetKind(seat) = 9);
    EXPECT_NO_THROW(info.mGetFlag(seat) = 4);
    EXPECT_NO_THROW(info.mGetName(seat) = "Eve");
    EXPECT_NO_THROW(EXPECT_EQ(info.mSeat(seat).fKind, 0));
    EXPECT_TRUE(info.mSeat(seat).fName.mIsEmpty());
    EXPECT_FALSE(info.mIsPerson(seat));
    EXPECT_EQ(info.mGetKind(seat), 0) << "a refused write must not be read back";
  }
  EXPECT_TRUE(info == before);
  EXPECT_EQ(info.mCountPlayers(), 0);
  // Four bad seats, each touched seven times: three writes, two mSeat reads, mIsPerson and the
  // final mGetKind. One line per access gives 28.
  EXPECT_EQ(reports.mCount("out of range"), 4 * 7);
}

// The exact payload of every class, in the field order of its wire form: a swapped field, a wrong
// width or a wrong coder shows here even where it would read back unchanged.
TEST(PacketWireTest, GoldenPayloadOfEveryClass) {
  // Where the coder matters, equal values differ between rows: 172 is AC 02 in the redeem row,
  // which uses the signed form, and AC 01 in the resolve row, which uses the unsigned one. A ready
  // counter of 70000 splits into 0x70, 0x22 and 4, hence F0 A2 04.
  const struct {
    uint8_t fType;
    tBytes fPayload;
  } rows[] = {
      {0, tBytes{0x02, 0x03, 0xAA, 0x80, 0x10, 0x0B, 0x1F, 0x90, 0x03} + gBlock()},  // splice
      {1, tBytes{0x01, 0x04, 0x05, 0x5A, 0x6F, 0xEB, 0x01, 0x20, 0xAD, 0x9C, 0x01, 0x00, 0x01, 0x00, 0x01,
                 0x03, 0x07, 0x43, 0x6F, 0x72, 0x76, 0x61, 0x6E, 0x65, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00}},  // startup
      {2, tBytes{0xCF, 0x85, 0xFC, 0x1D, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0xFF,
                 0xFF, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00}},  // mouse
      {3, tBytes{0x04, 0x8F}},                                                  // tileclicked
      {4, tBytes{0x05, 0x0C, 0x01, 0xF0, 0xFF, 0xFF, 0xFF, 0x0F}},              // ack
      {5, tBytes{0x01, 0x4D}},                                                  // space
      {6, tBytes{0x01, 0x4E, 0x01, 0xC0, 0xC4, 0x07}},                          // spaceack
      {7, tBytes{0x03, 0x0B} + gBlock()},                                       // rvarr
      {8, tBytes{0x01, 0x06} + gParameters(8)},                                 // rvstd
      {9, tBytes{0x00} + gParameters(100)},                                     // rvlarge
      {10, tBytes{0x01, 0x0B} + gBlock()},                                      // arr
      {13, tBytes{0x02, 0xF0, 0xA2, 0x04}},                                     // ready
      {14, tBytes{0x03, 0x07}},                                                 // corvane
      {15, tBytes{0x00, 0x01, 0x11, 0x63}},                                     // pair
      {16, tBytes{0x01, 0x05, 0x1C, 0xAC, 0x02, 0x04}},                         // move
      {17, tBytes{0x01}},                                                       // done
      {18, tBytes{0x01}},                                                       // draw
      {19, tBytes{0x07, 0x04, 0x00, 0x00, 0x01, 0x01, 0x02, 0x7F, 0x03, 0x80, 0x01,
                  0x04, 0xFF, 0x7F, 0x00, 0x80, 0x80, 0x01, 0x01, 0xFF, 0xFF, 0x03}},  // scores
      {20, tBytes{0x03, 0x87, 0x02, 0x01}},                                            // discard
      {21, tBytes{0x02, 0x06}},                                                        // claim
      {22, tBytes{0x01, 0x02, 0x28, 0xAC, 0x02}},                                      // redeem
      {23, tBytes{0xAC, 0x01, 0x0C}},                                                  // resolve
      {24, tBytes{0x01, 0x02, 0x01, 0x00, 0x04, 0x08, 0x8F, 0x02, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41,
                  0x41}},  // decision
      {25, tBytes{0x03}},  // kong
      {26, tBytes{0x02}},  // win
      {27, tBytes{0x01, 0x00, 0x04, 0x08, 0x8F, 0x02, 0x97, 0x02, 0x88, 0x02, 0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x09,
                  0x0A}},                                                              // charleston
      {28, tBytes{0x02, 0x01}},                                                        // frish
      {29, tBytes{0x00}},                                                              // decline
      {30, tBytes{0x84, 0x86, 0x88, 0x08, 0x0B} + gBlock()},                           // options
      {31, tBytes{0x47, 0x0B} + gBlock()},                                             // mjarr
      {32, tBytes{0x01}},                                                              // urge
      {33, tBytes{0x03, 0x06}},                                                        // dice
      {34, tBytes{0x02}},                                                              // false
      {35, tBytes{0x03, 0x01}},                                                        // ai
      {36, tBytes{0x02, 0xFF}},                                                        // nagare
      {37, tBytes{0x01}},                                                              // dead
      {38, tBytes{0x01}},                                                              // pause
      {40, tBytes{0x04, 0x07, 0x68, 0xE9, 0x01, 0x6C, 0x6C, 0x6F, 0x20, 0xBA, 0x4C}},  // chat
      {41, tBytes{0x01, 0x02}},                                                        // wind
      {42, tBytes{0x03, 0x06}},                                                        // rtgs
  };
  const std::vector<std::unique_ptr<tPairlockNetPacket>> all = gOneOfEveryClass();
  // Stops the test before the loop could index past the rows. The type check inside the loop is
  // fatal as well, since one misplaced entry would make each later payload comparison meaningless.
  ASSERT_EQ(all.size(), std::size(rows));
  for (size_t i = 0; i < all.size(); ++i) {
    ASSERT_EQ(all[i]->mGetType(), rows[i].fType) << i;
    EXPECT_EQ(gPayload(*all[i]), rows[i].fPayload) << "type " << int(rows[i].fType);
  }
}

TEST(PacketRoundTripTest, EveryClassReadsBackWhatItWrote) {
  std::vector<bool> seen(tPairlockNetPacket::kTypeCount, false);
  for (const auto& packet : gOneOfEveryClass()) {
    const uint8_t* written = packet->mWrite();
    // The copy includes the slack after the packet, so the decoder gets a buffer longer than the
    // packet and must go by the length in the header.
    const tBytes sent(written, written + packet->mGetSize() + tPairlockNetPacket::kSendSlack);
    const uint8_t type = packet->mGetType();
    seen[type] = true;
    std::unique_ptr<tPairlockNetPacket> back = gDecodePacket(sent.data(), sent.size());
    ASSERT_NE(back, nullptr) << int(type);
    EXPECT_EQ(typeid(*back), typeid(*packet)) << int(type);
    // Comparing the bytes of a second write covers the sent fields without a getter for each. It
    // cannot notice two fields swapped in both the reader and the writer, which is what the golden
    // rows are for.
    const uint8_t* again = back->mWrite();
    EXPECT_EQ(tBytes(again, again + back->mGetSize()), tBytes(written, written + packet->mGetSize())) << int(type);
    EXPECT_GT(packet->mGetPayloadLength(), 0) << int(type);
  }
  // A type must appear in the list exactly when the factory can build it, so a class added to one
  // and forgotten in the other fails here. The counter is a uint8_t, so the loop would not end if
  // kTypeCount exceeded 255.
  for (uint8_t type = 0; type < tPairlockNetPacket::kTypeCount; ++type)
    EXPECT_EQ(seen[type], gMakePacketOfType(type) != nullptr) << int(type);
}

TEST(PacketRoundTripTest, GettersAnswerTheDecodedFields) {
  const int32_t tiles[] = {20, 21, 200};
  // The mask leaves 0xFF, the largest value of a byte, which must read back as 255 and not as -1.
  // The tile slots past the three given come back as -1.
  tMahJonggSetDecisionPacket decision(2, 1, 0x1FF & 0xFF, tiles, 3);
  decision.mWrite();
  tMahJonggSetDecisionPacket back;
  ASSERT_TRUE(back.mRead(decision.mGetData(), decision.mGetSize()));
  EXPECT_EQ(back.mGetPlayer(), 2);
  EXPECT_EQ(back.mGetKind(), 1);
  EXPECT_EQ(back.mGetFlag(), 0xFF);
  EXPECT_EQ(back.mGetTile(2), 200);
  EXPECT_EQ(back.mGetTile(3), -1);
  EXPECT_EQ(back.mGetTile(13), -1);

  tPairlockPairRemovalPacket pair(3, 4, 10, 11);
  pair.mWrite();
  tPairlockPairRemovalPacket pairBack;
  ASSERT_TRUE(pairBack.mRead(pair.mGetData(), pair.mGetSize()));
  EXPECT_EQ(pairBack.mGetPlayer(), 3);
  EXPECT_EQ(pairBack.mGetKind(), 4);
  EXPECT_EQ(pairBack.mGetTileB(), 11);

  // The y of 300 does not fit in a byte, so a coordinate cut to eight bits would come back as 44.
  tPairlockTileMovePacket move(1, 5, tTileCoords{28, 300, 4});
  move.mWrite();
  tPairlockTileMovePacket moveBack;
  ASSERT_TRUE(moveBack.mRead(move.mGetData(), move.mGetSize()));
  EXPECT_EQ(moveBack.mGetCoords().y, 300);
  EXPECT_EQ(moveBack.mGetCoords().z, 4);
}

TEST(PacketDefaultsTest, ClassesStartFromTheirDefaults) {
  EXPECT_EQ(gPayload(*gMakePacketOfType(kPacketCorvanePower)), (tBytes{0x00, 0x01}));
  EXPECT_EQ(gPayload(*gMakePacketOfType(kPacketMJJokerResolve)), (tBytes{0x00, 0x2D}));
  // Player, second field and first parameter byte start at 0xFF, and the other seven parameters at
  // 0, ten bytes in all. The large packet has one 0xFF followed by a hundred zeros.
  tBytes standard = {0xFF, 0xFF, 0xFF};
  standard.resize(10, 0);
  EXPECT_EQ(gPayload(*gMakePacketOfType(kPacketRVPowerStandard)), standard);
  tBytes large = {0xFF};
  large.resize(101, 0);
  EXPECT_EQ(gPayload(*gMakePacketOfType(kPacketRVPowerLarge)), large);
  // Three leading bytes and fourteen slots of -1 (0x41) make the 17 bytes.
  tBytes decision = {0x00, 0x06, 0x00};
  decision.resize(17, 0x41);
  EXPECT_EQ(gPayload(*gMakePacketOfType(kPacketMJSetDecision)), decision);
}

// This differs from gDecodeVarList, which keeps zero units: the count here is 4, yet the text ends
// up as "ab".
TEST(PacketReadTest, AReceivedStringEndsAtItsFirstZeroUnit) {
  tChatPacket chat;
  const tBytes wire = {0, 0, 0, 0, 6, 0, kPacketChat, 0x01, 0x04, 0x61, 0x62, 0x00, 0x63};
  ASSERT_TRUE(chat.mRead(wire.data(), wire.size()));
  EXPECT_TRUE(chat.mGetText() == "ab");
  EXPECT_EQ(chat.mGetPlayer(), 1);
}

TEST(PacketReadTest, MissingFieldsKeepTheirDefaults) {
  // The capture has to exist before the read, because it holds just the lines reported while it
  // lives. The payload of 3 bytes stops before the time, so the read succeeds with one report and
  // the time stays 0.
  tNetReportCapture reports;
  tPairlockTileClickedAckPacket ack;
  const tBytes wire = {0, 0, 0, 0, 3, 0, kPacketTileClickedAck, 0x02, 0x07, 0x01};
  ASSERT_TRUE(ack.mRead(wire.data(), wire.size()));
  EXPECT_EQ(ack.mGetPlayer(), 2);
  EXPECT_EQ(ack.mGetTile(), 7);
  EXPECT_EQ(ack.mGetTime(), 0u);
  EXPECT_EQ(reports.mCount("INCOMING NETWORK PACKET TRUNCATED"), 1);
  // A var-int cut by the end of the payload is never read past it, though bytes follow.
  const tBytes cut = {0, 0, 0, 0, 4, 0, kPacketTileClickedAck, 0x02, 0x07, 0x01, 0x80, 0x01};
  // The header's length of 4 ends the payload at 0x80. A reader that went on to the next byte
  // would take 80 01 as 128.
  tPairlockTileClickedAckPacket ack2;
  ASSERT_TRUE(ack2.mRead(cut.data(), cut.size()));
  EXPECT_EQ(ack2.mGetTime(), 0u);
}

TEST(PacketReadTest, ShortBuffersAreRefusedAndChangeNothing) {
  tPairlockTileClickedPacket click(3, 9);
  click.mWrite();
  const tBytes whole(click.mGetData(), click.mGetData() + click.mGetSize());
  tPairlockTileClickedPacket target(1, 1);
  // One byte less than the header promises, then a buffer too short for even the header. Both must
  // be refused before a field is assigned, so the target keeps its tile 1.
  EXPECT_FALSE(target.mRead(whole.data(), whole.size() - 1));
  EXPECT_FALSE(target.mRead(whole.data(), 3));
  EXPECT_EQ(target.mGetTile(), 1);
  EXPECT_EQ(gDecodePacket(whole.data(), whole.size() - 1), nullptr);
  tBytes tooLong = whole;
  tooLong[4] = 0xFA;  // 32250 bytes: past the largest payload
  tooLong[5] = 0x7D;
  // Makes the buffer longer than header and claimed payload together, 7 + 32250 bytes, so the
  // refusal can only come from the payload limit and not from missing bytes.
  tooLong.resize(40000);
  EXPECT_EQ(gDecodePacket(tooLong.data(), tooLong.size()), nullptr);
}

TEST(PacketReadTest, CountsAreClampedToWhatThePayloadHolds) {
  // Options: a count of 1000 with three bytes behind it.
  const tBytes options = {0, 0, 0, 0, 6, 0, kPacketMJOptions, 0x01, 0xE8, 0x07, 0xAA, 0xBB, 0xCC};
  // The count E8 07 is 1000, and the read still succeeds with the three bytes present. On this
  // class mGetData answers the option bytes, not the packet buffer with its header.
  tMahJonggOptionsPacket packet;
  ASSERT_TRUE(packet.mRead(options.data(), options.size()));
  EXPECT_EQ(packet.mGetCount(), 3u);
  EXPECT_EQ(packet.mGetData()[2], 0xCC);
  // Arrangement: a negative count reads as none.
  const tBytes negative = {0, 0, 0, 0, 3, 0, kPacketMJArrangement, 0x01, 0x45, 0x11};
  // 0x45 is -5 in the signed form. It has to become 0 before it is used as a size, and the byte
  // behind it is not taken as data.
  tMahJonggArrangementPacket arrangement;
  ASSERT_TRUE(arrangement.mRead(negative.data(), negative.size()));
  EXPECT_EQ(arrangement.mGetCount(), 0);
  // Scores: a count of 9 keeps the first seven entries.
  tBytes scores = {0, 0, 0, 0, 0, 0, kPacketScores, 9, 1};
  for (uint8_t i = 0; i < 9; ++i) scores.insert(scores.end(), {i, static_cast<uint8_t>(10 + i)});
  // The length is filled in once the entries are there: 2 + 9 * 2 = 20 payload bytes, the total
  // less the seven header bytes. The payload really holds nine entries, so the limit of seven
  // comes from the table's own size. Entry 6 scores 10 + 6 = 16, and an index past the table
  // answers 0.
  scores[4] = static_cast<uint8_t>(scores.size() - 7);
  tPairlockScoresPacket table;
  ASSERT_TRUE(table.mRead(scores.data(), scores.size()));
  EXPECT_EQ(table.mGetCount(), 7);
  EXPECT_EQ(table.mGetScore(6), 16);
  EXPECT_EQ(table.mGetScore(7), 0);
}

TEST(PacketWriteTest, FieldsPastTheBufferAreDroppedOneReportEach) {
  tNetReportCapture reports;
  tPairlockNetPacket packet(kPacketChat);
  // Leaves four bytes of room. Var-ints are checked against their longest form, not the actual
  // one: a 32-bit value of 1 would take one byte, yet it is dropped with three bytes left. A
  // dropped field does not close the packet, so smaller fields after it still go in.
  std::vector<uint8_t> filler(tPairlockNetPacket::kMaxPayload - 4, 0x11);
  gWritePacketBytes(packet, filler.data(), filler.size());
  gWritePacketU8(packet, 1);        // fits: 31990
  gWritePacketVarU32(packet, 1);    // needs 5, 3 left: dropped
  gWritePacketVarU16(packet, 1);    // needs 3: fits, 31991
  gWritePacketString(packet, "x");  // needs 6: dropped
  gWritePacketU8(packet, 2);        // 31992
  gWritePacketU8(packet, 3);        // 31993
  gWritePacketU8(packet, 4);        // dropped
  EXPECT_EQ(packet.mGetPayloadLength(), tPairlockNetPacket::kMaxPayload);
  EXPECT_EQ(reports.mCount("OUTGOING NETWORK PACKET TRUNCATED"), 3);
  const uint8_t* end = packet.mGetData() + packet.mGetSize();
  // The tail holds just the fields that fitted, in order, so a dropped field leaves no partial
  // bytes behind.
  EXPECT_EQ(tBytes(end - 4, end), (tBytes{0x01, 0x01, 0x02, 0x03}));
}

TEST(PacketFactoryTest, TypesWithoutAClassAreDropped) {
  tNetReportCapture reports;
  // 11, 12 and 39 are gaps between types that have a class, and the rest lie above the last one,
  // 42. The header is complete and claims an empty payload, so the type alone causes the refusal,
  // with one report for each.
  for (uint8_t type : {11, 12, 39, 43, 200, 255}) {
    const tBytes wire = {0, 0, 0, 0, 0, 0, type};
    EXPECT_EQ(gDecodePacket(wire.data(), wire.size()), nullptr) << int(type);
  }
  EXPECT_EQ(reports.mCount("RECEIVED A PACKET TYPE NOT YET PROPERLY HANDLEABLE"), 6);
}

}  // namespace
