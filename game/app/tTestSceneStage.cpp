/*
 * Drives a scripted scene by counting its own frames. Start-up gathers texts and fonts, the
 * background step sets the palette, and mCreateContents builds either the showcase board or two
 * pictures and a dialog layer. mFrame starts the dissolve at one fixed frame, the fade's callback
 * only raises a flag, and a later mFrame sees it and opens the welcome. Sprites taken for the
 * pictures are noted in fTaken, so that shut-down can hand them back once the objects showing them
 * are deleted.
 */
#include "game/app/tTestSceneStage.h"

#include <string>

#include "engine/cast/tCastMgr.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFileInit.h"
#include "engine/text/tFontManager.h"
#include "engine/ui/tControlClasses.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tToolkit.h"
#include "game/play/tOkDialog.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "platform/tEnvironment.h"

// The cast manager may be gone by the time the static stage is: sprites go back in mShutDown.
tTestSceneStage::tTestSceneStage() = default;
tTestSceneStage::~tTestSceneStage() = default;

bool tTestSceneStage::mStartUp() {
  // The game's texts and fonts live in "Strings" and "Fonts", which join the search folders.
  std::vector<tDir> folders = gGetSearchFolders();
  if (const tFileSession* session = gGetDefaultFileSession()) {
    const tDir program = session->mGetApplicationPath().mGetDir();
    folders.push_back(program.mGetChildDir("Strings"));
    folders.push_back(program.mGetChildDir("Fonts"));
  }
  gCheckStandardFolders(folders);
  // Without them the scene still runs, its dialog's texts blank or "???".
  if (!mLoadGameStrings()) gDebugReport("The game's texts could not be read.\n");
  if (gLoadFontIndex() == 0) gDebugReport("The game's fonts could not be read.\n");
  // The result is the base start-up's alone: texts or fonts that could not be read are reported
  // above but do not stop the stage.
  return tMainStage::mStartUp();
}

void tTestSceneStage::mInitBackground() {
  tPaletteEntry entries[kPaletteSize];
  if (!gGetCastMgr().mReadPalette(1, entries)) throw tJ8EngineErr("The cast's palette could not be read.", 1);
  mSetPalette(entries);
  tMainStage::mInitBackground();
}

// Throws before creating the object if the name is unknown or the sprite cannot be read, so fTaken
// holds only assets whose data was obtained. Each call adds one entry, even for a repeated name,
// to match one release per take.
tObjBase* tTestSceneStage::mAddPicture(const char* name, int32_t x, int32_t y, int32_t id, int32_t zKey) {
  const uint32_t asset = gFindAssetIdByName(name);
  if (asset == 0) throw tJ8EngineErr(tString((std::string("The cast has no sprite ") + name + ".").c_str()), 1);
  const uint8_t* data = gGetCastMgr().mGetSprite(asset);
  if (data == nullptr)
    throw tJ8EngineErr(tString((std::string("The cast's sprite could not be read: ") + name + ".").c_str()), 1);
  fTaken.push_back(asset);
  auto* object = new tObjBase();
  object->mSetObjectId(id);
  object->mSetZKey(zKey);
  object->mSetSprite(reinterpret_cast<const tImageHeader*>(data), false);
  object->mMoveTo(x, y);
  mAddChild(object);
  return object;
}

bool tTestSceneStage::mCreateContents() {
  gInstallToolkit();
  gRegisterControlClasses();
  // The board scene leaves fDialogLayer null and starts no fade, so mFrame never opens the welcome
  // over it.
  if (gBoardSceneFromEnvironment()) {
    fBoard = std::make_unique<tPlayManager>();
    gBuildShowcase(*this, *fBoard, 0);
    return true;
  }
  // Lower keys are nearer: the sprite at 10 stands before the backdrop at 11, and the dialog layer
  // at 1 before both.
  mAddPicture("sceneSpriteA", 320, 260, kSpriteA, 10);
  mAddPicture("sceneBackA", 0, 0, kBackA, 11);
  fDialogLayer = new tPairlockDialogObj;
  fDialogLayer->mSetZKey(1);
  mAddChild(fDialogLayer);
  fDialogLayer->mResetBounds();
  return true;
}

void tTestSceneStage::mFrame() {
  ++fFrames;
  // Tested on every frame; fWelcomed keeps the message from opening again.
  if (fFadeEnded && !fWelcomed && fDialogLayer != nullptr) {
    fWelcomed = true;
    fDialogLayer->mOpen(new tOkDialog(tString("tTestSceneWelcome"), false), false);
  }
  if (fFrames == kFadeFrame && !fBoard) {
    // The incoming pair waits behind the outgoing backdrop, hidden by it until the dissolve.
    mAddPicture("sceneSpriteB", 380, 200, kSpriteB, 20);
    mAddPicture("sceneBackB", 0, 0, kBackB, 21);
    const std::vector<tObjBase*> outgoing = {mFindObject(kSpriteA), mFindObject(kBackA)};
    // The callback is static, so the stage passes its own address as the argument and mOnFadeDone
    // casts it back.
    mStartFade(outgoing, {kSpriteB, kBackB}, kFadeMode, 30000, kPixelsPerDraw, 0, &tTestSceneStage::mOnFadeDone, 0,
               reinterpret_cast<intptr_t>(this));
  }
  tMainStage::mFrame();
}

void tTestSceneStage::mOnFadeDone(int32_t, intptr_t argument) {
  reinterpret_cast<tTestSceneStage*>(argument)->fFadeEnded = true;
}

bool tTestSceneStage::mHandleEvent(tEvtRecord& event) {
  if (event.fType == kEvtMenu && event.fWord[1] == kCmdCloseProgram) {
    gGetEvtMgr().mRequestQuit(0, false);
    return true;
  }
  return tMainStage::mHandleEvent(event);
}

void tTestSceneStage::mShutDown() {
  mEmptyTrash();
  // The play screen owns its tiles and gives their sprites back to the cast.
  if (fBoard) mRemoveChild(fBoard.get(), false);
  fBoard.reset();
  // Each pass takes the current first child, because removal changes the list being walked.
  while (tObjBase* child = mGetFirstChild()) {
    mRemoveChild(child, false);
    gDeleteChildrenRecursive(child);
    delete child;
  }
  // The layer was one of the children just deleted.
  fDialogLayer = nullptr;
  mEmptyTrash();
  gRemoveToolkit();
  mRelease();
  tMainStage::mShutDown();
}

void tTestSceneStage::mRelease() {
  for (uint32_t asset : fTaken) gGetCastMgr().mReleaseSprite(asset);
  // Emptying the list keeps a second call from releasing the same sprites twice.
  fTaken.clear();
}
