/*
 * Holds the one installed stage host as a borrowed pointer.
 */
#include "engine/gfx/tStageHost.h"

namespace {
tStageHost* gStageHost = nullptr;
}

void gSetStageHost(tStageHost* host) { gStageHost = host; }
tStageHost* gGetStageHost() { return gStageHost; }
