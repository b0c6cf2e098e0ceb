/*
 * Builds and checks the bytes of a saved mah-jongg game, and writes and reads the fixed header of
 * a game's state. gMJSaveBytes appends the magic, the start-up record, the state record and the
 * game's record; gMJParseSave walks them in the same order with one running position, so a change
 * to the layout must be made on both sides. The parser tries the last record on a scratch game and
 * fills the caller's data only after every check. Card names from a save are judged separately by
 * gMJCheckedCardName.
 */
#include "mahjong/table/tMJSaveGame.h"

#include <memory>

#include "engine/foundation/tDebug.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

namespace {

constexpr const char* kDefaultCard = "2000.crd";
constexpr uint32_t kMaxSeatKind = 4;
constexpr uint32_t kMaxSeatFlag = 4;

uint32_t gMagicOf(const uint8_t* bytes) {
  // Puts the bytes together lowest first whatever the machine's byte order: D1 BA 1B DA gives
  // 0xDA1BBAD1.
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

bool gEndsWithCrd(const tString& name) {
  tString lower(name);
  lower.mToLower();
  // In "2000.crd" the length is 8 and the extension must start at 4. The length test demands a
  // character before the dot and keeps the expected position from going negative. Only the copy is
  // lowered, so the caller's name keeps its case.
  return lower.mGetLength() > 4 && lower.mFindReverse(".crd") == lower.mGetLength() - 4;
}

bool gIsPlainName(const tString& name) {
  // A leading dot is refused, which also rules out "." and ".."; with separators and colons
  // refused below, a plain name has no path part.
  if (name.mIsEmpty() || name[0] == u'.') return false;
  for (int32_t i = 0; i < name.mGetLength(); ++i) {
    const char16_t unit = name[i];
    if (unit == u'/' || unit == u'\\' || unit == u':' || unit < 0x20) return false;
  }
  return true;
}

bool gHasControlChars(const tString& name) {
  for (int32_t i = 0; i < name.mGetLength(); ++i)
    if (name[i] < 0x20) return true;
  return false;
}

const char* gRefuse(const char* why) {
  // The reason goes only to the debug report; the player gets the one general message whatever
  // failed.
  if (gDebugQuiet == 0) gDebugReport("mah-jongg save: %s\n", why);
  return "tNotASaveGame";
}

}  // namespace

std::vector<uint8_t> gMJSaveBytes(const tPairlockStartupInfo& startup, const tGame& game, tMJPrefStore& prefs,
                                  bool japaneseTexts) {
  std::vector<uint8_t> out{0xD1, 0xBA, 0x1B, 0xDA};
  startup.mEncode(out);
  gWriteMahJonggState(game.mGetRuleSet(), prefs, japaneseTexts, out);
  game.mWriteState(out);
  return out;
}

const char* gMJParseSave(const uint8_t* bytes, size_t size, tMJStageHooks& stage, tMJSaveData& out) {
  if (bytes == nullptr || size < 4) return gRefuse("shorter than its magic");
  switch (gMagicOf(bytes)) {
    case kMJSaveMagic: break;
    case kMJTileSaveMagic: return "tPairlockSaveGame";
    case kMJRavelstoneSaveMagic: return "tRavelstoneSaveGame";
    default: return gRefuse("an unknown magic");
  }
  if (size > kMaxMJSaveBytes) return gRefuse("larger than any saved game");
  size_t pos = 4;
  tPairlockStartupInfo startup;
  if (!startup.mDecode(bytes, size, pos)) return gRefuse("a damaged start-up record");
  for (int32_t seat = 0; seat < tPairlockStartupInfo::kSeats; ++seat) {
    const tPairlockStartupInfo::tSeat& entry = startup.mSeat(seat);
    if (entry.fKind > kMaxSeatKind || entry.fFlag > kMaxSeatFlag || entry.fName.mGetLength() > kMaxMJSaveNameUnits)
      return gRefuse("a start-up seat out of range");
  }
  tMJStateValues state;
  // Decoded before the game's record because its rule set decides which class of game can read
  // that record.
  if (!gDecodeMahJonggState(bytes, size, pos, state)) return gRefuse("a damaged game-state record");
  // The game's record must read whole, to the end of the file, over a game of the saved rule set.
  tMJNetworkHooks noPeers;
  const std::unique_ptr<tGame> probe = [&] {
    // The global is noted and put back around the creation, so the running game remains the
    // current one whatever gMJNewGame does to it.
    tGame* const current = gMJGame;
    std::unique_ptr<tGame> game = gMJNewGame(state.fRuleSet);
    gMJGame = current;
    return game;
  }();
  probe->fStage = &stage;
  // noPeers is declared before the probe and so is destroyed after it; the pointer stays good for
  // the probe's whole life.
  probe->fNetwork = &noPeers;
  const size_t used = probe->mCheckState(bytes, size, pos);
  // Leftover bytes are refused as well as unread ones: with pos 300 and size 1000 the record must
  // use exactly 700.
  if (used == 0 || pos + used != size) return gRefuse("a damaged game record");
  out.fStartup = startup;
  out.fState = std::move(state);
  out.fGameRecord.assign(bytes + pos, bytes + size);
  return nullptr;
}

tString gMJCheckedCardName(const tString& saved, tMJCardFiles& files) {
  if (!saved.mIsEmpty() && gEndsWithCrd(saved) && !gHasControlChars(saved)) {
    // A plain name is looked for in the card folder alone and never tried as a relative path; any
    // other name must pass the regular-file test.
    if (gIsPlainName(saved) && files.mInCardFolder(saved)) return saved;
    if (!gIsPlainName(saved) && files.mIsRegularFile(saved, kMaxMJCardFileBytes)) return saved;
  }
  return tString(kDefaultCard);
}

namespace {

constexpr uint8_t kNoSelectedTile = 255;
constexpr int32_t kPlayers = 4;

uint8_t gByte(int32_t value) { return static_cast<uint8_t>(value & 0xFF); }

// The four players by seat from `first`, or false when the seats are not 0 to 3 once each.
bool gOrderFrom(const std::vector<tPlayer*>& players, int32_t first, std::vector<tPlayer*>& order) {
  order.clear();
  for (int32_t i = 0; i < kPlayers; ++i) {
    // Starting at seat 2 this collects seats 2, 3, 0, 1. Among four players a seat held twice
    // leaves another one empty, so the missing seat reveals duplicates too.
    tPlayer* found = nullptr;
    for (tPlayer* player : players)
      if (player != nullptr && player->fSeat == (first + i) % kPlayers) found = player;
    if (found == nullptr) return false;
    order.push_back(found);
  }
  return true;
}

}  // namespace

size_t gMJWriteGameHeader(const tGame& game, uint8_t* out) {
  // A move number of 300 is written as 1 and 44 and read back as 1 * 256 + 44. The single-byte
  // fields keep their low 8 bits only.
  out[0] = gByte(game.fMoveNumber >> 8);
  out[1] = gByte(game.fMoveNumber);
  out[2] = gByte(game.fHandNumber);
  out[3] = gByte(game.fRoundWind);
  out[4] = gByte(game.fKitty);
  out[5] = gByte(game.fDealEndMove >> 8);
  out[6] = gByte(game.fDealEndMove);
  out[7] = gByte(game.fDice[0]);
  out[8] = gByte(game.fDice[1]);
  out[9] = gByte(game.fDealerRepeats);
  out[10] = gByte(game.fDealerWins);
  out[11] = gByte(game.fDealerStreak);
  out[12] = gByte(game.fHandResult);
  out[13] = gByte(game.fState);
  // Only the first seat of each order is stored, so what comes back is always a run of ascending
  // seats from there, wrapping at 4. An empty order is stored as seat 0.
  out[14] = gByte(game.fTurnOrder.empty() ? 0 : game.fTurnOrder[0]->fSeat);
  out[15] = gByte(game.fSeatOrder.empty() ? 0 : game.fSeatOrder[0]->fSeat);
  // 255 is the mark for no tile, so a serial that does not lie below it is written as none.
  out[16] = game.fSelectedTile != nullptr && game.fSelectedTile->fSerial < kNoSelectedTile
                ? gByte(game.fSelectedTile->fSerial)
                : kNoSelectedTile;
  return kMJGameHeaderSize;
}

size_t gMJReadGameHeader(tGame& game, const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size < kMJGameHeaderSize || game.fPlayers.size() != size_t(kPlayers)) return 0;
  if (bytes[3] > 3 || bytes[7] > 6 || bytes[8] > 6 || bytes[12] > tGame::kNoHandYet ||
      bytes[13] > tGame::kPlayerDropped || bytes[14] >= kPlayers || bytes[15] >= kPlayers)
    return 0;
  tMJLogicTile* selected = nullptr;
  if (bytes[16] != kNoSelectedTile) {
    if (game.fWall == nullptr) return 0;
    selected = game.fWall->mGetTile(bytes[16]);
    if (selected == nullptr) return 0;
  }
  std::vector<tPlayer*> turns, seats;
  // The last step that can fail. Everything so far went into locals; a check added after the
  // assignments begin would answer 0 over a half-changed game.
  if (!gOrderFrom(game.fPlayers, bytes[14], turns) || !gOrderFrom(game.fPlayers, bytes[15], seats)) return 0;
  game.fMoveNumber = bytes[0] << 8 | bytes[1];
  game.fHandNumber = bytes[2];
  game.fRoundWind = bytes[3];
  game.fKitty = bytes[4];
  game.fDealEndMove = bytes[5] << 8 | bytes[6];
  game.fDice[0] = bytes[7];
  game.fDice[1] = bytes[8];
  game.fDealerRepeats = bytes[9];
  game.fDealerWins = bytes[10];
  game.fDealerStreak = bytes[11];
  game.fHandResult = bytes[12];
  game.fState = bytes[13];
  game.fTurnOrder = std::move(turns);
  game.fSeatOrder = std::move(seats);
  game.fSelectedTile = selected;
  game.fCurrentDiscard = nullptr;
  return kMJGameHeaderSize;
}
