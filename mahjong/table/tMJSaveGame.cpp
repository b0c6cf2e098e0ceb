#include "mahjong/table/tMJSaveGame.h"

#include <memory>

#include "engine/foundation/tDebug.h"

namespace {

constexpr const char* kDefaultCard = "2000.crd";
constexpr uint32_t kMaxSeatKind = 4;
constexpr uint32_t kMaxSeatFlag = 4;

uint32_t gMagicOf(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

bool gEndsWithCrd(const tString& name) {
  tString lower(name);
  lower.mToLower();
  return lower.mGetLength() > 4 && lower.mFindReverse(".crd") == lower.mGetLength() - 4;
}

bool gIsPlainName(const tString& name) {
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
  if (!gDecodeMahJonggState(bytes, size, pos, state)) return gRefuse("a damaged game-state record");
  // The game's record must read whole, to the end of the file, over a game of the saved rule set.
  tMJNetworkHooks noPeers;
  const std::unique_ptr<tGame> probe = [&] {
    tGame* const current = gMJGame;
    std::unique_ptr<tGame> game = gMJNewGame(state.fRuleSet);
    gMJGame = current;
    return game;
  }();
  probe->fStage = &stage;
  probe->fNetwork = &noPeers;
  const size_t used = probe->mCheckState(bytes, size, pos);
  if (used == 0 || pos + used != size) return gRefuse("a damaged game record");
  out.fStartup = startup;
  out.fState = std::move(state);
  out.fGameRecord.assign(bytes + pos, bytes + size);
  return nullptr;
}

tString gMJCheckedCardName(const tString& saved, tMJCardFiles& files) {
  if (!saved.mIsEmpty() && gEndsWithCrd(saved) && !gHasControlChars(saved)) {
    if (gIsPlainName(saved) && files.mInCardFolder(saved)) return saved;
    if (!gIsPlainName(saved) && files.mIsRegularFile(saved, kMaxMJCardFileBytes)) return saved;
  }
  return tString(kDefaultCard);
}
