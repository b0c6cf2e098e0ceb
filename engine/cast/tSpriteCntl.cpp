/*
 * Takes a control's sprites from the cast manager, gives them back and picks the one to show.
 * fTaken runs parallel to fLists and marks the entries that hold a reference, so a release returns
 * just what was taken. Acquiring rewrites the ids in place, and mApply reads them from there.
 */
#include "engine/cast/tSpriteCntl.h"

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/gfx/tVisObject.h"

tSpriteCntl& tSpriteCntl::operator=(const tSpriteLists& lists) {
  if (this != &lists) {
    // Must come before the lists are replaced, since the release finds its sprites through the old
    // ids.
    mRelease();
    fLists = lists.fLists;
  }
  return *this;
}

void tSpriteCntl::mAcquire(const tVisObject& owner) {
  if (mIsAcquired()) return;
  fFlags |= kAcquired;
  for (size_t list = 0; list < fLists.size(); ++list) {
    fTaken[list].assign(fLists[list].size(), false);
    for (size_t i = 0; i < fLists[list].size(); ++i) {
      uint32_t& id = fLists[list][i];
      id = owner.mGlobalAssetId(id);
      if (id == 0) continue;
      try {
        gGetCastMgr().mGetSprite(id);
        fTaken[list][i] = true;
      } catch (const tJ8EngineErr& error) {
        // Forgotten, so that the looks never ask for it again: reported once.
        gDebugReport("sprite %u could not be loaded: %s\n", id, error.what());
        id = 0;
      }
    }
  }
}

void tSpriteCntl::mRelease() {
  // The ids stay resolved, so the lists are never acquired a second time.
  for (size_t list = 0; list < fLists.size(); ++list)
    for (size_t i = 0; i < fTaken[list].size(); ++i)
      if (fTaken[list][i]) gGetCastMgr().mReleaseSprite(fLists[list][i]);
  // With the marks emptied, a second release, such as the destructor's, does nothing.
  for (std::vector<bool>& taken : fTaken) taken.clear();
}

void tSpriteCntl::mApply(tVisObject& owner) const {
  const int32_t value = owner.mGetValue();
  const auto entry = [&](eList list, bool zeroOutside) -> uint32_t {
    const std::vector<uint32_t>& ids = fLists[list];
    // With three ids and a value of 5, the normal list gives ids[0] while the hilite list gives 0,
    // which falls through to normal.
    if (value >= 0 && size_t(value) < ids.size()) return ids[size_t(value)];
    return zeroOutside && !ids.empty() ? ids[0] : 0;
  };
  uint32_t id = 0;
  if (owner.mIsDisabled()) id = entry(kDisabled, true);
  if (id == 0 && owner.mIsHilited()) id = entry(kHilite, false);
  if (id == 0) id = entry(kNormal, true);
  if (id != 0) owner.mSetSpriteById(id);
}
