// Shape and text assets: a plain bounded rectangle and the static texts, help browsers and
// named generic rectangles built on it; and the table asset that lays out named cells.
#pragma once

#include <vector>

#include "engine/castformat/tAsset.h"
#include "engine/castformat/tCastRecords.h"

class tBoundAsset : public tAsset {
 public:
  void mCode(tCastCoder& coder) override;

  uint16_t fWidth = 0;
  uint16_t fHeight = 0;
};

class tStaticTextAsset : public tBoundAsset {
 public:
  void mCode(tCastCoder& coder) override;

  tTextStyleRecord fStyle;
};

class tBrowserAsset : public tBoundAsset {
 public:
  void mCode(tCastCoder& coder) override;

  tString fStartPage;
  uint32_t fOptions = 0;
};

class tGenericRectAsset : public tBoundAsset {
 public:
  void mCode(tCastCoder& coder) override;

  tString fParameter;
};

// Rows and columns of cells, each an asset by local id (0: by name) with its alignment.
class tTableAsset : public tAsset {
 public:
  struct tCell {
    uint32_t fLocalId = 0;
    tString fName;
    uint32_t fAlignment = 0;
    bool operator==(const tCell&) const = default;
  };

  void mCode(tCastCoder& coder) override;

  uint16_t fWidth = 0;
  uint16_t fHeight = 0;
  uint16_t fColumns = 0;
  uint16_t fRows = 0;
  uint16_t fRowGap = 5;
  uint16_t fColumnGap = 5;
  uint32_t fAlignment = 0;
  std::vector<tCell> fCells;
};
