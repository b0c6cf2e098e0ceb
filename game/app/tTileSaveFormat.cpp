/*
 * Turns a tile game into the bytes of a save and back. Encoding sizes the whole blob first, then
 * fills a zeroed buffer at offsets worked out from those sizes, with the option snapshot as its
 * last block. Decoding replays the same offsets on a scratch board and a local snapshot, and goes
 * to the caller's board only when both were accepted. The snapshot has a common front part and a
 * tail whose meaning depends on the game type, so each encoder case must stay in step with its
 * decoder case.
 */
#include "game/app/tTileSaveFormat.h"

#include <algorithm>

#include "engine/core/tByteOrder.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTileGameTypes.h"

namespace {

// Two 16-bit numbers take blob bytes 0 to 3; byte 4 is left zero, and the arrangement starts at
// byte 5.
constexpr size_t kHeaderBytes = 5;
constexpr size_t kMagicBytes = 4;
constexpr int32_t kMaxGameType = kGameDuvizevozir;
constexpr int32_t kTournamentGames = 40;
constexpr int32_t kArcadeStages = 25;
constexpr int32_t kMaxArcadeLevel = 3;
constexpr int32_t kMaxThreeByteTime = 0xFFFFFF;

// Snapshot offsets.
constexpr size_t kAtName = 3, kAtSwitches = 63, kAtTune = 69, kAtSounds = 70, kAtVoices = 71, kAtKids = 72,
                 kAtTwoPlayerKids = 73, kAtOptions = 74, kAtTileSet = 82, kAtLayoutId = 83, kAtLayoutName = 84,
                 kAtSpriteStyle = 144, kAtGameName = 145, kAtTail = 146;

// Any nonzero value is stored as 1, so a switch holding 5 comes back as 1.
uint8_t gOnOff(int32_t value) { return value != 0 ? 1 : 0; }

// Three bytes, high byte first: 3661 seconds is 0x000E4D and gives 00 0E 4D. A negative time
// becomes 0 and a longer one stops at 16777215, so it cannot wrap to a small time.
void gPutTime(uint8_t* at, int32_t seconds) {
  const int32_t s = std::clamp(seconds, 0, kMaxThreeByteTime);
  at[0] = uint8_t(s >> 16);
  at[1] = uint8_t(s >> 8);
  at[2] = uint8_t(s);
}
int32_t gGetTime(const uint8_t* at) { return (int32_t(at[0]) << 16) | (int32_t(at[1]) << 8) | int32_t(at[2]); }

// Writes neither padding nor an end mark: the caller must have zeroed the 60 bytes. A 5-unit name
// uses 10 of them, and the zeros after it end the name for gGetName.
void gPutName(uint8_t* at, const tString& name) {
  const int32_t units = std::min(name.mGetLength(), kSnapshotNameUnits);
  for (int32_t i = 0; i < units; ++i) gWriteBE16(at + 2 * i, uint16_t(name[i]));
}
tString gGetName(const uint8_t* at) {
  tString name;
  // The bound matters as much as the zero test: a name of 30 units fills its field and has no zero
  // behind it, so without the bound reading would run into the next field.
  for (int32_t i = 0; i < kSnapshotNameUnits; ++i) {
    const char16_t unit = char16_t(gReadBE16(at + 2 * i));
    if (unit == 0) break;
    name.mAppendChar(unit);
  }
  return name;
}

// Returns false so that a check can log and refuse in one statement. The reason goes to the debug
// output only; telling the player is left to the caller.
bool gRefuseSave(const char* why) {
  gDebugReport("tile save refused: %s\n", why);
  return false;
}

}  // namespace

void gEncodeOptionSnapshot(const tOptionSnapshot& s, uint8_t* out) {
  // Clearing first gives the names their end marks and leaves zeros in the tail bytes the game
  // type does not use.
  std::fill(out, out + kOptionSnapshotSize, uint8_t(0));
  out[0] = uint8_t(s.fGameType);
  out[1] = gOnOff(s.fModeByte);
  out[2] = uint8_t(s.fWind);
  gPutName(out + kAtName, s.fPlayerName);
  for (size_t i = 0; i < 6; ++i) out[kAtSwitches + i] = gOnOff(s.fMusicSwitches[i]);
  // The tune can be negative: -2 is stored as 0xFE, and the decoder's cast through int8_t turns it
  // back into -2 rather than 254.
  out[kAtTune] = uint8_t(int8_t(s.fTune));
  out[kAtSounds] = gOnOff(s.fSounds);
  out[kAtVoices] = gOnOff(s.fVoices);
  out[kAtKids] = gOnOff(s.fKidsGame);
  out[kAtTwoPlayerKids] = gOnOff(s.fTwoPlayerKids);
  for (size_t i = 0; i < 8; ++i) out[kAtOptions + i] = gOnOff(s.fOptions[i]);
  out[kAtTileSet] = uint8_t(s.fTileSet);
  out[kAtLayoutId] = uint8_t(s.fLayoutId);
  gPutName(out + kAtLayoutName, s.fLayoutName);
  out[kAtSpriteStyle] = uint8_t(s.fSpriteStyle);
  out[kAtGameName] = gOnOff(s.fGameName);
  // The tail starts at byte 146 and has 159 bytes. The longest one here, the competition's, uses
  // 132 of them: two 60-byte names from 7 and 67, a flag at 127 and two counters up to 131.
  uint8_t* tail = out + kAtTail;
  switch (s.fGameType) {
    case kGameTimer:
    case kGameTimed: gPutTime(tail, s.fTimePlayed); break;
    case kGameTournament:
      tail[0] = uint8_t(s.fTournamentGame);
      gPutTime(tail + 1, s.fSinceTournament);
      gPutTime(tail + 4, s.fTimePlayed);
      break;
    case kGameArcade: {
      const tArcadeSaveFields& a = s.fArcade;
      tail[0] = uint8_t(a.fStage);
      tail[1] = uint8_t(a.fLevel);
      tail[2] = gOnOff(a.fHelpsOn);
      tail[3] = uint8_t(a.fShowMovesLeft);
      tail[4] = uint8_t(a.fTakeBacksLeft);
      gWriteBE32(tail + 5, a.fScore);
      gWriteBE16(tail + 9, uint32_t(a.fTries));
      gWriteBE16(tail + 11, uint32_t(a.fTimerSetting));
      gWriteBE16(tail + 13, uint32_t(a.fSecondsLeft));
      gWriteBE32(tail + 15, a.fSinceTickMicroseconds);
      gPutTime(tail + 19, a.fSinceMatchSeconds);
      tail[22] = uint8_t(a.fPhase);
      gWriteBE32(tail + 23, a.fSavedScore);
      tail[27] = uint8_t(a.fSavedShowMoves);
      tail[28] = uint8_t(a.fSavedTakeBacks);
      break;
    }
    case kGameTwoPlayerTime:
    case kGameTwoPlayerCompetition:
      tail[0] = uint8_t(s.fCurrentPlayer);
      gPutTime(tail + 1, s.fCurrentTotal);
      gPutTime(tail + 4, s.fOtherTurn);
      gPutName(tail + 7, s.fPlayerNames[0]);
      gPutName(tail + 67, s.fPlayerNames[1]);
      tail[127] = gOnOff(s.f2PlayerKids);
      // Both game types share the tail up to byte 127; the counters belong to the competition
      // alone, and the decoder reads them under the same test.
      if (s.fGameType == kGameTwoPlayerCompetition) {
        gWriteBE16(tail + 128, uint32_t(s.fCounters[0]));
        gWriteBE16(tail + 130, uint32_t(s.fCounters[1]));
      }
      break;
    case kGameTwoPlayerTiles:
      tail[0] = uint8_t(s.fDifficulty[0]);
      tail[1] = uint8_t(s.fDifficulty[1]);
      tail[2] = uint8_t(s.fCurrentPlayer);
      gPutTime(tail + 3, s.fTurnTime);
      gPutName(tail + 6, s.fPlayerNames[0]);
      gPutName(tail + 66, s.fPlayerNames[1]);
      tail[126] = gOnOff(s.f2PlayerKids);
      break;
    default: break;
  }
}

bool gDecodeOptionSnapshot(const uint8_t* in, tOptionSnapshot& out) {
  // Fields are gathered in a local, which is copied to the caller's snapshot on the last step
  // only, so every refusal on the way leaves that snapshot as it was.
  tOptionSnapshot s;
  s.fGameType = in[0];
  if (s.fGameType > kMaxGameType) return gRefuseSave("unknown game type");
  s.fModeByte = in[1] != 0 ? 1 : 0;
  s.fWind = in[2];
  s.fPlayerName = gGetName(in + kAtName);
  for (size_t i = 0; i < 6; ++i) s.fMusicSwitches[i] = in[kAtSwitches + i] != 0 ? 1 : 0;
  s.fTune = int8_t(in[kAtTune]);
  s.fSounds = in[kAtSounds] != 0 ? 1 : 0;
  s.fVoices = in[kAtVoices] != 0 ? 1 : 0;
  s.fKidsGame = in[kAtKids] != 0 ? 1 : 0;
  s.fTwoPlayerKids = in[kAtTwoPlayerKids] != 0 ? 1 : 0;
  for (size_t i = 0; i < 8; ++i) s.fOptions[i] = in[kAtOptions + i] != 0 ? 1 : 0;
  s.fTileSet = in[kAtTileSet];
  s.fLayoutId = in[kAtLayoutId];
  s.fLayoutName = gGetName(in + kAtLayoutName);
  s.fSpriteStyle = in[kAtSpriteStyle];
  s.fGameName = in[kAtGameName] != 0 ? 1 : 0;
  const uint8_t* tail = in + kAtTail;
  switch (s.fGameType) {
    case kGameTimer:
    case kGameTimed: s.fTimePlayed = gGetTime(tail); break;
    case kGameTournament:
      s.fTournamentGame = tail[0];
      if (s.fTournamentGame >= kTournamentGames) return gRefuseSave("tournament game out of range");
      s.fSinceTournament = gGetTime(tail + 1);
      s.fTimePlayed = gGetTime(tail + 4);
      break;
    case kGameArcade: {
      tArcadeSaveFields& a = s.fArcade;
      a.fStage = tail[0];
      a.fLevel = tail[1];
      // The stage counts from 0, so 24 is the last one accepted, while level 3 is itself still
      // accepted.
      if (a.fStage >= kArcadeStages || a.fLevel > kMaxArcadeLevel) return gRefuseSave("arcade stage or level");
      a.fHelpsOn = tail[2] != 0 ? 1 : 0;
      a.fShowMovesLeft = tail[3];
      a.fTakeBacksLeft = tail[4];
      a.fScore = gReadBE32(tail + 5);
      a.fTries = gReadBE16(tail + 9);
      a.fTimerSetting = gReadBE16(tail + 11);
      a.fSecondsLeft = gReadBE16(tail + 13);
      a.fSinceTickMicroseconds = gReadBE32(tail + 15);
      a.fSinceMatchSeconds = gGetTime(tail + 19);
      a.fPhase = tail[22];
      a.fSavedScore = gReadBE32(tail + 23);
      a.fSavedShowMoves = tail[27];
      a.fSavedTakeBacks = tail[28];
      break;
    }
    case kGameTwoPlayerTime:
    case kGameTwoPlayerCompetition:
      s.fCurrentPlayer = tail[0];
      s.fCurrentTotal = gGetTime(tail + 1);
      s.fOtherTurn = gGetTime(tail + 4);
      s.fPlayerNames[0] = gGetName(tail + 7);
      s.fPlayerNames[1] = gGetName(tail + 67);
      s.f2PlayerKids = tail[127] != 0 ? 1 : 0;
      if (s.fGameType == kGameTwoPlayerCompetition) {
        s.fCounters[0] = gReadBE16(tail + 128);
        s.fCounters[1] = gReadBE16(tail + 130);
      }
      break;
    case kGameTwoPlayerTiles:
      s.fDifficulty[0] = tail[0];
      s.fDifficulty[1] = tail[1];
      s.fCurrentPlayer = tail[2];
      s.fTurnTime = gGetTime(tail + 3);
      s.fPlayerNames[0] = gGetName(tail + 6);
      s.fPlayerNames[1] = gGetName(tail + 66);
      s.f2PlayerKids = tail[126] != 0 ? 1 : 0;
      break;
    default: break;
  }
  // The player number is used later as an index and as 1 - player for the opponent. A 2 would ask
  // for player -1, so it is refused here for the game types that use it.
  if (gIsTwoPlayerGame(s.fGameType) && s.fCurrentPlayer > 1) return gRefuseSave("two-player current player");
  out = s;
  return true;
}

bool gEncodeTileSave(tPairlockBase& board, const tOptionSnapshot& snapshot, std::vector<uint8_t>& file,
                     tTileSaveRefusal& refusal) {
  // Asked before any size is taken. On either refusal the caller's file vector stays unchanged, as
  // the bytes are built in a local and moved over at the end.
  if (!board.mUndoListFits()) {
    refusal.fTag = "tSaveGameTooLong";
    return false;
  }
  const size_t encoded = board.mEncodedSize();
  const size_t undo = board.mUndoBlockSize();
  // 310 is the 5 header bytes plus the 305 of the snapshot. The undo size counts twice, though the
  // list is written once; the second share stays zero. With encoded 1000 and undo 200 the length
  // is 1710, the undo list starts at 1005 and ends at 1205, and the snapshot starts at 1405.
  const size_t length = encoded + 2 * undo + 310;
  if (length > kMaxTileSaveBlob) {
    refusal.fTag = "tSaveGameTooLong";
    return false;
  }
  std::vector<uint8_t> bytes(kMagicBytes + length, 0);
  gWriteLE32(bytes.data(), kTileSaveMagic);
  uint8_t* blob = bytes.data() + kMagicBytes;
  gWriteBE16(blob, uint32_t(length));
  // Needs no range check of its own: the offset is smaller than the length, which was just held to
  // 65535.
  gWriteBE16(blob + 2, uint32_t(encoded + kHeaderBytes));
  // The removed flags follow directly after the arrangement, so the size returned here decides
  // where they go; the reader finds them through mArrangementSize in the same way.
  const size_t arrangement = board.mWriteArrangement(blob + kHeaderBytes);
  J8_ASSERT(arrangement == board.mArrangementSize(), "the arrangement takes its size");
  board.mWriteRemovedFlags(blob + kHeaderBytes + arrangement);
  const size_t written = board.mWriteUndoList(blob + encoded + kHeaderBytes);
  J8_ASSERT(written == undo, "the undo list takes its size");
  gEncodeOptionSnapshot(snapshot, blob + length - kOptionSnapshotSize);
  file = std::move(bytes);
  return true;
}

bool gDecodeTileSaveBlob(const uint8_t* blob, size_t size, tPairlockBase& board, tOptionSnapshot& snapshot,
                         const std::function<void()>& beforeCommit) {
  if (blob == nullptr || size < kHeaderBytes) return gRefuseSave("no header");
  const size_t length = gReadBE16(blob);
  const size_t undoAt = gReadBE16(blob + 2);
  // This test must come before the undo offset's: with at least 315 bytes, length - 305 - 2 is 8
  // or more, while a smaller length could wrap the unsigned subtraction and let a huge offset
  // through.
  if (length < kMinTileSaveBlob) return gRefuseSave("length below the smallest save");
  // The blob may be shorter than the data given; bytes after its length are ignored.
  if (length > size) return gRefuseSave("length past the file");
  if (undoAt < kHeaderBytes || undoAt > length - kOptionSnapshotSize - 2) return gRefuseSave("undo offset");
  const size_t snapshotAt = length - kOptionSnapshotSize;

  // The whole file on a board of its own first.
  tPairlockBase scratch;
  const uint8_t* arrangement = blob + kHeaderBytes;
  const size_t arrangementRoom = undoAt - kHeaderBytes;
  if (!scratch.mReadArrangement(arrangement, arrangementRoom)) return gRefuseSave("arrangement");
  const size_t arrangementSize = scratch.mArrangementSize();
  // Keeps the subtraction for removedRoom from wrapping below zero.
  if (arrangementSize > arrangementRoom) return gRefuseSave("arrangement past the undo list");
  const uint8_t* removed = arrangement + arrangementSize;
  const size_t removedRoom = arrangementRoom - arrangementSize;
  if (!scratch.mReadRemovedFlags(removed, removedRoom)) return gRefuseSave("removed flags");
  const uint8_t* undo = blob + undoAt;
  const size_t undoRoom = snapshotAt - undoAt;
  if (!scratch.mReadUndoList(undo, undoRoom)) return gRefuseSave("undo list");
  tOptionSnapshot options;
  if (!gDecodeOptionSnapshot(blob + snapshotAt, options)) return false;

  // Nothing of the caller's has changed up to here. From this call on there is no way back, so any
  // new check belongs above it.
  if (beforeCommit) beforeCommit();
  // The same bytes with the same room as on the scratch board, in the same order: arrangement,
  // removed flags, undo list.
  const bool taken = board.mReadArrangement(arrangement, arrangementRoom) &&
                     board.mReadRemovedFlags(removed, removedRoom) && board.mReadUndoList(undo, undoRoom);
  J8_ASSERT(taken, "a save the scratch board took is taken again");
  snapshot = options;
  return true;
}

uint32_t gSaveMagicOf(const uint8_t* bytes, size_t size) {
  // The 0 for short data equals none of the known magic numbers, so such a file falls out as an
  // unknown one.
  return bytes != nullptr && size >= kMagicBytes ? gReadLE32(bytes) : 0;
}
