/*
 * Keeps the pointer to the installed stage and gives the base stage's answers for fades, file
 * choosers, dialogs and the lobby test. Callers reach it through gPlayStage, which falls back to a
 * plain base stage, so they need no null check.
 */
#include "game/play/tPlayStage.h"

#include <string>

#include "engine/foundation/tFileInit.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/net/tPairlockNetworkObj.h"

namespace {

tPlayStage* gInstalled = nullptr;

}  // namespace

tPlayStage& gPlayStage() {
  static tPlayStage sNull;
  return gInstalled != nullptr ? *gInstalled : sNull;
}

// Only the pointer is kept, so the stage must outlive its installation; null brings the fallback
// back.
void gSetPlayStage(tPlayStage* stage) { gInstalled = stage; }

void tPlayStage::mFadeToBlack() { mSceneState().mFadeToBlack(tSceneState::kSceneFadeMilliseconds, 0); }
void tPlayStage::mFadeIn() { mSceneState().mFadeIn(tSceneState::kSceneFadeMilliseconds, 0); }

tPath tPlayStage::mChooseFile(const char* type, const char* folder) {
  // The file chooser of the default file session, in a data folder beside the program.
  const tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return tPath();
  tDir start = session->mGetApplicationPath().mGetDir();
  std::string rest = folder;
  // Descends one folder per round: "A/B" goes to child A, then to B, and a name without a slash
  // takes one round.
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    start = start.mGetChildDir(tString(rest.substr(0, slash).c_str()));
    rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
  }
  return session->mChooseFileToOpen(tString(), tString(type), start);
}

bool tPlayStage::mIsLobbyGame() {
  tPairlockNetworkObj* net = mNetwork();
  return net != nullptr && net->mIsFrozen();
}

bool tPlayStage::mOpenDialog(tDialogHandlerBase* handler) {
  // The handler is owned here even though no dialog opens, so the caller must not use it after the
  // call.
  delete handler;
  return false;
}

tPath tPlayStage::mChooseLayoutFile(bool forSaving) {
  const tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return tPath();
  // The player's layouts are written where the game may write, never beside the program.
  tDir start = session->mGetOSDirectory(6).mGetChildDir(tString("Layouts"));
  // Folders are made from the outside in, since "Custom" lies inside "Layouts".
  if (start.mIsValid() && !start.mExists()) start.mCreate();
  start = start.mGetChildDir(tString("Custom"));
  if (start.mIsValid() && !start.mExists()) start.mCreate();
  return forSaving ? session->mChooseFileToSave(tString(), tString("pat"), start)
                   : session->mChooseFileToOpen(tString(), tString("pat"), start);
}
