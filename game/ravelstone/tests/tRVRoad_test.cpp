// What travels: the arrangement and its refusals, the powers from the host to another machine, the
// packet road's bytes, the packet guard, and the best-score rule.
#include <gtest/gtest.h>

#include <functional>

#include "engine/foundation/tRandom.h"
#include "game/ravelstone/tRVPacketRoad.h"
#include "game/ravelstone/tests/tRVFixture.h"

namespace {

// Writing back what was read must give identical bytes, so no field may be dropped or put in
// another order on the way. The second half repeats this with a dealt board sent through the wire
// encoding to a guest.
TEST(RVArrangement, ReadsBackToTheSameBytesAndBoard) {
  tRVBench bench;
  const std::vector<uint8_t> bytes = tRVBoardSpec::mStandard().mBytes(0, 5, 0, 1);
  ASSERT_TRUE(bench.mGame().mReadArrangement(bytes.data(), bytes.size(), true));
  EXPECT_EQ(bench.mGame().mWriteArrangement(), bytes);
  // A dealt board is carried whole: the other machine rebuilds the same faces in the same places.
  tRVBench dealer;
  // A fixed seed, set before mNewGame draws from it, keeps the dealt board the same in every run.
  dealer.fRandom = 12;
  dealer.mGame().mUseBuiltInLayout();
  dealer.mGame().mNewGame();
  const std::vector<uint8_t> dealt = dealer.mGame().mWriteArrangement();
  const std::vector<uint8_t> wire = gRVEncode(tRVArrangementCommand{0xFF, dealt});
  tRVCommand carried;
  ASSERT_TRUE(gRVDecode(wire.data(), wire.size(), carried));
  EXPECT_EQ(std::get<tRVArrangementCommand>(carried).fBytes, dealt);  // at its real length
  tRVBench guest;
  guest.fNet.fHost = false;
  ASSERT_TRUE(guest.mGame().mReadArrangement(dealt.data(), dealt.size(), false));
  EXPECT_EQ(gRVBoardLine(guest.mGame()), gRVBoardLine(dealer.mGame()));
  EXPECT_EQ(guest.mGame().fLocalPlayer, 0);  // the writer sat at one machine (5): the guest takes seat 0
}

// Each row spoils one thing in bytes that are otherwise good, so a refusal can be traced to that
// rule. The offsets are counted by hand from the layout of mStandard; a change to that board or to
// the format moves them.
TEST(RVArrangement, MalformedArrangementsAreRefusedWholeAndTheBoardKept) {
  const std::vector<uint8_t> good = tRVBoardSpec::mStandard().mBytes(0, 5, 0, 1);
  // 10 + 102 = 112. The position groups start here, each led by its count.
  const size_t head = 10 + 34 * 3;                                       // the head and the board positions
  // 112 + 62 = 174, the byte with the wall's tile count. The wall's faces follow from 175, which
  // is why the rows write to w + 1 and read w + 2.
  const size_t wallAt = head + 1 + 6 + 1 + 18 + 1 + 9 + 1 + 18 + 6 + 1;  // after the groups and the Match
  struct tRow {
    const char* fName;
    void (*fBreak)(std::vector<uint8_t>& bytes, size_t wallAt);
  };
  const tRow rows[] = {
      {"a local player of 3", [](std::vector<uint8_t>& b, size_t) { b[1] = 3; }},
      {"one player in both roles", [](std::vector<uint8_t>& b, size_t) { b[3] = 0; }},
      {"a power flag of 2", [](std::vector<uint8_t>& b, size_t) { b[4] = 2; }},
      {"a face out of range", [](std::vector<uint8_t>& b, size_t w) { b[w + 1] = 152; }},
      {"a face used twice", [](std::vector<uint8_t>& b, size_t w) { b[w + 1] = b[w + 2]; }},
      {"a tile short of the set",
       [](std::vector<uint8_t>& b, size_t w) {
         // Count and length are lowered together, so the bytes still parse to their end and just
         // the total is wrong: 151 tiles instead of 152.
         --b[w];
         b.erase(b.begin() + static_cast<std::ptrdiff_t>(w) + 1);
       }},
      {"a Heart tile at no Heart position", [](std::vector<uint8_t>& b, size_t) { b[b.size() - 4 * 6 - 1 - 8] = 0; }},
      {"two Heart tiles on one position",
       [](std::vector<uint8_t>& b, size_t) {
         // Counted from the end: the trailing count, six records of four bytes, their count, then
         // the two Heart records of four bytes. Copying offset 1 to offset 5 gives the second
         // Heart tile the place of the first, while both keep their own faces.
         const size_t hearts = b.size() - 1 - 4 * 6 - 1 - 8;
         b[hearts + 5] = b[hearts + 1];
       }},
      {"seven Slayer hand positions",
       [](std::vector<uint8_t>& b, size_t) { b[10 + 34 * 3 + 1 + 6 + 1 + 18 + 1 + 9] = 7; }},
      {"a trailing count past the end", [](std::vector<uint8_t>& b, size_t) { b.back() = 9; }},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.fName);
    std::vector<uint8_t> bad = good;
    row.fBreak(bad, wallAt);
    tRVBench bench;
    // A real deal stands on the board first. A reader that cleared or half filled the board before
    // finding the error would change the line compared below.
    bench.fRandom = 3;
    bench.mGame().mUseBuiltInLayout();
    bench.mGame().mNewGame();
    const std::string before = gRVBoardLine(bench.mGame());
    EXPECT_FALSE(bench.mGame().mReadArrangement(bad.data(), bad.size(), true));
    EXPECT_EQ(gRVBoardLine(bench.mGame()), before);
  }
  // Every cut of the good bytes is refused.
  for (size_t size = 0; size < good.size(); ++size) {
    // A new bench without a layout for each cut, so that a single tile left over from a partial
    // read shows as a count above 0. Size 0, the empty input, is among the cuts.
    tRVBench bench;
    ASSERT_FALSE(bench.mGame().mReadArrangement(good.data(), size, true)) << size;
    EXPECT_EQ(bench.mGame().mTileCount(), 0);
  }
}

// Adoption must check the whole layout before replacing the one in use. The same bench serves the
// three bad layouts in turn, and the good one at the end shows that earlier refusals do not block
// a later load.
TEST(RVArrangement, ALayoutThatDoesNotFitIsRefusedWhenLoaded) {
  tRVBench bench;
  bench.mGame().mUseBuiltInLayout();
  const std::string before = gRVBoardLine(bench.mGame());
  struct tRow {
    const char* fName;
    void (*fBreak)(tTileLayout& layout);
  };
  const tRow rows[] = {
      {"a seventh Slayer hand position", [](tTileLayout& l) { l.mAddGroupPosition(tTileLayout::kSlayer, 28, 12, 0); }},
      {"no Wall", [](tTileLayout& l) { l.fWallIndex = -1; }},
      {"no target",
       [](tTileLayout& l) {
         // Rebuilt from nothing with one Match and one Wall position, so no group remains on which
         // a tile could be played.
         l.mClear();
         l.mAddGroupPosition(tTileLayout::kMatch, 0, 0, 0);
         l.mAddGroupPosition(tTileLayout::kWall, 0, 2, 0);
       }},
  };
  for (const tRow& row : rows) {
    tTileLayout layout;
    gBuildRVOriginalLayout(layout);
    row.fBreak(layout);
    EXPECT_FALSE(bench.mGame().mAdoptLayout(layout)) << row.fName;
    EXPECT_EQ(gRVBoardLine(bench.mGame()), before) << row.fName;
  }
  tTileLayout good;
  gBuildRVOriginalLayout(good);
  EXPECT_TRUE(bench.mGame().mAdoptLayout(good));
  EXPECT_EQ(bench.mGame().mTileCount(), 152);
}

// The seed whose next draw gives the power type.
uint32_t gSeedForPower(int32_t type) {
  // The loop has no upper bound and ends when a draw fits, so type must lie in 0 to 5. The state
  // is a copy because the draw may advance it, and the caller needs the seed as it was before. The
  // result holds for the very next draw alone: any other draw made first would use it up.
  for (uint32_t seed = 1;; ++seed) {
    uint32_t state = seed;
    if (gRandomModulo(state, 6) == type) return seed;
  }
}

// The host decides and the guest just applies. Both load the same bytes, the host alone is
// clicked, and its logged answers are replayed on the guest through encode and decode. Equal
// boards then prove that the records carry everything the host drew by chance, since the guest is
// given no seed.
TEST(RVPowers, EachPowerDrawnByTheHostLeavesTheOtherMachineWithTheSameBoard) {
  for (int32_t type = 0; type < 6; ++type) {
    SCOPED_TRACE(testing::Message() << "power " << type);
    tRVBoardSpec spec = tRVBoardSpec::mStandard();
    spec.fPlaced[1][0][3] = 144;  // the free Limb (6,4) and a free board tile hold power faces
    spec.fPlaced[2].push_back({4, 0, 0, 150});
    spec.fPlaced[2].push_back({4, 2, 0, 90});  // more board tiles for the powers to act on
    const std::vector<uint8_t> bytes = spec.mBytes(0, 0, 0, 1);
    tRVBench host;
    ASSERT_TRUE(host.mGame().mReadArrangement(bytes.data(), bytes.size(), true));
    tRVBench guest;
    guest.fNet.fHost = false;
    ASSERT_TRUE(guest.mGame().mReadArrangement(bytes.data(), bytes.size(), false));
    // Set after loading and right before the clicks, so that the draw made when the pair 144 and
    // 150 is removed is the one the seed was chosen for.
    host.fRandom = gSeedForPower(type);
    host.mClickFace(0, 144);
    host.mClickFace(0, 150);
    EXPECT_EQ(host.mGame().fPowerType, type);
    int32_t powers = 0;
    for (const tRVCommand& command : host.fLog) {
      if (std::holds_alternative<tClickCommand>(command)) continue;  // the host's own requests
      // Every answer goes through the packet road to the guest.
      const std::vector<uint8_t> wire = gRVEncode(command);
      tRVCommand received;
      ASSERT_TRUE(gRVDecode(wire.data(), wire.size(), received));
      EXPECT_EQ(received, command);
      tRVSender fromHost;
      // The sender is the host's machine in seat 0. With fAlone left on, the record would count as
      // coming from a machine that plays every seat.
      fromHost.fAlone = false;
      fromHost.fSeat = 0;
      EXPECT_TRUE(guest.fManager.mHandle(received, fromHost));
      // Counts the power records, since one removed pair must announce exactly one power however
      // many other answers surround it.
      powers += std::holds_alternative<tRVPowerCommand>(command) ? 1 : 0;
    }
    EXPECT_EQ(powers, 1);
    EXPECT_EQ(gRVBoardLine(guest.mGame()), gRVBoardLine(host.mGame()));
    EXPECT_EQ(guest.mGame().fPowerType, type);
    // These two types pass the move to player 1, the Master; after the other four the Slayer,
    // player 0, is still to move.
    const bool endsTurn = type == kRVEndTurn || type == kRVTwoMasterTurns;
    EXPECT_EQ(guest.mGame().mGetCurrentPlayer(), endsTurn ? 1 : 0);
  }
}

// Type 6 is one past the last power, and seven data bytes are one short of the eight a power
// record carries. Both must be turned away with the board line unchanged.
TEST(RVPowers, APowerPacketOfAnUnknownTypeOrSizeChangesNothing) {
  tRVBench guest;
  guest.fNet.fHost = false;
  guest.mLoad(tRVBoardSpec::mStandard());
  const std::string before = gRVBoardLine(guest.mGame());
  EXPECT_FALSE(guest.fManager.mHandle(tRVPowerCommand{0, 6, std::vector<uint8_t>(8, 0xFF)}, tRVSender{}));
  EXPECT_FALSE(guest.fManager.mHandle(tRVPowerCommand{0, 0, std::vector<uint8_t>(7, 0xFF)}, tRVSender{}));
  EXPECT_EQ(gRVBoardLine(guest.mGame()), before);
}

// A guest that has applied a removal of two power tiles and waits for its power; the host that drew
// it, and the power's record. The board's two power faces lie on the free Limb (6,4) and (4,0).
struct tPowerPending {
  // Each instance owns its two benches, so a test may spoil or finish the exchange without
  // touching another row's game.
  tRVBench host, guest;
  tRVCommand fPower;
  tRVSender fFromHost;
  // Plays the exchange up to the point just before the power. Checks here are EXPECT and not
  // ASSERT, because a fatal assertion returns from the function and cannot be used in a
  // constructor. A test must therefore check for itself that fPower holds a power record before
  // using it.
  explicit tPowerPending(int32_t type) {
    tRVBoardSpec spec = tRVBoardSpec::mStandard();
    spec.fPlaced[1][0][3] = 144;
    spec.fPlaced[2].push_back({4, 0, 0, 150});
    spec.fPlaced[2].push_back({4, 2, 0, 90});
    const std::vector<uint8_t> bytes = spec.mBytes(0, 0, 0, 1);
    EXPECT_TRUE(host.mGame().mReadArrangement(bytes.data(), bytes.size(), true));
    guest.fNet.fHost = false;
    EXPECT_TRUE(guest.mGame().mReadArrangement(bytes.data(), bytes.size(), false));
    fFromHost.fAlone = false;
    host.fRandom = gSeedForPower(type);
    host.mClickFace(0, 144);
    host.mClickFace(0, 150);
    for (const tRVCommand& command : host.fLog) {
      if (std::holds_alternative<tClickCommand>(command)) continue;
      // The power is kept back and the loop stops, while the answers before it have already been
      // applied. That leaves the guest with the pair removed and its decision pending.
      if (std::holds_alternative<tRVPowerCommand>(command)) {
        fPower = command;
        break;
      }
      EXPECT_TRUE(guest.fManager.mHandle(command, fFromHost));
    }
    EXPECT_TRUE(guest.mGame().mPowerDecisionPending());
  }
};

// Starts each row from a true record and breaks one rule of its power, so the row tests that rule
// and not the general packet checks. A refused record must also leave the decision pending, or the
// true one could no longer be applied.
TEST(RVGuard, AHostRecordThatDoesNotFitTheBoardIsRefusedBeforeAnythingChanges) {
  struct tRow {
    const char* fName;
    int32_t fType;  // the power the host draws; its record is then spoiled
    // A std::function, because the rows capture the power helper and a capturing lambda does not
    // convert to a plain function pointer. The bench passed in is the guest's, whose tile numbers
    // and positions the spoiled bytes refer to.
    std::function<void(tRVBench&, tRVCommand&)> fSpoil;
  };
  // Returns a reference into the variant, so a row edits the record in place. std::get throws if
  // the command is of another kind, which the assertion on fPower rules out beforehand.
  auto power = [](tRVCommand& c) -> tRVPowerCommand& { return std::get<tRVPowerCommand>(c); };
  const std::vector<tRow> rows = {
      {"a power of the Master", kRVEndTurn, [&](tRVBench&, tRVCommand& c) { power(c).fPlayer = 1; }},
      {"a removal of no tile", kRVRemoveFour, [&](tRVBench&, tRVCommand& c) { power(c).fData[0] = 200; }},
      {"a removal of a tile in the wall", kRVRemoveFour,
       [&](tRVBench& b, tRVCommand& c) { power(c).fData[0] = uint8_t(b.mGame().mWallTileAt(0)); }},
      {"a removal of one tile twice", kRVRemoveFour,
       [&](tRVBench& b, tRVCommand& c) {
         // Removal data comes in pairs of a tile and its place in the wall. Both pairs name the
         // tile of face 90, which lies on the board, with place 0, so the repetition is the point
         // that has to be caught.
         power(c).fData[0] = power(c).fData[2] = uint8_t(b.mTileOfFace(90));
         power(c).fData[1] = power(c).fData[3] = 0;
       }},
      {"a removal into the wall past its end", kRVRemoveFour,
       [&](tRVBench& b, tRVCommand& c) { power(c).fData[1] = uint8_t(b.mGame().mWallCount() + 1); }},
      {"an addition on no position", kRVAddFour, [&](tRVBench&, tRVCommand& c) { power(c).fData[0] = 250; }},
      {"an addition on a taken position", kRVAddFour,
       [&](tRVBench& b, tRVCommand& c) {
         // Addition data is a list of position indexes, four at most. Face 1 lies on a Heart, so
         // its position is already taken.
         power(c).fData[0] = uint8_t(b.mGame().mGetTile(b.mTileOfFace(1))->fPos->fIndex);
       }},
      {"an addition on one position twice", kRVAddFour,
       [&](tRVBench&, tRVCommand& c) { power(c).fData[1] = power(c).fData[0]; }},
      {"an addition with bytes past its four", kRVAddFour, [&](tRVBench&, tRVCommand& c) { power(c).fData[6] = 3; }},
      {"a scramble to a face out of range", kRVScramble, [&](tRVBench&, tRVCommand& c) { power(c).fData[1] = 200; }},
      {"a scramble that makes a face anew", kRVScramble,
       [&](tRVBench& b, tRVCommand& c) {
         // Scramble data comes in pairs of a tile and its new face. Giving the tile of face 90 the
         // face 91 would put 91 in the set twice and lose 90; a scramble may only exchange faces
         // among the tiles it names.
         power(c).fData[0] = uint8_t(b.mTileOfFace(90));
         power(c).fData[1] = 91;
         power(c).fData[2] = power(c).fData[3] = 0xFF;
       }},
      {"a scramble of one tile twice", kRVScramble,
       [&](tRVBench&, tRVCommand& c) {
         power(c).fData[2] = power(c).fData[0];
         power(c).fData[3] = power(c).fData[1];
       }},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.fName);
    // Built anew per row, because the true record applied at the end of a row uses up the pending
    // decision.
    tPowerPending bench(row.fType);
    ASSERT_TRUE(std::holds_alternative<tRVPowerCommand>(bench.fPower));
    tRVGame& guest = bench.guest.mGame();
    const std::string before = gRVBoardLine(guest);
    const uint64_t digest = guest.mDigest();
    tRVCommand spoiled = bench.fPower;
    row.fSpoil(bench.guest, spoiled);
    // mGuard answers with a reason, or null when the record fits. It is asked first and mHandle
    // second, to show that the handler obeys the same verdict.
    EXPECT_NE(bench.guest.fManager.mGuard(spoiled, bench.fFromHost), nullptr);
    EXPECT_FALSE(bench.guest.fManager.mHandle(spoiled, bench.fFromHost));
    EXPECT_EQ(gRVBoardLine(guest), before);
    EXPECT_EQ(guest.mDigest(), digest);
    EXPECT_TRUE(guest.mPowerDecisionPending()) << "the true record still ends the removal";
    // The host's own record fits, and leaves both boards alike.
    EXPECT_TRUE(bench.guest.fManager.mHandle(bench.fPower, bench.fFromHost));
    EXPECT_EQ(gRVBoardLine(guest), gRVBoardLine(bench.host.mGame()));
    EXPECT_EQ(guest.mDigest(), bench.host.mGame().mDigest());
  }
  // A power that no removal of power tiles announced.
  tPowerPending bench(kRVEndTurn);
  // The true power is accepted once and ends the pending decision. The identical record sent again
  // finds nothing pending and must change nothing, or a repeated packet would end a turn twice.
  ASSERT_TRUE(bench.guest.fManager.mHandle(bench.fPower, bench.fFromHost));
  EXPECT_FALSE(bench.guest.fManager.mHandle(bench.fPower, bench.fFromHost));
  EXPECT_EQ(bench.guest.mGame().mDigest(), bench.host.mGame().mDigest());
}

// One guest serves all the rows, which works because a refused record leaves the digest as it was.
// The accepted move stands last, since it changes the board the rows rely on.
TEST(RVGuard, RemovalsAndMovesThatDoNotFitTheBoardAreRefused) {
  tRVBench guest;
  guest.fNet.fHost = false;
  guest.mLoad(tRVBoardSpec::mStandard());
  tRVGame& game = guest.mGame();
  tRVSender host;
  host.fAlone = false;
  const int32_t heart = guest.mTileOfFace(1);    // on a Heart
  const int32_t limb = guest.mTileOfFace(40);    // on a Limb, no match of the Heart's
  const int32_t hand = guest.mTileOfFace(0);     // the Slayer's hand
  const int32_t master = guest.mTileOfFace(24);  // the Master's hand
  const int32_t wall = game.mWallTileAt(0);
  struct tRow {
    const char* fName;
    tRVCommand fCommand;
  };
  // Taken from the Heart tile itself, so the row keeps aiming at an occupied position even if the
  // standard board is moved.
  const tTilePos& heartAt = *game.mGetTile(heart)->fPos;
  const std::vector<tRow> rows = {
      {"a pair of tiles that do not match", tPairRemovalCommand{0, 0, heart, limb}},
      {"a pair with a tile in the wall", tPairRemovalCommand{0, 0, hand, wall}},
      {"a move onto a taken position", tRVMoveCommand{0, hand, heartAt.x, heartAt.y, heartAt.z}},
      {"a move to no position", tRVMoveCommand{0, hand, 250, 250, 0}},
      {"a move of a tile on the board", tRVMoveCommand{0, limb, 4, 0, 0}},
      {"a move of the other player's hand tile", tRVMoveCommand{0, master, 4, 0, 0}},
  };
  const uint64_t digest = game.mDigest();
  for (const tRow& row : rows) {
    EXPECT_FALSE(guest.fManager.mHandle(row.fCommand, host)) << row.fName;
    EXPECT_EQ(game.mDigest(), digest) << row.fName;
  }
  // The same target (4,0) appears in two refused rows above. Its acceptance here shows that those
  // were refused for the tile they moved and not for the place.
  EXPECT_TRUE(guest.fManager.mHandle(tRVMoveCommand{0, hand, 4, 0, 0}, host)) << "a hand tile onto an empty place";
  EXPECT_NE(game.mDigest(), digest);
}

// Judges who may send what. The rows ask mGuard and not mHandle, so no record is applied and the
// turn stays with the Slayer for the whole table.
TEST(RVGuard, PacketGuardTable) {
  tRVBench bench;
  bench.fNet.fHost = false;
  // The writer sat in seat 1, so the guest takes seat 0 and the host's sender below carries seat
  // 1. Player 0 is the Slayer and is to move.
  const std::vector<uint8_t> bytes = tRVBoardSpec::mStandard().mBytes(0, 1, 0, 1);
  ASSERT_TRUE(bench.mGame().mReadArrangement(bytes.data(), bytes.size(), false));  // this machine: seat 0
  ASSERT_EQ(bench.mGame().fLocalPlayer, 0);
  tRVSender host, seat0, seat1, alone;
  host.fAlone = seat0.fAlone = seat1.fAlone = false;
  host.fSeat = 1;
  seat0.fFromHost = false;
  seat0.fSeat = 0;
  seat1.fFromHost = false;
  seat1.fSeat = 1;
  host.fFromHost = true;
  struct tRow {
    // Requests are tied to the sender's seat and to the player whose turn it is, answers to the
    // host. Ranges count too: tile 152 is one past the last, 151. An answer naming player 5 passes
    // as a refusal but not as an acceptance, which would have to act for that player.
    const char* fName;
    tRVCommand fCommand;
    tRVSender fSender;
    bool fAccepted;
  };
  const std::vector<tRow> rows = {
      {"a click of the mover from its seat", tClickCommand{0, 5, 0}, seat0, true},
      {"a click for another seat", tClickCommand{1, 5, 0}, seat0, false},
      {"a click of the player not to move", tClickCommand{1, 5, 0}, seat1, false},
      {"a click on no tile", tClickCommand{0, 152, 0}, seat0, false},
      {"a click of player 7", tClickCommand{7, 5, 0}, seat0, false},
      {"an answer from the host", tClickAckCommand{0, 5, true, 0}, host, true},
      {"an answer not from the host", tClickAckCommand{0, 5, true, 0}, seat1, false},
      {"a refusal for no player", tClickAckCommand{5, 5, false, 0}, host, true},
      {"an acceptance for no player", tClickAckCommand{5, 5, true, 0}, host, false},
      {"a space click on no space", tRVSpaceClickCommand{0, 99, 0}, seat0, false},
      {"a space answer from the host", tRVSpaceAckCommand{0, 3, false, 0}, host, true},
      {"a space answer not from the host", tRVSpaceAckCommand{0, 3, false, 0}, seat0, false},
      {"an arrangement not from the host", tRVArrangementCommand{0xFF, bytes}, seat1, false},
      {"a power of type 6", tRVPowerCommand{0, 6, std::vector<uint8_t>(8, 0xFF)}, host, false},
      {"a power not from the host", tRVPowerCommand{0, 4, std::vector<uint8_t>(8, 0xFF)}, seat1, false},
      {"a pair of one tile twice", tPairRemovalCommand{0, 0, 5, 5}, host, false},
      {"a pair not from the host", tPairRemovalCommand{0, 0, 5, 6}, seat0, false},
      {"a move of no tile", tRVMoveCommand{0, 200, 4, 0, 0}, host, false},
      {"a move of the mover's hand tile from the host", tRVMoveCommand{0, bench.mTileOfFace(0), 4, 0, 0}, host, true},
      {"Done from the Slayer's seat", tRVDoneCommand{0}, seat0, true},
      {"Done from the Master's seat naming the Master", tRVDoneCommand{1}, seat1, false},
      {"Done from the Master's seat naming the Slayer", tRVDoneCommand{0}, seat1, false},
      {"Draw re-sent by the host", tRVDrawCommand{0}, host, true},
      {"Draw of player 9 re-sent by the host", tRVDrawCommand{9}, host, false},
  };
  for (const tRow& row : rows)
    EXPECT_EQ(bench.fManager.mGuard(row.fCommand, row.fSender) == nullptr, row.fAccepted) << row.fName;
  // At one machine the loopback plays every seat.
  tRVBench one;
  one.mLoad(tRVBoardSpec::mStandard());
  // The click for player 1 that was turned away from seat 1 above passes here, since the default
  // sender is a machine playing alone.
  EXPECT_EQ(one.fManager.mGuard(tClickCommand{1, 5, 0}, alone), nullptr);
}

class tWallOfFame : public tRVTableStage {
 public:
  // Answers for the tenth entry's key alone. The key is wrapped in a std::string so that the text
  // is compared and not the pointer.
  tString mGetWallOfFameText(const char* key) override { return std::string(key) == "RvWS09" ? fTenth : tString(); }
  tString fTenth;
};

// A score is recorded when a person wins and beats the tenth entry: 50 passes against 40 and fails
// against 60. Against the computer the value is the person's own score, won or lost, as with 10 in
// a 10 to 50 defeat. Between two people it is the higher score, and a tie gives 0.
TEST(RVBestScore, TheBestScoreRule) {
  struct tRow {
    const char* fName;
    int32_t fAI;
    int32_t fSlayer, fMaster;  // scores at an empty wall with the Master to move
    const char* fTenth;
    double fValue;
    bool fRecord;
  };
  const tRow rows[] = {
      {"the person's Slayer wins, no tenth entry", 3, 50, 10, "", 50, true},
      {"the person's Slayer wins below the tenth entry", 3, 50, 10, "60", 50, false},
      {"the person's Slayer wins above the tenth entry", 3, 50, 10, "40", 50, true},
      {"the computer's Master wins", 3, 10, 50, "", 10, false},
      {"the person's Master wins", 2, 10, 50, "", 50, true},
      {"a tie", 3, 20, 20, "", 20, false},
      {"two people: the higher score", 1, 10, 30, "", 30, true},
      {"two people tie", 1, 30, 30, "", 0, false},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.fName);
    tRVBench bench(row.fAI);
    tWallOfFame wof;
    wof.fTenth = tString::mFromUTF8(row.fTenth);
    bench.fManager.mAttachServices(&bench.fNet, &wof, &bench.fScreen);
    tRVBoardSpec spec = tRVBoardSpec::mStandard();
    // Empties the wall by moving its faces to the Match: 88 here and 47 from the list below make
    // 135. The other 17, faces 0 and 1 and the multiples of 4 up to 60, stay on the board and in
    // the hands, which completes the set of 152.
    for (int32_t f = 64; f < 152; ++f) spec.fMatch.push_back(f);
    for (int32_t f : {2,  3,  5,  6,  7,  9,  10, 11, 13, 14, 15, 17, 18, 19, 21, 22, 23, 25, 26, 27, 29, 30, 31, 33,
                      34, 35, 37, 38, 39, 41, 42, 43, 45, 46, 47, 49, 50, 51, 53, 54, 55, 57, 58, 59, 61, 62, 63})
      spec.fMatch.push_back(f);
    // In mode 2 the person plays the Master, so the Slayer moves to seat 1 and the Master to seat
    // 0. In the other modes the Slayer keeps seat 0.
    const uint8_t slayer = row.fAI == 2 ? 1 : 0;
    const std::vector<uint8_t> bytes = spec.mBytes(row.fAI == 1 ? 1 : 0, 5, slayer, static_cast<uint8_t>(1 - slayer));
    ASSERT_TRUE(bench.mGame().mReadArrangement(bytes.data(), bytes.size(), true));
    bench.mGame().mSetCurrentPlayer(1 - slayer);
    *bench.mGame().mScoreOf(kRVSlayer) = row.fSlayer;
    *bench.mGame().mScoreOf(kRVMaster) = row.fMaster;
    const double value = bench.fManager.mGetGameValue(11);
    EXPECT_EQ(value, row.fValue);
    EXPECT_EQ(bench.fManager.mShouldRecordScore(value), row.fRecord);
    // Once a score has been handled even a record value is refused, which keeps one game from
    // being entered twice.
    bench.fManager.fScoreHandled = 1;
    EXPECT_FALSE(bench.fManager.mShouldRecordScore(value));
  }
  tRVBench bench;
  EXPECT_FALSE(bench.fManager.mIsHighScore(0.5));
  EXPECT_TRUE(bench.fManager.mIsHighScore(1.0));
}

}  // namespace
