/*
 * Keeps one global directory pointer, initially null; replacing it deletes nothing.
 */
#include "engine/gfx/tAssetDirectory.h"

namespace {
tAssetDirectory* gAssetDirectory = nullptr;
}

void gSetAssetDirectory(tAssetDirectory* directory) { gAssetDirectory = directory; }
tAssetDirectory* gGetAssetDirectory() { return gAssetDirectory; }
