// The type codes of cast records: the 16-bit code that opens each record in a cast file and picks
// the asset class that reads it and the visual object built from it. Codes 0, 2, 6, 7, 14, 19, 20
// and every code above 26 have no class. Stored in files: never renumbered.
#pragma once

#include <cstdint>

enum eAssetType : uint16_t {
  kAssetBitmap = 1,          // tBmpAsset: a sprite
  kAssetGroup = 3,           // tVisGroupAsset
  kAssetSound = 4,           // tCastItem: an 84-byte header and PCM samples
  kAssetPalette = 5,         // tCastItem: 256 entries
  kAssetPushButton = 8,      // tPushBtnAsset
  kAssetTextEdit = 9,        // tTextEditAsset
  kAssetValueButton = 10,    // tValueBtnAsset
  kAssetSlider = 11,         // tSliderAsset
  kAssetBrowser = 12,        // tBrowserAsset
  kAssetRect = 13,           // tBoundAsset: a plain rectangle
  kAssetScrollBox = 15,      // tScrollBoxAsset
  kAssetNavigator = 16,      // tNavigatorAsset
  kAssetRadioGroup = 17,     // tRadioGroupAsset
  kAssetPushRect = 18,       // tPushRectAsset
  kAssetStaticText = 21,     // tStaticTextAsset
  kAssetSequence = 22,       // tCastItem: frames of sprites, then a script record
  kAssetTextButton = 23,     // tTextButtonAsset
  kAssetTable = 24,          // tTableAsset
  kAssetGenericRect = 25,    // tGenericRectAsset
  kAssetGenericBitmap = 26,  // tGenericBmpAsset
};

// The version an asset has when its record names none.
constexpr uint16_t kAssetVersion = 0x99;
