// Writers of test files without a test framework (tests, fuzz seeds, benchmarks): chunk ids,
// WAV and AIFF files, a one-file cast of sprites, sequences and sounds, sequence blobs.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tCastStream.h"
#include "engine/castformat/tCastWriter.h"
#include "engine/core/tByteOrder.h"

namespace sound_test {

// A chunk id into a std::vector<uint8_t> or a std::string (files are assembled in strings).
template <class tOut>
void gPutId(tOut& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<typename tOut::value_type>(id[i]));
}
inline std::vector<uint8_t> gBytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// 16-bit samples, little-endian.
inline std::vector<uint8_t> gSamples16(size_t count, int32_t seed = 1) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < count; ++i) gAppendLE16(bytes, uint16_t(1000 + (i * 7 + size_t(seed)) % 20000));  // never 0
  return bytes;
}

// A WAV file; `extra` chunks come between "fmt " and "data".
inline std::vector<uint8_t> gMakeWav(int32_t channels, int32_t bits, int32_t rate, const std::vector<uint8_t>& data,
                                     const std::vector<uint8_t>& extra = {}, bool withData = true) {
  std::string body;
  gPutId(body, "WAVE");
  gPutId(body, "fmt ");
  gAppendLE32(body, 16);
  gAppendLE16(body, 1);
  gAppendLE16(body, uint32_t(channels));
  gAppendLE32(body, uint32_t(rate));
  gAppendLE32(body, uint32_t(rate * channels * bits / 8));
  gAppendLE16(body, uint32_t(channels * bits / 8));
  gAppendLE16(body, uint32_t(bits));
  body.insert(body.end(), extra.begin(), extra.end());
  if (withData) {
    gPutId(body, "data");
    gAppendLE32(body, uint32_t(data.size()));
    body.insert(body.end(), data.begin(), data.end());
  }
  std::string file;
  gPutId(file, "RIFF");
  gAppendLE32(file, uint32_t(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return gBytesOf(file);
}

// An AIFF (or AIFC, with its compression type) file with samples as stored (big-endian, signed
// 8-bit), `offset` pad bytes before them in the sound data.
inline std::vector<uint8_t> gMakeAiff(int32_t channels, int32_t bits, uint16_t exponent, uint16_t mantissaTop,
                                      const std::vector<uint8_t>& stored, const char* formType = "AIFF",
                                      const char* compression = "NONE", uint32_t offset = 0) {
  const bool aifc = std::string(formType) == "AIFC";
  std::string body;
  gPutId(body, formType);
  gPutId(body, "COMM");
  gAppendBE32(body, aifc ? 24 : 18);
  gAppendBE16(body, uint32_t(channels));
  gAppendBE32(body, uint32_t(stored.size() / size_t(channels * bits / 8)));
  gAppendBE16(body, uint32_t(bits));
  gAppendBE16(body, exponent);
  gAppendBE16(body, mantissaTop);
  body.append(6, '\0');
  if (aifc) {
    gPutId(body, compression);
    body.append(2, '\0');  // an empty name and its pad byte
  }
  gPutId(body, "SSND");
  gAppendBE32(body, uint32_t(stored.size() + 8 + offset));
  gAppendBE32(body, offset);
  gAppendBE32(body, 0);
  body.append(offset, '\x5A');
  body.insert(body.end(), stored.begin(), stored.end());
  std::string file;
  gPutId(file, "FORM");
  gAppendBE32(file, uint32_t(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return gBytesOf(file);
}

// An 8-bit engine image header (no hot spot) followed by `data`, whatever it holds.
inline std::vector<uint8_t> gImageBlob(int16_t width, int16_t height, uint16_t encoding,
                                       const std::vector<uint8_t>& data) {
  std::vector<uint8_t> blob;
  gAppendLE16(blob, uint16_t(width));
  gAppendLE16(blob, uint16_t(height));
  gAppendLE32(blob, 0);
  gAppendLE16(blob, 0);
  gAppendLE16(blob, 8);
  gAppendLE16(blob, 0);
  gAppendLE16(blob, encoding);
  gAppendLE32(blob, uint32_t(data.size()));
  blob.insert(blob.end(), data.begin(), data.end());
  return blob;
}

// One cast file built in memory, asset by asset (ids 1, 2, 3 ...).
class tTestCast {
 public:
  // A raw sprite of colour 7.
  uint32_t mAddSprite(const char* name, int16_t width, int16_t height) {
    return mAdd(kAssetBitmap, name, gImageBlob(width, height, 0, std::vector<uint8_t>(size_t(width * height), 7)));
  }
  // 16-bit little-endian samples, stored big-endian as casts keep them.
  uint32_t mAddSound(const char* name, const std::vector<uint8_t>& samplesLE, uint8_t rateCode = 0x22) {
    std::vector<uint8_t> blob(84, 0);
    blob[21] = 1;
    blob[23] = rateCode;
    blob[63] = 16;
    for (size_t i = 0; i + 1 < samplesLE.size(); i += 2) {
      blob.push_back(samplesLE[i + 1]);
      blob.push_back(samplesLE[i]);
    }
    return mAdd(kAssetSound, name, std::move(blob));
  }
  uint32_t mAddSequence(const char* name, std::vector<uint8_t> blob) {
    return mAdd(kAssetSequence, name, std::move(blob));
  }
  uint32_t mAddPalette(const char* name) { return mAdd(kAssetPalette, name, std::vector<uint8_t>(1024, 0)); }
  uint32_t mAddBlob(uint16_t type, const char* name, std::vector<uint8_t> blob) {
    return mAdd(type, name, std::move(blob));
  }

  // The cast file as the engine's writer makes it.
  std::vector<uint8_t> mBytes() const {
    tCastWriter writer;
    writer.mAddFile("test");
    for (const tEntry& entry : fEntries) {
      std::unique_ptr<tAsset> asset = gCreateAsset(entry.fType, 1);
      asset->fName = tString::mFromUTF8(entry.fName);
      writer.mAdd(std::move(asset), entry.fBlob);
    }
    return writer.mBuild("test.jdx").front().fBytes;
  }

 private:
  struct tEntry {
    uint16_t fType;
    std::string fName;
    std::vector<uint8_t> fBlob;
  };
  uint32_t mAdd(uint16_t type, const char* name, std::vector<uint8_t> blob) {
    fEntries.push_back({type, name, std::move(blob)});
    return uint32_t(fEntries.size());
  }
  std::vector<tEntry> fEntries;
};

// A sequence blob: header, then frames of records (channel, kind, asset, x, y).
struct tSeqRecord {
  uint8_t fChannel;
  uint16_t fKind;
  uint16_t fAsset;
  int16_t fX, fY;
};
inline std::vector<uint8_t> gMakeSequence(uint16_t channels, int16_t loopOffset, int16_t loopFrame, uint16_t rate,
                                          uint16_t sound, const std::vector<std::vector<tSeqRecord>>& frames) {
  std::vector<uint8_t> blob;
  gAppendLE16(blob, uint16_t(frames.size()));
  gAppendLE16(blob, channels);
  gAppendLE16(blob, uint16_t(loopOffset));
  gAppendLE16(blob, uint16_t(loopFrame));
  gAppendLE16(blob, rate);
  gAppendLE16(blob, sound);
  for (const auto& frame : frames) {
    blob.push_back(uint8_t(frame.size()));
    for (const tSeqRecord& r : frame) {
      blob.push_back(r.fChannel);
      gAppendLE16(blob, r.fKind);
      gAppendLE16(blob, r.fAsset);
      gAppendLE16(blob, uint16_t(r.fX));
      gAppendLE16(blob, uint16_t(r.fY));
    }
  }
  return blob;
}

}  // namespace sound_test
