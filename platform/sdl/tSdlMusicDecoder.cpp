/*
 * Turns a WAV track into 16-bit samples in memory. mDecode reads the file whole and passes it to
 * mDecodeBytes, which has gCutOverlongChunks correct sizes that run past the end and then lets SDL
 * load and convert the bytes. A failure gives false and leaves the output empty.
 */
#include "platform/sdl/tSdlMusicDecoder.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/tByteOrder.h"

namespace {

// Takes the stream (SDL closes it).
bool gDecodeStream(SDL_RWops* stream, tMusicPCM& out) {
  out = tMusicPCM();
  // SDL gives no stream for zero bytes, so an empty file ends here.
  if (stream == nullptr) return false;
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(stream, 1, &spec, &data, &length) == nullptr) return false;
  bool ok = spec.channels >= 1 && spec.channels <= 2 && spec.freq > 0;
  SDL_AudioCVT convert{};
  const int built =
      ok ? SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq)
         : -1;
  ok = built >= 0;
  if (ok) {
    // SDL converts in place and may need len_mult times the input's size on the way. A build
    // result of 0 means that the samples already have the right form.
    std::vector<Uint8> buffer(size_t(length) * size_t(built == 0 ? 1 : convert.len_mult));
    if (length > 0) std::memcpy(buffer.data(), data, length);
    convert.len = int(length);
    convert.buf = buffer.data();
    ok = built == 0 || SDL_ConvertAudio(&convert) == 0;
    if (ok) {
      const size_t bytes = built == 0 ? size_t(length) : size_t(convert.len_cvt);
      const size_t frame = size_t(2 * spec.channels);
      // Drops a partial frame at the end: 4099 bytes of stereo, 4 to a frame, become 4096 bytes or
      // 2048 samples.
      out.fSamples.resize(bytes / frame * frame / 2);
      if (!out.fSamples.empty()) std::memcpy(out.fSamples.data(), buffer.data(), out.fSamples.size() * 2);
      out.fChannels = spec.channels;
      out.fRate = spec.freq;
    }
  }
  SDL_FreeWAV(data);
  if (!ok) out = tMusicPCM();
  return ok;
}

}  // namespace

bool gCutOverlongChunks(const uint8_t* data, size_t size, std::vector<uint8_t>& cut) {
  // SDL also takes a file that starts at its "WAVE" chunk, without the RIFF header.
  const bool riff = size >= 12 && std::memcmp(data, "RIFF", 4) == 0;
  if (!riff && (size < 4 || std::memcmp(data, "WAVE", 4) != 0)) return false;
  bool any = false;
  // The copy is made at the first size that needs changing, so sound files cost none.
  auto mend = [&](size_t at, size_t most) {
    if (!any) cut.assign(data, data + size);
    any = true;
    gWriteLE32(&cut[at], uint32_t(most));
  };
  if (riff && gReadLE32(data + 4) > size - 8) mend(4, size - 8);
  for (size_t at = riff ? 12 : 4; at + 8 <= size;) {
    const size_t length = gReadLE32(data + at + 4);
    const size_t room = size - at - 8;
    if (length > room) {
      mend(at + 4, room);
      break;
    }
    // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  return any;
}

tSdlMusicDecoder& gSdlMusicDecoder() {
  static tSdlMusicDecoder sDecoder;
  return sDecoder;
}

bool tSdlMusicDecoder::mDecode(const std::string& path, tMusicPCM& out) {
  out = tMusicPCM();
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) > kMaxMusicFileBytes)
    return false;
  // Read whole, so that the chunks are checked before SDL sees them.
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes(size_t(info.st_size));
  if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return false;
  return mDecodeBytes(bytes.data(), bytes.size(), out);
}

bool tSdlMusicDecoder::mDecodeBytes(const uint8_t* data, size_t size, tMusicPCM& out) {
  out = tMusicPCM();
  if (size > kMaxMusicFileBytes || size > size_t(INT32_MAX)) return false;
  std::vector<uint8_t> cut;
  // SDL reads this memory in place, so cut has to live until the decoding is done.
  if (gCutOverlongChunks(data, size, cut)) data = cut.data();
  return gDecodeStream(SDL_RWFromConstMem(data, int(size)), out);
}
