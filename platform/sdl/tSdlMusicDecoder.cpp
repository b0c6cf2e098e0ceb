#include "platform/sdl/tSdlMusicDecoder.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstring>

namespace {

// Takes the stream (SDL closes it).
bool gDecodeStream(SDL_RWops* stream, tMusicPCM& out) {
  out = tMusicPCM();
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
    std::vector<Uint8> buffer(size_t(length) * size_t(built == 0 ? 1 : convert.len_mult));
    if (length > 0) std::memcpy(buffer.data(), data, length);
    convert.len = int(length);
    convert.buf = buffer.data();
    ok = built == 0 || SDL_ConvertAudio(&convert) == 0;
    if (ok) {
      const size_t bytes = built == 0 ? size_t(length) : size_t(convert.len_cvt);
      const size_t frame = size_t(2 * spec.channels);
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

tSdlMusicDecoder& gSdlMusicDecoder() {
  static tSdlMusicDecoder sDecoder;
  return sDecoder;
}

bool tSdlMusicDecoder::mDecode(const std::string& path, tMusicPCM& out) {
  out = tMusicPCM();
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) > kMaxMusicFileBytes)
    return false;
  return gDecodeStream(SDL_RWFromFile(path.c_str(), "rb"), out);
}

bool tSdlMusicDecoder::mDecodeBytes(const uint8_t* data, size_t size, tMusicPCM& out) {
  out = tMusicPCM();
  if (size > kMaxMusicFileBytes || size > size_t(INT32_MAX)) return false;
  return gDecodeStream(SDL_RWFromConstMem(data, int(size)), out);
}
