// Group assets: a group of cast-made objects (one member per cell) with its option word and
// script record, and the radio group that binds the group to a named value.
#pragma once

#include <vector>

#include "engine/cast/tAsset.h"
#include "engine/cast/tCastRecords.h"

class tVisGroupAsset : public tAsset {
 public:
  // The group for the id (the game's stage first, then the object of this asset's type code),
  // initialised from this asset; null when no group comes of it.
  tObjBase* mCreateObject(uint32_t objectId) override;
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
