/*
 * Saves a Ravelstone game as a run of 16-bit words and restores it. tRVGame::mFillSave gathers the
 * state into a tRVSaveData and gRVEncodeSave writes it out; gRVParseSave reads and checks the
 * bytes, and tRVGame::mRestoreSave puts the result into the running game. Writer and parser must
 * name the same fields in the same order, since nothing in the file marks where a field begins.
 */
#include "game/ravelstone/tRVSaveGame.h"

#include "engine/foundation/tDebug.h"
#include "game/ravelstone/tRVGame.h"

namespace {

class tWordWriter {
 public:
  // Low byte first, whatever the machine's own byte order. Only the low 16 bits are kept: -1
  // becomes FF FF and 200 becomes C8 00.
  void mWord(int32_t value) {
    fOut.push_back(static_cast<uint8_t>(value & 0xFF));
    fOut.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  // The count is in UTF-16 units, not characters, and goes first so that the reader knows where
  // the text ends.
  void mText(const std::u16string& text) {
    mWord(static_cast<int32_t>(text.size()));
    for (char16_t unit : text) mWord(unit);
  }
  std::vector<uint8_t> fOut;
};

// Reads what tWordWriter wrote. The caller keeps the bytes alive, as only the pointer is held. A
// failed mWord neither moves on nor sets the value.
class tWordReader {
 public:
  tWordReader(const uint8_t* bytes, size_t size) : fBytes(bytes), fSize(size) {}
  bool mWord(int16_t& value) {
    if (fAt + 2 > fSize) return false;
    // The cast brings the sign back: FE FF is 0xFFFE, which reads as -2.
    value = static_cast<int16_t>(fBytes[fAt] | fBytes[fAt + 1] << 8);
    fAt += 2;
    return true;
  }
  bool mText(std::u16string& text) {
    int16_t count;
    // The count is checked before the resize, so a bad one cannot ask for more than kRVMaxSaveName
    // units.
    if (!mWord(count) || count < 0 || static_cast<size_t>(count) > kRVMaxSaveName) return false;
    text.resize(static_cast<size_t>(count));
    for (char16_t& unit : text) {
      int16_t word;
      if (!mWord(word)) return false;
      // A unit from 0x8000 up arrives as a negative word; the unsigned step gives back the same 16
      // bits.
      unit = static_cast<char16_t>(static_cast<uint16_t>(word));
    }
    return true;
  }
  bool mAtEnd() const { return fAt == fSize; }

 private:
  const uint8_t* fBytes;
  size_t fSize;
  size_t fAt = 0;
};

bool gIn(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// Returns the first problem as text, or null when all options hold. mRestoreSave casts several of
// these values to bytes without a test of its own, so their ranges must be settled here.
const char* gCheckOptions(const int16_t (&o)[kRVOptCount]) {
  if (!gIn(o[kRVOptBothHuman], 0, 1) || !gIn(o[kRVOptPowerTiles], 0, 1) || !gIn(o[kRVOptHandOver], 0, 1) ||
      !gIn(o[kRVOptUsedHandTile], 0, 1) || o[kRVOptMode] != 0 || o[kRVOptWind] != 0)
    return "a flag of the options is out of range";
  if (!gIn(o[kRVOptSlayer], 0, 1) || !gIn(o[kRVOptMaster], 0, 1) || o[kRVOptSlayer] == o[kRVOptMaster])
    return "the roles are not two players";
  // mFillSave stores fLocalPlayer as it is, so a save taken with any other value is refused on
  // reading.
  if (o[kRVOptLocalPlayer] != kRVBothLocal) return "a saved game is played at one machine";
  if (!gIn(o[kRVOptCurrentPlayer], 0, 1)) return "the player to move is out of range";
  if (!gIn(o[kRVOptExtraSlayerTurns], 0, 255) || !gIn(o[kRVOptTwoMasterTurns], 0, 255))
    return "a turn count is out of range";
  if (!gIn(o[kRVOptPowerType], -1, kRVNoPower)) return "the power type is out of range";
  if (!gIn(o[kRVOptLastRemovedFace], -1, kRVPowerTiles - 1)) return "the last removed face is out of range";
  if (!gIn(o[kRVOptViewDirection], 0, 3)) return "the view direction is out of range";
  return nullptr;
}

}  // namespace

std::vector<uint8_t> gRVEncodeSave(const tRVSaveData& d) {
  tWordWriter out;
  // Low half first, which puts the magic's four bytes in the order gRVParseSave joins them.
  out.mWord(static_cast<int32_t>(kRVSaveMagic & 0xFFFF));
  out.mWord(static_cast<int32_t>(kRVSaveMagic >> 16));
  for (int16_t value : d.fOptions) out.mWord(value);
  out.mWord(static_cast<int32_t>(d.fPowers.size()));
  for (const tRVPowerText& p : d.fPowers) {
    out.mWord(p.fType);
    out.mWord(p.fRepeat);
    // The time itself is not kept, only whether there was one; a frame clock value would mean
    // nothing in a later session.
    out.mWord(p.fShownAt > 0 ? 1 : 0);
    out.mWord(p.fFinished ? 1 : 0);
  }
  out.mWord(d.fPowerIndex);
  out.mWord(d.fPowerBlink);
  out.mText(d.fSlayerName);
  out.mText(d.fMasterName);
  out.mWord(d.fSlayerScore);
  out.mWord(d.fMasterScore);
  out.mWord(d.fLayoutId);
  // The board's bytes widened to words; an empty hand place is -1.
  for (uint8_t byte : d.fBoard) out.mWord(byte == 0xFF ? -1 : byte);
  // No count precedes the board: it runs to the end of the file, so anything added to the format
  // must go before it.
  return out.fOut;
}

// Returns null on success, else the reason as text. The result is built in a local and moved to
// out at the very end, so a refused file leaves out unchanged.
const char* gRVParseSave(const uint8_t* bytes, size_t size, tRVSaveData& out) {
  if (bytes == nullptr || size < 4) return "the file is too short";
  // The fourth byte is made unsigned before its shift, as a value from 0x80 up would reach the
  // sign bit of an int.
  const uint32_t magic =
      static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) | static_cast<uint32_t>(bytes[3]) << 24;
  if (magic != kRVSaveMagic) return "not a saved Ravelstone game";
  tWordReader in(bytes + 4, size - 4);
  tRVSaveData d;
  for (int16_t& value : d.fOptions)
    if (!in.mWord(value)) return "the options are cut short";
  if (const char* problem = gCheckOptions(d.fOptions)) return problem;
  int16_t count, word;
  if (!in.mWord(count)) return "the power texts are cut short";
  if (count < 0 || static_cast<size_t>(count) > kRVMaxPowerTexts) return "too many power texts";
  for (int16_t i = 0; i < count; ++i) {
    int16_t type, repeat, shown, finished;
    if (!in.mWord(type) || !in.mWord(repeat) || !in.mWord(shown) || !in.mWord(finished))
      return "the power texts are cut short";
    if (!gIn(type, 0, 5) || !gIn(repeat, 1, 255) || !gIn(shown, 0, 1) || !gIn(finished, 0, 1))
      return "a power text is out of range";
    // 1.0 stands for any time above zero, so the record counts as shown and, once finished, is due
    // for removal at any later frame time.
    d.fPowers.push_back({type, repeat, shown > 0 ? 1.0 : 0.0, finished != 0});
  }
  int16_t index, blink;
  if (!in.mWord(index) || !in.mWord(blink)) return "the power texts are cut short";
  // Without texts the index must be 0; with three it may be 0 to 2.
  if (!gIn(index, 0, count > 0 ? count - 1 : 0) || !gIn(blink, 0, 1)) return "the shown power text is out of range";
  d.fPowerIndex = static_cast<uint16_t>(index);
  d.fPowerBlink = static_cast<uint16_t>(blink);
  if (!in.mText(d.fSlayerName) || !in.mText(d.fMasterName)) return "a name is cut short or too long";
  if (!in.mWord(d.fSlayerScore) || !in.mWord(d.fMasterScore)) return "the scores are cut short";
  if (!in.mWord(word) || !gIn(word, 197, 200)) return "the layout is not one of the Ravelstone layouts";
  d.fLayoutId = word;
  // Takes words until the bytes run out; a single byte left over fails in mWord and is reported as
  // a cut board.
  while (!in.mAtEnd()) {
    if (!in.mWord(word)) return "the board is cut short";
    // Undoes the writer's widening: -1 is the byte 0xFF again. A plain 255 is refused, so an empty
    // place has just one spelling.
    if (word == -1)
      word = 0xFF;
    else if (!gIn(word, 0, 254))
      return "a board value is out of range";
    d.fBoard.push_back(static_cast<uint8_t>(word));
  }
  out = std::move(d);
  return nullptr;
}

// --- The game's side --------------------------------------------------------------------------------

void tRVGame::mFillSave(tRVSaveData& d) {
  // Fills the options, scores, layout and board. The view direction, the power texts with their
  // index and blink, and the two names are not set here and have to come from the caller.
  int16_t* o = d.fOptions;
  o[kRVOptBothHuman] = fBothHuman;
  o[kRVOptLocalPlayer] = static_cast<int16_t>(fLocalPlayer);
  o[kRVOptSlayer] = static_cast<int16_t>(fSlayerPlayer);
  o[kRVOptMaster] = static_cast<int16_t>(fMasterPlayer);
  o[kRVOptHandOver] = fHandOverPending;
  o[kRVOptPowerTiles] = fPowerTilesOn;
  o[kRVOptExtraSlayerTurns] = fExtraSlayerTurns;
  o[kRVOptTwoMasterTurns] = fTwoMasterTurns;
  o[kRVOptUsedHandTile] = fSlayerUsedHandTile;
  // The tile is saved by its face, not its index; -1 means that no tile was removed yet.
  const tTileObj* last = fLastRemovedTile >= 0 ? mGetTile(fLastRemovedTile) : nullptr;
  o[kRVOptLastRemovedFace] = static_cast<int16_t>(last != nullptr ? last->fTileface : -1);
  o[kRVOptMode] = 0;
  o[kRVOptWind] = 0;
  o[kRVOptPowerType] = static_cast<int16_t>(fPowerType);
  o[kRVOptCurrentPlayer] = static_cast<int16_t>(mGetCurrentPlayer());
  d.fSlayerScore = static_cast<int16_t>(*mScoreOf(kRVSlayer));
  d.fMasterScore = static_cast<int16_t>(*mScoreOf(kRVMaster));
  d.fLayoutId = fLayoutId;
  d.fBoard = mArrangementTiles();
}

bool tRVGame::mRestoreSave(const tRVSaveData& d, tTileLayout& layout) {
  // Expects data that passed gRVParseSave, as the values are used unchecked. The view direction,
  // power texts and names are not applied here.
  const int16_t* o = d.fOptions;
  // The roles and the power choice the board is read with; the running game is kept when it fails.
  const uint8_t bothHuman = fBothHuman, power = fPowerTilesOn;
  const int32_t slayer = fSlayerPlayer, master = fMasterPlayer;
  fBothHuman = static_cast<uint8_t>(o[kRVOptBothHuman]);
  fPowerTilesOn = static_cast<uint8_t>(o[kRVOptPowerTiles]);
  fSlayerPlayer = o[kRVOptSlayer];
  fMasterPlayer = o[kRVOptMaster];
  // Everything else is set only after the board was read, so a failure has just these four fields
  // to put back.
  if (!mReadBoardOfLayout(d.fLayoutId, layout, d.fBoard)) {
    fBothHuman = bothHuman;
    fPowerTilesOn = power;
    fSlayerPlayer = slayer;
    fMasterPlayer = master;
    return false;
  }
  fHandOverPending = static_cast<uint8_t>(o[kRVOptHandOver]);
  fExtraSlayerTurns = static_cast<uint8_t>(o[kRVOptExtraSlayerTurns]);
  fTwoMasterTurns = static_cast<uint8_t>(o[kRVOptTwoMasterTurns]);
  fSlayerUsedHandTile = static_cast<uint8_t>(o[kRVOptUsedHandTile]);
  fPowerType = o[kRVOptPowerType];
  // Only the face was saved, so the tile is looked up again: the first one at the match position
  // with that face. If none fits, the index stays -1.
  fLastRemovedTile = -1;
  const tTilePos* match = fLayout.mMatchPosition();
  for (const tTileObj& tile : fTiles)
    if (fLastRemovedTile < 0 && tile.fPos == match && tile.fTileface == o[kRVOptLastRemovedFace])
      fLastRemovedTile = tile.fTileIndex;
  mGetCurrentPlayer() = o[kRVOptCurrentPlayer];
  *mScoreOf(kRVSlayer) = d.fSlayerScore;
  *mScoreOf(kRVMaster) = d.fMasterScore;
  // Comes after the roles, the player to move and the scores are set, so that the screen is told
  // of the restored game and not the previous one.
  mTellMoverHere();
  if (mUI().mHasActionPanel()) mUI().mUpdateButtons();
  return true;
}
