#pragma once
// The stage that runs frames, as the layers below the program shell see it. The main stage installs
// itself while it lives; the object tree defers disposal to it, sound streams and containers hang
// from its root, the cast and text styles read the palette on screen, and objects made for cast
// ids ask the game's stage first. With no stage installed, gGetStageHost() is null and callers
// fall back to working without one.

#include <cstdint>

#include "engine/core/tPaletteEntry.h"

class tObjBase;

class tStageHost {
 public:
  virtual ~tStageHost() = default;

  // Where streams and containers without another owner are attached.
  virtual tObjBase* mHostRoot() = 0;
  // The 256 entries on screen.
  virtual const tPaletteEntry* mHostPalette() const = 0;
  // Deletes the object at the end of the frame, when nothing visits it any more.
  virtual void mAddToTrash(tObjBase* object) = 0;
  // The game's own objects for a cast id, asked before the engine's factories: any object, and a
  // group; null leaves it to the engine.
  virtual tObjBase* mCreateObjectHook(int32_t id) {
    (void)id;
    return nullptr;
  }
  virtual tObjBase* mCreateGroupHook(int32_t id) {
    (void)id;
    return nullptr;
  }
};

void gSetStageHost(tStageHost* host);
tStageHost* gGetStageHost();
