#include "engine/gfx/tVisObject.h"

namespace {

tObjBase* gDefaultVisObjectFactory(uint16_t typeCode, uint32_t) {
  return typeCode == 3 ? new tVisGroup : nullptr;
}

tVisObjectFactory gVisObjectFactory = gDefaultVisObjectFactory;

}  // namespace

tObjBase* gCreateVisObjectForAsset(uint16_t typeCode, uint32_t assetId) {
  if (assetId == 0) return nullptr;
  return gVisObjectFactory(typeCode, assetId);
}

void gSetVisObjectFactory(tVisObjectFactory factory) {
  gVisObjectFactory = factory != nullptr ? factory : gDefaultVisObjectFactory;
}
