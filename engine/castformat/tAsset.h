// Cast assets: tAsset, the base of every record of the cast, and the data items (tCastItem)
// whose bulky blob (sprite, palette, sound, sequence) stays in the cast file until the cast
// manager loads it.
//
// A record is the concatenation of its parts from tAsset down: each class lists its fields once,
// base part first, in mCode, which both reads and writes them (tCastCoder.h); the builder writes
// records through the same routine, so what it writes the engine reads back the same.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/castformat/tAssetTypes.h"
#include "engine/castformat/tCastCoder.h"
#include "engine/castformat/tCastStream.h"
#include "engine/foundation/tString.h"

class tScriptData;

class tAsset {
 public:
  tAsset() = default;
  virtual ~tAsset() = default;
  tAsset(const tAsset&) = delete;
  tAsset& operator=(const tAsset&) = delete;

  virtual void mSetScriptData(const tScriptData& script);
  virtual const tScriptData* mGetScriptData() const;
  // The type code, then the record.
  tCastStream& mWrite(tCastStream& stream) const;
  // The record without the type code, which the loader has read.
  tCastStream& mRead(tCastStream& stream);
  // The record's fields: the id, the version and, from version 0x99, the name and the class name;
  // each class adds its own after its base's.
  virtual void mCode(tCastCoder& coder);

  // Records older than 0x99 carry their name after the class fields.
  void mWriteTrailingName(tCastStream& stream) const;
  void mReadTrailingName(tCastStream& stream);
  void mCodeTrailingName(tCastCoder& coder);

  bool mIsGroupKind() const { return fType == kAssetGroup || fType == kAssetRadioGroup || fType == kAssetSequence; }

  uint32_t fId = 0;
  tString fName;
  uint16_t fType = 0;  // eAssetType
  tString fClassName;
  uint16_t fVersion = kAssetVersion;
};

// A data item: the blob's size and absolute offset in its cast file, and the loaded blob while
// references to it are held (or while it waits in the manager's release cache).
class tCastItem : public tAsset {
 public:
  void mCode(tCastCoder& coder) override;

  bool mHasData() const { return fLoaded; }
  const uint8_t* mData() const { return fLoaded ? fData.data() : nullptr; }
  void mSetData(std::vector<uint8_t> data) {
    fData = std::move(data);
    fLoaded = true;
  }
  void mFreeData() {
    fData = {};
    fLoaded = false;
  }

  uint32_t fSize = 0;
  uint16_t fRefCount = 0;
  uint32_t fOffset = 0;

 private:
  std::vector<uint8_t> fData;
  bool fLoaded = false;
};

// A sprite: its blob is an engine image.
class tBmpAsset : public tCastItem {
 public:
  void mCode(tCastCoder& coder) override;

  uint8_t fByteA = 0xFF;
  uint8_t fByteB = 0;
  uint8_t fByteC = 0xFF;  // not stored
};

class tGenericBmpAsset : public tBmpAsset {
 public:
  void mCode(tCastCoder& coder) override;

  tString fParameter;
};

// The asset of a type code with its type and id set; null for id 0 or a code without a class.
std::unique_ptr<tAsset> gCreateAsset(uint16_t type, uint32_t id);
