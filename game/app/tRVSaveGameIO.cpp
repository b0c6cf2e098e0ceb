/*
 * Saves a running Ravelstone game to a file and brings one back. Saving gathers the model, the
 * view direction, the preferences and the action panel's texts into one tRVSaveData and encodes
 * it; loading parses the bytes into the same structure and spreads them out again. Both commands
 * share the file chooser and gLastRVSaveFile, which supplies the next suggested name and folder.
 */
#include "game/app/tRVSaveGameIO.h"

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tReplaceFile.h"
#include "engine/foundation/tWholeFile.h"
#include "game/app/tLoadSavedGame.h"
#include "game/app/tRVActionsDialog.h"
#include "game/app/tRVPlayScreen.h"
#include "game/app/tTileSaveGame.h"
#include "game/ravelstone/tRVSaveGame.h"

namespace {

constexpr size_t kMaxRVSave = 8192;

// No file session gives an invalid path, which both commands handle by returning false without a
// message.
tPath gChooseRVFile(bool forSaving) {
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return tPath();
  const tDir folder = gLastRVSaveFile.mIsValid() ? gLastRVSaveFile.mGetDir() : gSavedGamesFolder();
  const tString name = gSuggestedSaveName(gLastRVSaveFile);
  const tString extension(kSaveExtension);
  return forSaving ? session->mChooseFileToSave(name, extension, folder)
                   : session->mChooseFileToOpen(name, extension, folder);
}

// Names are cut to kRVMaxSaveName UTF-16 units.
std::u16string gUnits(const tString& text) {
  std::u16string units;
  for (int32_t i = 0; i < text.mGetLength() && units.size() < kRVMaxSaveName; ++i) units.push_back(text[i]);
  return units;
}

tString gText(const std::u16string& units) {
  tString text;
  for (char16_t unit : units) text.mAppendChar(unit);
  return text;
}

}  // namespace

std::vector<uint8_t> gRVSaveBytes(tRVPlayScreen& screen) {
  tRVSaveData data;
  screen.mGame().mFillSave(data);
  data.fOptions[kRVOptViewDirection] = static_cast<int16_t>(screen.mGetViewDirection());
  // Entry i of kRVSavePrefs belongs to option kRVOptFirstPref + i, here and in gApplyRVSave.
  // Reordering the table would load the values of existing saves into the wrong preferences.
  for (int32_t i = 0; i < kRVOptCount - kRVOptFirstPref; ++i)
    data.fOptions[kRVOptFirstPref + i] =
        static_cast<int16_t>(gPlayStage().mGetPref(kRVSavePrefs[i].fKey, kRVSavePrefs[i].fDefault));
  if (gRVActionsDialog != nullptr) {
    tRVPowerTexts& texts = gRVActionsDialog->mPowerTexts();
    data.fPowers = texts.mRecords();
    if (data.fPowers.size() > kRVMaxPowerTexts) data.fPowers.resize(kRVMaxPowerTexts);
    // The list may just have been shortened, so the index is held to its last record: index 7 with
    // 5 records becomes 4. The empty case is split off because size() - 1 would wrap around.
    data.fPowerIndex =
        static_cast<uint16_t>(data.fPowers.empty() ? 0 : std::min<size_t>(texts.fIndex, data.fPowers.size() - 1));
    data.fPowerBlink = texts.fBlink ? 1 : 0;
    data.fSlayerName = gUnits(gRVActionsDialog->mGetPlayerName(0));
    data.fMasterName = gUnits(gRVActionsDialog->mGetPlayerName(1));
  }
  return gRVEncodeSave(data);
}

// The remembered file changes only after a successful write.
bool gSaveRVGameCommand(tRVPlayScreen& screen) {
  const tPath path = gChooseRVFile(true);
  if (!path.mIsValid()) return false;
  const std::vector<uint8_t> bytes = gRVSaveBytes(screen);
  if (!gWriteSaveFile(path, bytes, kSaveFileType, "Ravelstone")) return false;
  gLastRVSaveFile = path;
  return true;
}

bool gApplyRVSave(tRVPlayScreen& screen, const tRVSaveData& data) {
  tTileLayout layout;
  // Layout 197 is built in code, and the comma expression makes that branch count as found; the
  // others come from a pattern file.
  const bool found = data.fLayoutId == 197 ? (gBuildRVOriginalLayout(layout), true)
                                           : layout.mLoadPatternFile(tString(gRVPatternFileName(data.fLayoutId)));
  // Preferences and panel are touched only once the board has been accepted.
  if (!found || !screen.mGame().mRestoreSave(data, layout)) return false;
  tPlayStage& stage = gPlayStage();
  for (int32_t i = 0; i < kRVOptCount - kRVOptFirstPref; ++i) {
    // The clamp goes by position, so the tile set must remain the last entry of kRVSavePrefs. A
    // stored 31 becomes 28 and a 3 becomes 8.
    const int32_t value = data.fOptions[kRVOptFirstPref + i];
    // A tile set outside the scenes is held to them.
    stage.mSetPref(kRVSavePrefs[i].fKey, i == kRVOptCount - kRVOptFirstPref - 1 ? std::clamp(value, 8, 28) : value);
  }
  if (gRVActionsDialog != nullptr) {
    gRVActionsDialog->mSetRoleName(false, gText(data.fSlayerName));
    gRVActionsDialog->mSetRoleName(true, gText(data.fMasterName));
    tRVPowerTexts& texts = gRVActionsDialog->mPowerTexts();
    // Starts from an empty value, so records of the game being replaced do not stay in front of
    // the loaded ones.
    texts = tRVPowerTexts();
    for (const tRVPowerText& record : data.fPowers) texts.mRecords().push_back(record);
    texts.fIndex = data.fPowerIndex;
    texts.fBlink = data.fPowerBlink != 0;
  }
  screen.mSetViewDirection(data.fOptions[kRVOptViewDirection], false);
  // Comes after the model, preferences and view direction are set, because the sprites are rebuilt
  // from them.
  screen.mRebuildAfterArrangement();
  return true;
}

bool gLoadRVGameCommand(tRVPlayScreen& screen) {
  const tPath path = gChooseRVFile(false);
  if (!path.mIsValid()) return false;
  std::vector<uint8_t> bytes;
  const bool read = gReadSaveFile(path, kMaxRVSave, bytes, "Ravelstone");
  tRVSaveData data;
  // A null problem means success so far, so each stage runs only if the one before it passed. A
  // file that was read but failed later shows "tNotASaveGame", also when only its board does not
  // fit.
  const char* problem = read ? gRVParseSave(bytes.data(), bytes.size(), data) : "the file could not be read";
  if (problem == nullptr && !gApplyRVSave(screen, data)) problem = "the board does not fit its layout";
  if (problem != nullptr) {
    gDebugReport("Ravelstone load: %s\n", problem);
    gShowSaveMessage(read ? "tNotASaveGame" : "tLoadGameFailed");
    return false;
  }
  gLastRVSaveFile = path;
  return true;
}
