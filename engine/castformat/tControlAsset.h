// Control assets: the records of buttons, scroll boxes, sliders, navigators and text edits.
// Each carries the control's script record; the buttons add their option word, caption style
// and target. The controls copy these fields when they are built from the asset.
#pragma once

#include "engine/castformat/tAsset.h"
#include "engine/castformat/tCastRecords.h"

class tControlAsset : public tAsset {
 public:
  void mSetScriptData(const tScriptData& script) override { fScript = script; }
  const tScriptData* mGetScriptData() const override { return &fScript; }
  void mCode(tCastCoder& coder) override;

  tScriptData fScript;
  uint32_t fOptions = 0;  // stored by the buttons only
};

class tButtonAsset : public tControlAsset {
 public:
  void mCode(tCastCoder& coder) override;

  tTextStyleRecord fCaption;
  tString fTargetName;
  uint32_t fTargetId = 0;
};

class tPushBtnAsset : public tButtonAsset {
 public:
  void mCode(tCastCoder& coder) override;

  tSpriteLists fSprites;
};

class tPushRectAsset : public tButtonAsset {
 public:
  void mCode(tCastCoder& coder) override;

  uint16_t fWidth = 0;
  uint16_t fHeight = 0;
};

class tTextButtonAsset : public tButtonAsset {
 public:
  tTextButtonAsset() { gResetStateColors(fColors); }
  void mCode(tCastCoder& coder) override;

  uint16_t fWidth = 0;
  uint16_t fHeight = 0;
  tStateColors fColors{};
};

class tValueBtnAsset : public tButtonAsset {
 public:
  void mCode(tCastCoder& coder) override;

  uint16_t fHighest = 1;
  tSpriteLists fSprites;
};

class tScrollBoxAsset : public tControlAsset {
 public:
  void mCode(tCastCoder& coder) override;

  uint16_t fWidth = 0;
  uint16_t fHeight = 0;
  uint32_t fWord = 0;
  uint32_t fContentLocalId = 0;
  tString fContentName;
};

class tSliderAsset : public tControlAsset {
 public:
  void mCode(tCastCoder& coder) override;
  bool mIsHorizontal() const { return fLengthX > fLengthY; }

  uint16_t fLengthX = 0;
  uint16_t fLengthY = 0;
  uint32_t fThumbLocalId = 0;
  tString fConnection;
};

class tNavigatorAsset : public tControlAsset {
 public:
  void mCode(tCastCoder& coder) override;

  uint16_t fWidth = 0;
  uint16_t fHeight = 0;
  tString fConnection;
  uint32_t fTrackLocalId = 0;
  uint32_t fThumbLocalId = 0;
};

class tTextEditAsset : public tControlAsset {
 public:
  tTextEditAsset() { gResetStateColors(fColors); }
  void mCode(tCastCoder& coder) override;

  uint16_t fWidth = 0;
  uint16_t fHeight = 0;
  tString fText;
  tTextStyleRecord fStyle;
  tStateColors fColors{};
  uint16_t fWord = 0;
};
