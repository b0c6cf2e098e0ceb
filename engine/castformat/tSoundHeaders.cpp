#include "engine/castformat/tSoundHeaders.h"

#include <cstring>

#include "engine/foundation/tDebug.h"
#include "engine/core/tByteOrder.h"

namespace {

constexpr const char* kInternalLoad = "tJ8Error_J8STREAM_InternalLoad";
constexpr const char* kAiffFormat = "tJ8Error_J8STREAM_AiffFormat";
constexpr const char* kAiffProcessing = "tJ8Error_J8STREAM_AiffProcessing";

int32_t gFormatOf(int32_t channels, int32_t bits) {
  if (channels == 2) return bits == 16 ? 4 : 2;
  return bits == 16 ? 3 : 1;
}

// Finds a chunk by walking from offset 12. Both formats follow a chunk of odd size with a pad
// byte that its size leaves out.
bool gFindChunk(const uint8_t* bytes, size_t size, const char* id, bool bigEndian, size_t& body, uint32_t& length) {
  size_t at = 12;
  while (at + 8 <= size) {
    const uint32_t n = bigEndian ? gReadBE32(bytes + at + 4) : gReadLE32(bytes + at + 4);
    if (std::memcmp(bytes + at, id, 4) == 0) {
      body = at + 8;
      length = n;
      return true;
    }
    const uint64_t next = uint64_t(at) + 8 + n + (n & 1);
    if (next > size) return false;
    at = static_cast<size_t>(next);
  }
  return false;
}

// The WAV format tags met in practice, for the debug line of a refused file.
const char* gWavFormatName(uint32_t tag) {
  switch (tag) {
    case 0x0002: return "ADPCM";
    case 0x0003: return "floating point";
    case 0x0006: return "A-law";
    case 0x0007: return "mu-law";
    case 0x0011: return "IMA ADPCM";
    case 0x0055: return "MPEG layer 3";
    default: return "not PCM";
  }
}

// Refuses a sound whose sample layout the mixer cannot take, saying why in the debug output.
bool gRefuseFormat(const char*& errorTag, const char* what, uint32_t value, const char* why) {
  if (!gDebugQuiet) gDebugPrintf("Sound file refused: %s %u (%s)\n", what, value, why);
  errorTag = kAiffFormat;  // "a format the game cannot play", whichever the file type
  return false;
}

constexpr uint32_t kWavPcm = 0x0001;
constexpr uint32_t kWavExtensible = 0xFFFE;
// An extensible file's sub-format after its 16-bit format tag: the tail every standard tag shares.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

bool gParseWavHeader(const uint8_t* bytes, size_t size, tSoundInfo& info, const char*& errorTag) {
  errorTag = kInternalLoad;
  if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return false;
  size_t fmt = 0, data = 0;
  uint32_t fmtSize = 0, dataSize = 0;
  if (!gFindChunk(bytes, size, "fmt ", false, fmt, fmtSize) || fmtSize < 16 || fmt + 16 > size) return false;
  // Samples come from the "data" chunk wherever it lies, not from a fixed offset.
  if (!gFindChunk(bytes, size, "data", false, data, dataSize)) return false;
  uint32_t formatTag = gReadLE16(bytes + fmt);
  if (formatTag == kWavExtensible) {
    // The real format is the extension's sub-format (an extension of 22 bytes or more).
    if (fmtSize < 40 || fmt + 40 > size || gReadLE16(bytes + fmt + 16) < 22) return false;
    if (std::memcmp(bytes + fmt + 26, kSubFormatTail, sizeof kSubFormatTail) == 0)
      formatTag = gReadLE16(bytes + fmt + 24);
  }
  const int32_t channels = gReadLE16(bytes + fmt + 2);
  const int32_t rate = static_cast<int32_t>(gReadLE32(bytes + fmt + 4));
  const int32_t bits = gReadLE16(bytes + fmt + 14);
  if (channels < 1 || rate < 1 || rate > 192000) return false;
  if (formatTag != kWavPcm) return gRefuseFormat(errorTag, "WAV format tag", formatTag, gWavFormatName(formatTag));
  if (channels > 2) return gRefuseFormat(errorTag, "channel count", uint32_t(channels), "only mono and stereo play");
  if (bits != 8 && bits != 16) return gRefuseFormat(errorTag, "sample size", uint32_t(bits), "only 8 and 16 bits play");
  tSoundInfo parsed;
  parsed.fFormat = gFormatOf(channels, bits);
  parsed.fRate = rate;
  parsed.fDataStart = static_cast<uint32_t>(data);
  parsed.fDataSize = dataSize;
  info = parsed;
  errorTag = nullptr;
  return true;
}

int32_t gAiffRate(uint16_t exponent, uint16_t mantissaTop) {
  const int32_t shift = 14 - (exponent & 0xFF);
  if ((exponent & 0xFF00) != 0x4000 || shift < 0 || shift > 15) return 0;  // a negative shift is no rate
  const int32_t rate = mantissaTop >> shift;
  return rate >= 2 && rate <= 65535 ? rate : 0;
}

bool gParseAiffHeader(const uint8_t* bytes, size_t size, tSoundInfo& info, const char*& errorTag) {
  errorTag = kAiffProcessing;
  if (bytes == nullptr || size < 12 || std::memcmp(bytes, "FORM", 4) != 0) return false;
  const bool aifc = std::memcmp(bytes + 8, "AIFC", 4) == 0;
  if (!aifc && std::memcmp(bytes + 8, "AIFF", 4) != 0) return false;
  size_t comm = 0, ssnd = 0;
  uint32_t commSize = 0, ssndSize = 0;
  const uint32_t commNeeded = aifc ? 22 : 18;
  if (!gFindChunk(bytes, size, "COMM", true, comm, commSize) || commSize < commNeeded || comm + commNeeded > size)
    return false;
  if (aifc) {
    // Plain samples in an AIFC file are "NONE", or "twos", the same big-endian signed layout.
    const uint8_t* type = bytes + comm + 18;
    if (std::memcmp(type, "NONE", 4) != 0 && std::memcmp(type, "twos", 4) != 0) {
      char name[5] = {};
      for (int i = 0; i < 4; ++i) name[i] = type[i] >= 0x20 && type[i] < 0x7F ? char(type[i]) : '?';
      return gRefuseFormat(errorTag, "AIFC compression", gReadBE32(type), name);
    }
  }
  if (!gFindChunk(bytes, size, "SSND", true, ssnd, ssndSize) || ssndSize < 8 || ssnd + 8 > size) return false;
  const int32_t channels = gReadBE16(bytes + comm);
  const int32_t bits = gReadBE16(bytes + comm + 6);
  const int32_t rate = gAiffRate(gReadBE16(bytes + comm + 8), gReadBE16(bytes + comm + 10));
  if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0) return false;
  // The samples start `offset` bytes into the sound data (block alignment): the bytes before
  // them are padding, not sound. At least one sample byte must remain.
  const uint32_t offset = gReadBE32(bytes + ssnd);
  if (offset >= ssndSize - 8) return false;
  tSoundInfo parsed;
  parsed.fFormat = gFormatOf(channels, bits);
  parsed.fRate = rate;
  parsed.fDataStart = static_cast<uint32_t>(ssnd + 8 + offset);
  parsed.fDataSize = ssndSize - 8 - offset;
  parsed.fAiff = true;
  info = parsed;
  errorTag = nullptr;
  return true;
}
