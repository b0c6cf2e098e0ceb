// Group assets: a group of cast-made objects (one member per cell) with its option word and
// script record, and the radio group that binds the group to a named value.
#pragma once

#include <vector>

#include "engine/castformat/tAsset.h"
#include "engine/castformat/tCastRecords.h"

class tVisGroupAsset : public tAsset {
 public:
  void mSetScriptData(const tScriptData& script) override { fScript = script; }
  const tScriptData* mGetScriptData() const override { return &fScript; }
  void mCode(tCastCoder& coder) override;

  uint32_t fOptions = 0;
  std::vector<tGroupCell> fCells;
  tScriptData fScript;
};

class tRadioGroupAsset : public tVisGroupAsset {
 public:
  // The connection name only from version 0x99.
  void mCode(tCastCoder& coder) override;

  tString fConnection;
};
