/*
 * Drives one or two play managers on a simulated clock, carrying each move between them as encoded
 * bytes. A send puts one copy in each machine's time-sorted inbox. Each frame advances the clock,
 * delivers what is due, runs the managers, and lets the scripted player act once nothing is
 * pending. That player never touches tiles itself: it sends a click, then reads the changed game
 * on a later step, so a pair or a placement takes two steps. The text functions at the end turn a
 * game into a readable grid or into one comparable line.
 */
#include "game/ravelstone/tRVTable.h"

#include <algorithm>
#include <cstring>

#include "game/ravelstone/tRVAI.h"
#include "game/ravelstone/tRVGroups.h"
#include "game/ravelstone/tRVPacketRoad.h"

// Only these three keys have a value of their own; any other gets the caller's fallback. The
// stored layout id is not readable by this road.
int32_t tRVTableStage::mGetPref(const char* key, int32_t fallback) {
  if (std::strcmp(key, kRVKeyAI) == 0) return fAI;
  if (std::strcmp(key, kRVKeyPowerTiles) == 0) return fPowerTiles;
  if (std::strcmp(key, kRVKeyNetSlayer) == 0) return fNetSlayer;
  return fallback;
}

// Other keys are dropped, so the AI value changes only through the field itself.
void tRVTableStage::mSetPref(const char* key, int32_t value) {
  if (std::strcmp(key, kRVKeyLayoutID) == 0) fLayoutId = value;
  if (std::strcmp(key, kRVKeyPowerTiles) == 0) fPowerTiles = value;
}

bool tRVTableNetwork::mHasPlayerNames() { return fTable.mNetwork(); }
double tRVTableNetwork::mGetNetTime() { return fTable.mNow(); }
uint32_t tRVTableNetwork::mGetMaxLatency() { return fTable.mNetwork() ? fTable.mOptions().fLatencyMs : 0; }
void tRVTableNetwork::mSend(const tRVCommand& command) { fTable.mSendFrom(fMachine, command); }

// ---------------------------------------------------------------------------------------------
// The greedy player.

namespace {

// Microseconds to whole milliseconds, fraction cut: 1234567 gives 1234. Going through 64 bits
// makes a long run wrap round in the 32-bit stamp instead of overflowing the conversion from
// double.
uint32_t gStamp(tRVNetwork& net) { return static_cast<uint32_t>(static_cast<uint64_t>(net.mGetNetTime() * 0.001)); }

// The first empty space the rules of the role allow, or a blocked tile to put the hand tile on.
bool gFindPlacement(tRVGame& game, bool master, bool& isSpace, int32_t& target) {
  tTileLayout& layout = game.mGetLayout();
  bool found = false;
  // The callback has no way to end the walk, so found makes the first hit stick and turns later
  // calls into no-ops. The outputs are written only on a hit.
  auto space = [&](tTilePos& p, int32_t) {
    if (found || p.fTileObj != nullptr || p.fRemoved != 0 || !game.mCanCarry(p)) return;
    if (const tSpaceObj* s = game.mSpaceOfPosition(&p)) {
      found = true;
      isSpace = true;
      target = s->fIndex;
    }
  };
  // A tile qualifies when the last entry of its covering list holds no tile while the tile itself
  // is still not free.
  auto onto = [&](tTilePos& p, int32_t) {
    if (found || p.mIsEmpty() || p.fCovering.fEntries.empty() || p.fCovering.fEntries.back()->fTileObj != nullptr)
      return;
    // The qualified name picks the base class's test, whatever tRVGame's own mIsTileFree would
    // answer; the pair search in mSlayer uses the game's own.
    if (game.tTileGameManager::mIsTileFree(p.fTileObj->fTileIndex)) return;
    found = true;
    isSpace = false;
    target = p.fTileObj->fTileIndex;
  };
  // For the Master the order is binding: while a Heart place is empty only Heart spaces are tried,
  // then likewise the Limbs. If none of them can be carried to, the result is false, with no
  // fall-through to the other groups.
  if (master) {
    if (game.mAnyHeartEmpty()) {
      gRVForGroups(layout, {tTileLayout::kHeart}, space);
      return found;
    }
    if (game.mAnyLimbEmpty()) {
      gRVForGroups(layout, {tTileLayout::kLimb}, space);
      return found;
    }
    gRVForGroups(layout, {tTileLayout::kGroup3}, space);
    if (!found) gRVForGroups(layout, {tTileLayout::kHeart, tTileLayout::kLimb}, onto);
    return found;
  }
  gRVForGroups(layout, {tTileLayout::kGroup3, tTileLayout::kLimb, tTileLayout::kHeart}, space);
  if (!found) gRVForGroups(layout, {tTileLayout::kGroup3, tTileLayout::kLimb, tTileLayout::kHeart}, onto);
  return found;
}

}  // namespace

void tRVGreedyPlayer::mClick(tRVGame&, int32_t player, tRVNetwork& net, int32_t tile) {
  net.mSend(tClickCommand{player, tile, gStamp(net)});
}

// The second click of a placement, once its hand tile is selected.
bool tRVGreedyPlayer::mFinishPlacement(tRVGame& game, int32_t player, tRVNetwork& net) {
  const tTileObj* selected = game.mGetSelectedTile(player);
  // The plan holds only if the first click really selected a tile that is still in the hand.
  // fPlacing is cleared either way, so a click that had no effect drops the plan instead of
  // sending the second click at a stale target.
  const bool due = fPlacing && selected != nullptr && game.mHandHoldsTile(player, selected->fTileIndex);
  fPlacing = false;
  if (!due) return false;
  if (fIntentSpace)
    net.mSend(tRVSpaceClickCommand{player, fIntentTarget, gStamp(net)});
  else
    mClick(game, player, net, fIntentTarget);
  return true;
}

void tRVGreedyPlayer::mStep(tRVGame& game, int32_t player, tRVNetwork& net, double now) {
  // fLastTurnSeen is a two-state mark: -1 while another player moves, 1 once this turn has begun.
  // The change from -1 to 1 resets the draw count and any half-done placement.
  if (game.mGetCurrentPlayer() != player) {
    fLastTurnSeen = -1;
    return;
  }
  if (now < fNextTime) return;
  if (fLastTurnSeen == -1) {
    fLastTurnSeen = 1;
    fDrawsThisTurn = 0;
    fPlacing = false;
  }
  // At one machine a hand-over is taken at once.
  game.fHandOverPending = 0;
  const bool master = player == game.fMasterPlayer;
  // Only a step that sent something starts the 300000 microsecond pause, which is six frames of
  // 50000. A step that found nothing tries again on the next frame.
  if (master ? mMaster(game, player, net) : mSlayer(game, player, net)) fNextTime = now + 300000;
}

bool tRVGreedyPlayer::mSlayer(tRVGame& game, int32_t player, tRVNetwork& net) {
  tTileLayout& layout = game.mGetLayout();
  tTileObj* selected = game.mGetSelectedTile(player);
  // This must come before the selected tile is looked at below: a hand tile selected for a
  // placement would otherwise be paired or let go.
  if (mFinishPlacement(game, player, net)) return true;
  std::vector<int32_t> open, hand;
  gRVForGroups(layout, {tTileLayout::kHeart, tTileLayout::kLimb, tTileLayout::kGroup3}, [&](tTilePos& p, int32_t) {
    // A tile counts only at the position it names as its own, so one reached through two positions
    // is listed once.
    if (!p.mIsEmpty() && p.fTileObj->fPos == &p && game.mIsTileFree(p.fTileObj->fTileIndex))
      open.push_back(p.fTileObj->fTileIndex);
  });
  gRVForGroups(layout, {tTileLayout::kSlayer}, [&](tTilePos& p, int32_t) {
    if (!p.mIsEmpty()) hand.push_back(p.fTileObj->fTileIndex);
  });
  // The selected tile can itself be in the open list, so a tile must be kept from matching itself.
  auto matches = [&](int32_t a, int32_t b) { return a != b && game.mTilesMatch(*game.mGetTile(a), *game.mGetTile(b)); };
  if (selected != nullptr) {
    const int32_t s = selected->fTileIndex;
    const bool sInHand = std::find(hand.begin(), hand.end(), s) != hand.end();
    for (int32_t t : open)
      if (matches(s, t)) {
        mClick(game, player, net, t);
        return true;
      }
    // Two hand tiles are never paired: a selected hand tile looks for partners on the board only.
    if (!sInHand)
      for (int32_t t : hand)
        if (matches(s, t)) {
          mClick(game, player, net, t);
          return true;
        }
    mClick(game, player, net, s);  // no partner: let it go
    return true;
  }
  std::vector<int32_t> all = open;
  all.insert(all.end(), hand.begin(), hand.end());
  // The first tile runs over the open ones only, the second over everything after it. With two
  // open and two hand tiles the pairs tried are 0-1, 0-2, 0-3, 1-2 and 1-3, never 2-3, which is
  // hand with hand. Only the first click goes out here; the next step finds the partner afresh
  // through the selected branch above.
  for (size_t i = 0; i < open.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      if (matches(all[i], all[j])) {
        mClick(game, player, net, all[i]);
        return true;
      }
  // Counts requests sent, not tiles received, so a turn asks at most twice even if a draw is
  // refused. With three in hand, both requests can be made and fill it to five.
  if (static_cast<int32_t>(hand.size()) < 5 && game.mWallCount() > 0 && fDrawsThisTurn < 2) {
    ++fDrawsThisTurn;
    net.mSend(tRVDrawCommand{player});
    return true;
  }
  // The search comes last in the test because it writes the intent fields that mFinishPlacement
  // reads on the next step.
  if (game.fSlayerUsedHandTile == 0 && !hand.empty() && gFindPlacement(game, false, fIntentSpace, fIntentTarget)) {
    fPlacing = true;
    mClick(game, player, net, hand.front());
    return true;
  }
  net.mSend(tRVDoneCommand{player});
  return true;
}

bool tRVGreedyPlayer::mMaster(tRVGame& game, int32_t player, tRVNetwork& net) {
  tTileObj* selected = game.mGetSelectedTile(player);
  if (mFinishPlacement(game, player, net)) return true;
  // A selection that is no longer part of a placement is clicked again to let it go, before a new
  // one is begun.
  if (selected != nullptr) {
    mClick(game, player, net, selected->fTileIndex);
    return true;
  }
  int32_t tile = -1;
  tTileLayout& layout = game.mGetLayout();
  for (int32_t i = 0; i < layout.mMasterCount() && tile == -1; ++i) tile = game.mMasterHandTileAt(i);
  // False means nothing was sent: the Master's seat has no Done here, and mStep asks again on the
  // next frame.
  if (tile == -1 || !gFindPlacement(game, true, fIntentSpace, fIntentTarget)) return false;
  fPlacing = true;
  mClick(game, player, net, tile);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The table.

tRVTable::tRVTable(const tRVTableOptions& options) : fOptions(options), fRandom(options.fSeed) {
  const int32_t count = options.fTwoMachines ? 2 : 1;
  for (int32_t i = 0; i < count; ++i) {
    // Each machine lives behind its own pointer, so the addresses of its network and stage handed
    // to the manager stay valid when the vector grows.
    fMachines.push_back(std::make_unique<tMachine>(*this, i));
    tMachine& m = *fMachines.back();
    m.fStage.fAI = options.fPersonIsMaster ? 2 : 3;
    m.fStage.fPowerTiles = options.fPowerTiles ? 1 : 0;
    m.fManager.mAttachServices(&m.fNet, &m.fStage, nullptr);
    // All games get the same state, seeded from the options, so a draw on one machine moves the
    // sequence for the other as well.
    m.fManager.mGetGame().mSetRandomState(&fRandom);
  }
}

tRVTable::~tRVTable() = default;

void tRVTable::mSendFrom(int32_t machine, const tRVCommand& command) {
  std::vector<uint8_t> bytes = gRVEncode(command);
  ++fPackets;
  if (fOptions.fKeepHistory) fSent.push_back({fNow, machine, command});
  for (size_t to = 0; to < fMachines.size(); ++to) {
    // Half a frame puts a machine's own packet after the current frame but before the next, so it
    // is never handled in the frame that sent it. Sent at 1000000 with the default options, it is
    // due at 1025000 and handled at 1050000; the other machine's copy is due at 1080000 and
    // handled at 1100000.
    const double delay = static_cast<int32_t>(to) == machine ? fOptions.fFrameMicros * 0.5 : fOptions.fDelayMicros;
    std::deque<tInFlight>& inbox = fMachines[to]->fInbox;
    tInFlight entry{fNow + delay, machine, bytes};
    // Inserts after entries with the same due time, so packets due together keep the order they
    // were sent in and the front is always the earliest.
    auto at = std::upper_bound(inbox.begin(), inbox.end(), entry.fDue,
                               [](double due, const tInFlight& queued) { return due < queued.fDue; });
    inbox.insert(at, std::move(entry));
  }
}

void tRVTable::mDeliver(int32_t machine) {
  tMachine& m = *fMachines[static_cast<size_t>(machine)];
  while (!m.fInbox.empty() && m.fInbox.front().fDue <= fNow) {
    // Taken out of the queue before it is handled, since a send made during handling inserts into
    // this same deque and would invalidate a reference to its front.
    const tInFlight entry = std::move(m.fInbox.front());
    m.fInbox.pop_front();
    tRVCommand command;
    if (!gRVDecode(entry.fBytes.data(), entry.fBytes.size(), command)) continue;
    tRVSender sender;
    sender.fFromHost = entry.fFrom == 0;
    sender.fAlone = !mNetwork();
    sender.fSeat = entry.fFrom;
    const bool applied = m.fManager.mHandle(command, sender);
    // A refused command, or one from machine 1, changes nothing shared and so adds no line;
    // otherwise the two histories would not line up.
    if (!fOptions.fKeepHistory || !applied || !sender.fFromHost) continue;
    const uint8_t type = gRVCommandType(command);
    if (type == 3 || type == 5) continue;  // the host's own requests
    // A removal of two power faces is compared with the power that follows it.
    if (const auto* pair = std::get_if<tPairRemovalCommand>(&command)) {
      tRVGame& game = m.fManager.mGetGame();
      if (gIsPowerFace(game.mGetTile(pair->fFirstTile)->fTileface) &&
          gIsPowerFace(game.mGetTile(pair->fSecondTile)->fTileface))
        continue;
    }
    m.fHistory.push_back(gRVBoardLine(m.fManager.mGetGame()));
  }
}

void tRVTable::mRunFrame() {
  fNow += fOptions.fFrameMicros;
  ++fFrames;
  for (int32_t i = 0; i < mMachines(); ++i) mDeliver(i);
  for (int32_t i = 0; i < mMachines(); ++i) fMachines[static_cast<size_t>(i)]->fManager.mFrame(fNow);
  // The person sits at machine 0 as player 0; it clicks only when its earlier clicks are answered.
  tMachine& home = *fMachines[0];
  tRVGame& game = home.fManager.mGetGame();
  // Both inboxes and the game's four queues must be empty, so the player chooses from a board on
  // which its last move has already taken effect.
  const bool quiet = home.fInbox.empty() && game.mClickQueue().empty() && game.mPairQueue().empty() &&
                     game.mMoveQueue().empty() && game.mSpaceClickQueue().empty() &&
                     (fMachines.size() < 2 || fMachines[1]->fInbox.empty());
  if (quiet && home.fManager.mGetOutcome() == 0) home.fPerson.mStep(game, 0, home.fNet, fNow);
  if (fOptions.fAfterFrame) fOptions.fAfterFrame();
}

bool tRVTable::mPlay(int64_t maxFrames) {
  tRVManager& host = mManager(0);
  host.mGetGame().fLocalPlayer = mNetwork() ? 0 : kRVBothLocal;
  if (fOptions.fLayout != nullptr) {
    if (!host.mGetGame().mAdoptLayout(*fOptions.fLayout)) return false;
  } else {
    host.mGetGame().mUseBuiltInLayout();
  }
  // The manager gets the table's clock before dealing, as no frame has yet told it the time.
  host.mSetFrameTime(fNow);
  host.mDealAndSend();
  // fFrames counts from the table's creation, so frames run before this call use up part of the
  // bound.
  while (fFrames < maxFrames) {
    mRunFrame();
    bool over = true;
    // An outcome alone is not enough: each inbox must be empty too, so the slower machine still
    // applies its last packets and its history is complete.
    for (int32_t i = 0; i < mMachines(); ++i)
      over = over && mManager(i).mGetOutcome() != 0 && fMachines[static_cast<size_t>(i)]->fInbox.empty();
    if (over && fFrames > 2) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Text.

namespace {

// An ordinary face shows its number divided by four, so four faces in a row share a cell: 20 to 23
// all give 05. A power face gives P and the last digit of its offset from the first power face.
std::string gCell(const tTileObj* tile) {
  if (tile == nullptr) return "..";
  const int32_t face = tile->fTileface;
  char cell[3] = {'P', static_cast<char>('0' + (face - kRVFirstPowerFace) % 10), 0};
  if (!gIsPowerFace(face)) {
    cell[0] = static_cast<char>('0' + face / 4 / 10);
    cell[1] = static_cast<char>('0' + face / 4 % 10);
  }
  return cell;
}

// Accepts a null position, and treats a tile that names another position as absent.
const tTileObj* gOn(const tTilePos* p) {
  return p != nullptr && p->fTileObj != nullptr && p->fTileObj->fPos == p && !p->mIsEmpty() ? p->fTileObj : nullptr;
}

}  // namespace

const char* gRVOutcomeName(int32_t outcome) {
  static const char* const kNames[] = {"play on",          "Slayer big win",   "Master big win",
                                       "Slayer point win", "Master point win", "tie"};
  return outcome >= 0 && outcome <= 5 ? kNames[outcome] : "?";
}

std::string gRVBoardText(tRVGame& game) {
  tTileLayout& layout = game.mGetLayout();
  std::string out;
  int32_t maxLayer = 0;
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) maxLayer = std::max(maxLayer, layout.mPositionAt(i)->z);
  for (int32_t z = 0; z <= maxLayer; ++z) {
    std::vector<std::string> rows(tTileLayout::kGridHeight, std::string(2 * tTileLayout::kGridWidth + 2, ' '));
    gRVForGroups(layout, {tTileLayout::kHeart, tTileLayout::kLimb, tTileLayout::kGroup3}, [&](tTilePos& p, int32_t g) {
      if (p.z != z || p.y < 0 || p.y >= tTileLayout::kGridHeight || p.x < 0 || p.x >= tTileLayout::kGridWidth) return;
      std::string cell = gCell(gOn(&p));
      if (g == tTileLayout::kHeart) cell = cell == ".." ? "hh" : cell;
      if (g == tTileLayout::kLimb) cell = cell == ".." ? "ll" : cell;
      // A column is two characters wide, so x = 3 fills characters 6 and 7. The cell is always two
      // characters long, which keeps the row's length and the columns after it in place.
      rows[static_cast<size_t>(p.y)].replace(static_cast<size_t>(2 * p.x), 2, cell);
    });
    out.append("layer ").append(std::to_string(z)).append("\n");
    for (std::string& row : rows) {
      // For a blank row the search returns npos, and adding one wraps to 0, so the whole row is
      // erased and then skipped. Empty grid rows therefore leave no gap in the text.
      row.erase(row.find_last_not_of(' ') + 1);
      if (!row.empty()) out.append("  ").append(row).append("\n");
    }
  }
  auto hand = [&](const char* name, bool master) {
    out += name;
    const int32_t n = master ? layout.mMasterCount() : layout.mSlayerCount();
    for (int32_t i = 0; i < n; ++i)
      out.append(" ").append(gCell(gOn(master ? layout.mMasterPosition(i) : layout.mSlayerPosition(i))));
    out += "\n";
  };
  hand("Slayer hand:", false);
  hand("Master hand:", true);
  out.append("wall ").append(std::to_string(game.mWallCount()));
  out.append(", scores Slayer ").append(std::to_string(*game.mScoreOf(kRVSlayer)));
  out.append(" Master ").append(std::to_string(*game.mScoreOf(kRVMaster)));
  out.append(", to move: ").append(game.mIsSlayerTurn() ? "Slayer" : "Master");
  out.append(" (player ").append(std::to_string(game.mGetCurrentPlayer())).append(")\n");
  return out;
}

std::string gRVBoardLine(tRVGame& game) {
  tTileLayout& layout = game.mGetLayout();
  std::string line;
  // Each position writes an entry, a dash when empty, so the same place in two lines means the
  // same position. Full face numbers are used, not the shortened kinds of gCell, so swapped tiles
  // of one kind still show as a difference.
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) {
    const tTileObj* tile = gOn(layout.mPositionAt(i));
    line += tile != nullptr ? std::to_string(tile->fTileface) : "-";
    line += ',';
  }
  line.append("|w");
  // Wall faces are written in wall order, so two walls with the same tiles in another order give
  // different lines.
  for (uint32_t id : game.mWall())
    line.append(std::to_string(game.mGetTile(static_cast<int32_t>(id))->fTileface)).append(",");
  const int32_t values[] = {*game.mScoreOf(kRVSlayer), *game.mScoreOf(kRVMaster), game.mGetCurrentPlayer(),
                            game.fSlayerUsedHandTile,  game.fExtraSlayerTurns,    game.fTwoMasterTurns,
                            game.fLastRemovedTile};
  for (int32_t value : values) line.append("|").append(std::to_string(value));
  return line;
}
