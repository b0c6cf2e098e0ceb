/*
 * Holds at most one sprite of the asset directory at a time, pairing a successful take with one
 * release in mReset. Names are resolved to ids first, and a failed load leaves the reference
 * empty.
 */
#include "game/play/tSpriteRef.h"

#include "engine/foundation/tDebug.h"
#include "engine/gfx/tAssetDirectory.h"

uint32_t gCastIdOf(const tString& name) {
  tAssetDirectory* cast = gGetAssetDirectory();
  return cast != nullptr && !name.mIsEmpty() ? cast->mFindAssetId(name) : 0;
}

bool tSpriteRef::mTake(uint32_t id) {
  if (id == fId) return fImage != nullptr;
  mReset();
  tAssetDirectory* cast = gGetAssetDirectory();
  if (id == 0 || cast == nullptr) return false;
  try {
    fImage = cast->mTakeSprite(id);
  } catch (const tJ8EngineErr& error) {
    gDebugReport("sprite %u could not be loaded: %s\n", id, error.what());
    return false;
  }
  // The id is stored just for a sprite that was really obtained, so mReset never releases one that
  // was not taken.
  if (fImage != nullptr) fId = id;
  return fImage != nullptr;
}

bool tSpriteRef::mTakeNamed(const tString& name) { return mTake(gCastIdOf(name)); }

void tSpriteRef::mReset() {
  if (fId != 0)
    if (tAssetDirectory* cast = gGetAssetDirectory()) cast->mReleaseSprite(fId);
  fId = 0;
  fImage = nullptr;
}
