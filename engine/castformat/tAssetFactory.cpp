/*
 * Turns a type code into an empty asset object of the matching class, ready for its record to be
 * read into it. The object carries the type and id it was asked for. The caller owns the result
 * and must expect null.
 */
#include "engine/castformat/tAsset.h"
#include "engine/castformat/tBoundAsset.h"
#include "engine/castformat/tControlAsset.h"
#include "engine/castformat/tGroupAsset.h"

// The asset class of each type code.
std::unique_ptr<tAsset> gCreateAsset(uint16_t type, uint32_t id) {
  if (id == 0) return nullptr;
  std::unique_ptr<tAsset> asset;
  switch (type) {
    case kAssetBitmap: asset = std::make_unique<tBmpAsset>(); break;
    case kAssetGroup: asset = std::make_unique<tVisGroupAsset>(); break;
    // These three share one class, since their records hold just the blob's size and offset;
    // afterwards fType alone tells a sound from a palette or a sequence.
    case kAssetSound:
    case kAssetPalette:
    case kAssetSequence: asset = std::make_unique<tCastItem>(); break;
    case kAssetPushButton: asset = std::make_unique<tPushBtnAsset>(); break;
    case kAssetTextEdit: asset = std::make_unique<tTextEditAsset>(); break;
    case kAssetValueButton: asset = std::make_unique<tValueBtnAsset>(); break;
    case kAssetSlider: asset = std::make_unique<tSliderAsset>(); break;
    case kAssetBrowser: asset = std::make_unique<tBrowserAsset>(); break;
    case kAssetRect: asset = std::make_unique<tBoundAsset>(); break;
    case kAssetScrollBox: asset = std::make_unique<tScrollBoxAsset>(); break;
    case kAssetNavigator: asset = std::make_unique<tNavigatorAsset>(); break;
    case kAssetRadioGroup: asset = std::make_unique<tRadioGroupAsset>(); break;
    case kAssetPushRect: asset = std::make_unique<tPushRectAsset>(); break;
    case kAssetStaticText: asset = std::make_unique<tStaticTextAsset>(); break;
    case kAssetTextButton: asset = std::make_unique<tTextButtonAsset>(); break;
    case kAssetTable: asset = std::make_unique<tTableAsset>(); break;
    case kAssetGenericRect: asset = std::make_unique<tGenericRectAsset>(); break;
    case kAssetGenericBitmap: asset = std::make_unique<tGenericBmpAsset>(); break;
    // Returns before the assignments below, which would otherwise go through a null pointer.
    default: return nullptr;
  }
  // mRead never sets the type, so it has to be set here for mWrite to store the right code. The id
  // is provisional: reading a record replaces it with the stored one.
  asset->fType = type;
  asset->fId = id;
  return asset;
}
