/*
 * Connects the mah-jongg table's save format to the stage's preferences, card files, file chooser
 * and network object. Saving runs straight through: choose a path, build the bytes from the seats,
 * the game and the preferences, write them, then remember the path. Loading takes two stages: the
 * bytes are parsed into a tMJSaveData first, and then the preferences are stored, the game record
 * is parked in gPendingRecord and the network object is told to start a game. The parked record
 * waits there until gTakePendingMahJonggRecord collects it.
 */
#include "game/app/tMJSaveGameFile.h"

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tFile.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tReplaceFile.h"
#include "engine/foundation/tWholeFile.h"
#include "game/app/tLoadSavedGame.h"
#include "game/app/tMyStage.h"
#include "game/app/tPairlockMusic.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTileSaveGame.h"
#include "game/net/tPairlockNetworkObj.h"
#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJSaveGame.h"

namespace {

constexpr uint32_t kMahJonggKind = 3;

// The bytes and the flag are set together by an accepted load. The flag alone answers whether a
// load is waiting, so an empty vector is not used as the sign.
std::vector<uint8_t> gPendingRecord;
bool gPending = false;

// The main preference file as the records read and store it.
class tStagePrefStore : public tMJPrefStore {
 public:
  // With the preference file closed, reads give the caller's fallback and writes are dropped, so a
  // save can still be built.
  int32_t mGetInt(const char* key, int32_t fallback) override {
    return gMainPrefs.mIsOpen() ? gGetPref(gReaderKey(key), fallback) : fallback;
  }
  tString mGetString(const char* key, const tString& fallback) override {
    if (!gMainPrefs.mIsOpen()) return fallback;
    tString out;
    gGetPrefString(out, gTextKey(key), fallback);
    return out;
  }
  void mSetInt(const char* key, int32_t value) override {
    if (gMainPrefs.mIsOpen()) gSetPref(gReaderKey(key), value);
  }
  void mSetString(const char* key, const tString& value) override {
    if (gMainPrefs.mIsOpen()) gSetPrefString(gTextKey(key), value);
  }
};

// The card folder of the data tree, and the user's own files by full path.
class tStageCardFiles : public tMJCardFiles {
 public:
  // The name is searched for below kCardFolder, so it is a bare card name and not a full path. A
  // name that leads nowhere is an ordinary answer and gives false.
  bool mInCardFolder(const tString& name) override {
    tFile file;
    file.mSetQuiet(true);
    const tPath path = file.mFindFile(tString(tAmericanGame::kCardFolder) + name, true);
    return path.mIsValid() && path.mExists();
  }
  // Takes a full path, unlike mInCardFolder. The size must lie from 1 to limit, both included, so
  // an empty file counts as no card file.
  bool mIsRegularFile(const tString& text, size_t limit) override {
    if (!gIsFileSystemAvailable()) return false;
    tFileSession* session = gGetDefaultFileSession();
    if (session == nullptr) return false;
    const tPath path = gGetFileSystemPart()->mParsePath(session->mGetSession(), text);
    return path.mIsValid() && path.mExists() && path.mGetSize() > 0 && path.mGetSize() <= limit;
  }
};

// The name the chooser proposes: the remembered file's less ".mjs", else "tMJFileName".
tString gProposedName() {
  if (!gLastMJSaveFile.mIsValid()) return gTextForTag("tMJFileName");
  tString name = gLastMJSaveFile.mGetName();
  tString extension(".");
  extension += kMJSaveExtension;
  const int32_t at = name.mFind(extension.mGetCString());
  // The match must end the name and must not begin it. "East.mjs" has it at 4, and 4 + 4 is the
  // length 8, so "East" is proposed; "a.mjs.bak" and a bare ".mjs" stay whole.
  if (at > 0 && at + extension.mGetLength() == name.mGetLength()) name = name.mSubString(0, at);
  return name;
}

// An invalid path means that nothing was chosen, and both callers then stop without a message. It
// also comes back when there is no file session.
tPath gChooseMJFile(bool forSaving) {
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return tPath();
  const tDir folder = gLastMJSaveFile.mIsValid() ? gLastMJSaveFile.mGetDir() : gSavedGamesFolder();
  const tString extension(kMJSaveExtension);
  return forSaving ? session->mChooseFileToSave(gProposedName(), extension, folder)
                   : session->mChooseFileToOpen(tString("*"), extension, folder);
}

}  // namespace

bool gSaveMahJonggGame() {
  // Tested before the chooser opens, so the user is not asked for a name when there is nothing to
  // save.
  if (gMJManager == nullptr || gMJManager->mGetGame() == nullptr || gPairlockNet == nullptr) return false;
  const tPath path = gChooseMJFile(true);
  if (!path.mIsValid()) return false;
  tStagePrefStore prefs;
  const std::vector<uint8_t> bytes =
      gMJSaveBytes(gPairlockNet->mGetStartupInfo(), *gMJManager->mGetGame(), prefs, gIsJapanese());
  if (!gWriteSaveFile(path, bytes, kMJSaveFileType, "mah-jongg")) return false;
  // Remembered only after the write succeeded; a failed save leaves the next proposal as it was.
  gLastMJSaveFile = path;
  return true;
}

bool gApplyMahJonggSave(const std::vector<uint8_t>& bytes) {
  tMJStageHooks stage;
  tMJSaveData data;
  // The parser gives null on success, else the tag of the message to show. It fills only the local
  // data, so returning here has stored nothing.
  if (const char* problem = gMJParseSave(bytes.data(), bytes.size(), stage, data)) {
    gShowSaveMessage(problem);
    return false;
  }
  // Must come before the preferences are stored, or they would change with no game to start.
  if (gPairlockNet == nullptr) return false;
  // The whole file read cleanly: only now are the preferences stored.
  tStageCardFiles cards;
  if (data.fState.fHasCard) data.fState.fCard = gMJCheckedCardName(data.fState.fCard, cards);
  tStagePrefStore prefs;
  gStoreMahJonggState(data.fState, prefs);
  gPlayMusic(-1);
  // Parked before mStartGame, so the record is already in place whenever the table's start asks
  // for it. Only the record is moved out of data; fStartup is still needed below.
  gPendingRecord = std::move(data.fGameRecord);
  gPending = true;
  gPairlockNet->mStartGame(kMahJonggKind, data.fStartup);
  return true;
}

bool gLoadMahJonggGame() {
  const tPath path = gChooseMJFile(false);
  if (!path.mIsValid()) return false;
  std::vector<uint8_t> bytes;
  const bool read = gReadSaveFile(path, kMaxMJSaveBytes, bytes, "mah-jongg");
  if (!read) {
    // Too large to be a save, or not readable at all.
    gShowSaveMessage(path.mExists() ? "tNotASaveGame" : "tLoadGameFailed");
    return false;
  }
  // Remembered once the bytes are read but before they are checked, so even a refused file sets
  // the folder where the next chooser opens.
  gLastMJSaveFile = path;
  return gApplyMahJonggSave(bytes);
}

bool gHasPendingMahJonggRecord() { return gPending; }

std::vector<uint8_t> gTakePendingMahJonggRecord() {
  // Taking clears the flag and moves the bytes out, so a second call gets an empty vector until
  // another load is accepted.
  gPending = false;
  return std::move(gPendingRecord);
}
