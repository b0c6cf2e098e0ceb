// File start-up: the default file session, the program's folder and the standard data folders,
// the search folders in which files are looked up by name, the file callback, and the part
// tFileInitPart that starts it all.
//
// gInitFileSystem runs once (a second call does nothing): it makes the default session and
// keeps, in this order and only when they exist, the writable folder (where the game's own
// files are, ahead of the data as the program's folder would be), the program folder, "J8",
// "Assets", and "Sounds", "Art", "Movies" inside "Assets". Folder names are matched
// without regard to case. Missing folders are left out silently.
#pragma once

#include <vector>

#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tPart.h"

class tFileCallback;

void gInitFileSystem();
bool gIsFileSystemInitialised();
tFileSession* gGetDefaultFileSession();  // null before start-up and after gDeleteDefaultFileSession
void gDeleteDefaultFileSession();
std::vector<tDir> gGetSearchFolders();
// Keeps the folders of the list that resolve and exist, in order, as the search folders.
void gCheckStandardFolders(std::vector<tDir> folders);
void gSetFileCallback(tFileCallback* callback);
tFileCallback* gGetFileCallback();
tPath gMakeDefaultSessionPath(const tString& name, const tDir& folder);

// The basic-file layer (archives) starts and stops with the file-init part; null hooks do nothing.
void gSetBasicFileLayerHooks(void (*start)(), void (*stop)());

// Forgets everything gInitFileSystem did, deleting the default session; for tests only.
void gResetFileSystemForTests();

class tFileInitPart : public tPart {
 public:
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return gIsFileSystemAvailable(); }
  void mStart() override;
  void mStop() override;
};

tFileInitPart* gGetFileInitPart();
