#pragma once
// The stage that runs frames, as the layers below the program shell see it. The main stage installs
// itself while it lives; the object tree defers disposal to it, sound streams and containers hang
// from its root, and the cast and text styles read the palette on screen. With no stage installed,
// gGetStageHost() is null and callers fall back to working without one.

#include "platform/tPaletteEntry.h"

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
};

void gSetStageHost(tStageHost* host);
tStageHost* gGetStageHost();
