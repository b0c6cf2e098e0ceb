/*
 * Keeps one program-wide state, made on first use, that holds the default session, the standard
 * folders, the search list, the callback and the basic-file hooks. gInitFileSystem fills it,
 * making the session first because the folder handles are asked from it, and the getters read it.
 * The part ties this to program start and stop, running the basic-file hooks around it.
 */
#include "engine/foundation/tFileInit.h"

#include <memory>

#include "engine/foundation/tFileNamePair.h"

namespace {

struct tFileInitState {
  bool fInitialised = false;
  std::unique_ptr<tFileSession> fSession;
  tDir fProgram, fEngine, fAssets, fSounds, fArt, fMovies, fWritable;
  std::vector<tDir> fSearchFolders;
  // Borrowed: nothing here deletes it, so it must be replaced or set to null before the object
  // goes.
  tFileCallback* fCallback = nullptr;
  void (*fStartBasicFiles)() = nullptr;
  void (*fStopBasicFiles)() = nullptr;
};

tFileInitState& gState() {
  static tFileInitState sState;
  return sState;
}

}  // namespace

void gInitFileSystem() {
  tFileInitState& state = gState();
  if (state.fInitialised) return;
  state.fSession = std::make_unique<tFileSession>();
  const tFileSession& session = *state.fSession;
  // The game's own files live in the writable folder; it stands where the program's folder
  // stands for files the game wrote itself, ahead of the data.
  state.fWritable = session.mGetOSDirectory(6);
  state.fProgram = session.mGetApplicationPath().mGetDir();
  if (state.fProgram.mExists()) {
    // Inner folders are asked for only when the outer one exists; otherwise their handles stay as
    // default-made and gCheckStandardFolders drops them.
    state.fAssets = state.fProgram.mGetChildDir("Assets");
    if (state.fAssets.mExists()) {
      state.fSounds = state.fAssets.mGetChildDir("Sounds");
      state.fArt = state.fAssets.mGetChildDir("Art");
      state.fMovies = state.fAssets.mGetChildDir("Movies");
    }
    state.fEngine = state.fProgram.mGetChildDir("J8");
  }
  std::vector<tDir> folders;
  // Left out when both are the same folder, so that it is not searched twice.
  if (!(state.fWritable == state.fProgram)) folders.push_back(state.fWritable);
  for (const tDir& folder : {state.fProgram, state.fEngine, state.fAssets, state.fSounds, state.fArt, state.fMovies})
    folders.push_back(folder);
  gCheckStandardFolders(folders);
  // Set last, so a start that throws part-way is run again by the next call.
  state.fInitialised = true;
}

bool gIsFileSystemInitialised() { return gState().fInitialised; }

tFileSession* gGetDefaultFileSession() { return gState().fSession.get(); }

// fInitialised stays true: a later gInitFileSystem makes no new session, and the getter answers
// null until gResetFileSystemForTests clears the flag.
void gDeleteDefaultFileSession() { gState().fSession.reset(); }

std::vector<tDir> gGetSearchFolders() { return gState().fSearchFolders; }

// Replaces the whole search list; a folder given twice stays in twice.
void gCheckStandardFolders(std::vector<tDir> folders) {
  std::vector<tDir> kept;
  for (const tDir& folder : folders) {
    if (folder.mIsValid() && folder.mExists()) kept.push_back(folder);
  }
  gState().fSearchFolders = kept;
}

void gSetFileCallback(tFileCallback* callback) { gState().fCallback = callback; }
tFileCallback* gGetFileCallback() { return gState().fCallback; }

tPath gMakeDefaultSessionPath(const tString& name, const tDir& folder) { return gMakeSessionPath(name, folder); }

void gSetBasicFileLayerHooks(void (*start)(), void (*stop)()) {
  gState().fStartBasicFiles = start;
  gState().fStopBasicFiles = stop;
}

// The basic-file hooks are kept; the callback is not.
void gResetFileSystemForTests() {
  tFileInitState& state = gState();
  state.fSession.reset();
  state.fProgram = state.fEngine = state.fAssets = state.fSounds = state.fArt = state.fMovies = state.fWritable =
      tDir();
  state.fSearchFolders.clear();
  state.fCallback = nullptr;
  state.fInitialised = false;
}

void tFileInitPart::mStart() {
  if (gState().fStartBasicFiles != nullptr) gState().fStartBasicFiles();
  gInitFileSystem();
}

void tFileInitPart::mStop() {
  // The hook runs first, while the default session still exists.
  if (gState().fStopBasicFiles != nullptr) gState().fStopBasicFiles();
  gDeleteDefaultFileSession();
}

tFileInitPart* gGetFileInitPart() { return tPart::mGetPart<tFileInitPart>(); }
