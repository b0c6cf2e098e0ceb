#include "game/app/tPairlockFileCallback.h"

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/shell/tAppShell.h"
#include "game/app/tStageLinks.h"

tPairlockFileCallback gFileCallback;

bool tPairlockFileCallback::mOnOpenFailed(const tString& name) { mFatalError(name); }

bool tPairlockFileCallback::mOnPathFailed(tPath path) {
  // A path of a session that is gone has no name left to show.
  mFatalError(path.mIsValid() ? path.mGetName() : tString());
}

void tPairlockFileCallback::mFatalError(const tString& name) {
  // The name the game asked for: a data file's, from the game's own data.
  gDebugReport("A file the game needs is missing: %s\n", name.mToUTF8().c_str());
  gStageLinks().mStopMusic();
  gStageLinks().mShowArrowPointer();
  gShowMessageBoxStrings(gTextForTag("tFileOpenFailure") + name, gTextForTag("tFatalError"), 0);
  throw tFatalShutdown{1};
}
