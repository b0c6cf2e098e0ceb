#include "tools/castc/tCastDescription.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/cast/tCastMgr.h"
#include "engine/cast/tCastRecords.h"
#include "engine/cast/tGamePalette.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/cast/tTexBmp.h"
#include "tools/castc/tToolkitDescription.h"
#include "tools/toolfiles/tToolFiles.h"
#include "platform/tByteOrder.h"

namespace {

// PCM WAV: the format and data chunks.
bool gReadWav(const std::vector<uint8_t>& file, uint32_t& rate, uint32_t& channels, uint32_t& bits,
              std::vector<uint8_t>& samples) {
  if (file.size() < 12 || std::string(file.begin(), file.begin() + 4) != "RIFF" ||
      std::string(file.begin() + 8, file.begin() + 12) != "WAVE") {
    return false;
  }
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= file.size();) {
    const std::string id(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4);
    const uint32_t size = gReadLE32(file.data() + at + 4);
    if (size > file.size() - at - 8) return false;
    if (id == "fmt " && size >= 16) {
      if (gReadLE16(file.data() + at + 8) != 1) return false;  // PCM only
      channels = gReadLE16(file.data() + at + 10);
      rate = gReadLE32(file.data() + at + 12);
      bits = gReadLE16(file.data() + at + 22);
      haveFormat = true;
    } else if (id == "data" && haveFormat) {
      samples.assign(file.begin() + static_cast<long>(at) + 8, file.begin() + static_cast<long>(at + 8 + size));
      return true;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace

std::vector<uint8_t> gMakeRawImage(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels) {
  const uint32_t size = static_cast<uint32_t>(width) * height;
  std::vector<uint8_t> image(20 + size, 0);
  bool transparent = false;
  for (uint8_t pixel : pixels) transparent = transparent || pixel == 0;
  gWriteLE16(image.data() + 0, width);
  gWriteLE16(image.data() + 2, height);
  gWriteLE16(image.data() + 10, 8);
  gWriteLE16(image.data() + 14, transparent ? 1 : 0);
  gWriteLE32(image.data() + 16, size);
  std::copy(pixels.begin(), pixels.begin() + size, image.begin() + 20);
  return image;
}

std::vector<uint8_t> gMakeRLEImage(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels, int16_t hotX,
                                   int16_t hotY) {
  const size_t capacity = gRLE8Capacity(width, height);
  std::vector<uint8_t> image(20 + capacity, 0);
  const size_t size = gEncodeRLE8(image.data() + 20, capacity, pixels.data(), width, height, false, nullptr);
  if (size == 0) return gMakeRawImage(width, height, pixels);  // never for a capacity that always suffices
  image.resize(20 + size);
  gWriteLE16(image.data() + 0, width);
  gWriteLE16(image.data() + 2, height);
  gWriteLE16(image.data() + 4, static_cast<uint16_t>(hotX));
  gWriteLE16(image.data() + 6, static_cast<uint16_t>(hotY));
  gWriteLE16(image.data() + 10, 8);
  gWriteLE16(image.data() + 14, kImageRLE);
  gWriteLE32(image.data() + 16, static_cast<uint32_t>(size));
  return image;
}

std::vector<uint8_t> gMakeSoundBlob(uint32_t rate, uint32_t channels, uint32_t bits, const std::vector<uint8_t>& samplesLE) {
  std::vector<uint8_t> blob(84 + samplesLE.size(), 0);
  blob[21] = static_cast<uint8_t>(channels);
  blob[23] = rate == 11025 ? 0x11 : rate == 22050 ? 0x22 : 0x44;
  blob[63] = static_cast<uint8_t>(bits);
  std::vector<uint8_t> samples = samplesLE;
  if (bits == 16) {
    for (size_t i = 0; i + 1 < samples.size(); i += 2) std::swap(samples[i], samples[i + 1]);
  }
  std::copy(samples.begin(), samples.end(), blob.begin() + 84);
  return blob;
}

std::vector<uint8_t> gMakeSequenceBlob(const std::vector<uint32_t>& localSprites) {
  tCastMemStream out;
  // Header: frame count, channel count, no loop (offset and frame -1), 10 frames a second.
  out.mWriteU16(static_cast<uint16_t>(localSprites.size()));
  out.mWriteU16(1);
  out.mWriteU16(0xFFFF);
  out.mWriteU16(0xFFFF);
  out.mWriteU16(10);
  out.mWriteU16(0);
  for (uint32_t sprite : localSprites) {
    out.mWriteU8(1);
    out.mWriteU8(0);
    out.mWriteU16(1);
    out.mWriteU16(static_cast<uint16_t>(sprite));
    out.mWriteU16(0);
    out.mWriteU16(0);
  }
  tScriptData().mWrite(out);
  return out.mTakeBytes();
}

bool gBuildCastFromDescription(const std::string& text, const std::string& sourceFolder, tCastWriter& writer,
                               std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  bool haveFile = false;
  tToolkitDescription toolkit(sourceFolder);
  const auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string command;
    std::string name;
    if (!(words >> command)) continue;
    if (!(words >> name)) return fail("a name is missing");
    if (command == "file") {
      if (!writer.mAddFile(name)) return fail("the cast file '" + name + "' was started before another");
      haveFile = true;
      continue;
    }
    if (!haveFile) return fail("no file started");
    // Script records are not assets: their names are their own.
    if (command != "script" && writer.mFindLocal(name) != 0) return fail("'" + name + "' is defined twice");
    std::string why;
    if (toolkit.mHandles(command)) {
      if (!toolkit.mBuild(command, name, words, writer, why)) return fail(why);
      continue;
    }
    const auto make = [&](uint16_t type) {
      std::unique_ptr<tAsset> asset = tCastMgr::mCreateAsset(type, 1);
      asset->fName = tString::mFromUTF8(name);
      return asset;
    };
    std::string kind;
    // A BMP of the description's folder, loaded and converted; false with the reason in `why`.
    const auto loadBmp = [&](const std::string& path, tTexBmp& bmp, std::string& why) {
      std::vector<uint8_t> file;
      if (!gReadToolFile(sourceFolder + "/" + path, file)) {
        why = "cannot read " + path;
        return false;
      }
      if (!bmp.mInit(path, std::move(file)) || !bmp.mLoad()) {
        why = path + ": " + bmp.mGetError();
        return false;
      }
      return true;
    };
    if (command == "palette") {
      words >> kind;
      if (kind == "cube") {
        writer.mAdd(make(kAssetPalette), gPaletteBlob(gGameCubePalette().data()));
      } else if (kind == "bmp") {
        std::string path;
        words >> path;
        tTexBmp bmp;
        if (!loadBmp(path, bmp, why)) return fail(why);
        if (bmp.mColorCount() != 256 || !gIsGameLayout(bmp.mPalette(), 256)) {
          return fail(path + ": not a 256-colour palette in the game layout");
        }
        writer.mAdd(make(kAssetPalette), gPaletteBlob(bmp.mPalette().data()));
      } else {
        return fail("palettes are 'cube' or 'bmp'");
      }
    } else if (command == "sprite") {
      words >> kind;
      if (kind == "rect") {
        int width = 0, height = 0, fill = -1, border = -1;
        words >> width >> height >> fill;
        if (!(words >> border)) border = fill;
        if (width <= 0 || height <= 0 || width > 2048 || height > 2048 || fill < 0 || fill > 255 || border < 0 ||
            border > 255) {
          return fail("rect W H FILL [BORDER] with sizes 1 to 2048 and entries 0 to 255");
        }
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(edge ? border : fill);
          }
        }
        writer.mAdd(make(kAssetBitmap), gMakeRLEImage(static_cast<uint16_t>(width), static_cast<uint16_t>(height), pixels));
      } else if (kind == "bmp") {
        std::string path;
        words >> path;
        int hotX = 0, hotY = 0;
        if (words >> hotX && !(words >> hotY)) return fail("bmp PATH [HX HY]");
        if (hotX < -2048 || hotX > 2048 || hotY < -2048 || hotY > 2048) return fail("hot spots lie within 2048 pixels");
        tTexBmp bmp;
        if (!loadBmp(path, bmp, why)) return fail(why);
        if (bmp.mBitsPerPixel() != 8 || bmp.mWidth() == 0 || bmp.mHeight() == 0 || bmp.mWidth() > 2048 ||
            bmp.mHeight() > 2048) {
          return fail(path + ": only 8- and 24-bit pictures of 1 to 2048 pixels");
        }
        std::vector<uint8_t> pixels;
        for (uint32_t y = 0; y < bmp.mHeight(); ++y) {
          const uint32_t row = bmp.mBottomUp() ? bmp.mHeight() - 1 - y : y;
          const uint8_t* start = bmp.mPixels().data() + static_cast<size_t>(row) * bmp.mRowBytes();
          pixels.insert(pixels.end(), start, start + bmp.mWidth());
        }
        writer.mAdd(make(kAssetBitmap), gMakeRLEImage(static_cast<uint16_t>(bmp.mWidth()), static_cast<uint16_t>(bmp.mHeight()), pixels,
                                           static_cast<int16_t>(hotX), static_cast<int16_t>(hotY)));
      } else {
        return fail("sprites are 'rect' or 'bmp'");
      }
    } else if (command == "sequence") {
      std::vector<uint32_t> sprites;
      std::string sprite;
      while (words >> sprite) {
        const uint32_t local = writer.mFindLocal(sprite);
        if (local == 0 || writer.mGetLocal(local)->fType != 1) return fail("'" + sprite + "' is not a sprite");
        sprites.push_back(local);
      }
      if (sprites.empty() || sprites.size() > 0xFFFF) return fail("a sequence needs frames");
      writer.mAdd(make(kAssetSequence), gMakeSequenceBlob(sprites));
    } else if (command == "sound") {
      words >> kind;
      if (kind == "wav") {
        std::string path;
        words >> path;
        std::vector<uint8_t> file;
        std::vector<uint8_t> samples;
        uint32_t rate = 0, channels = 0, bits = 0;
        if (!gReadToolFile(sourceFolder + "/" + path, file)) return fail("cannot read " + path);
        if (!gReadWav(file, rate, channels, bits, samples)) return fail(path + ": not a PCM WAV file");
        if ((rate != 11025 && rate != 22050 && rate != 44100) || (channels != 1 && channels != 2) ||
            (bits != 8 && bits != 16)) {
          return fail(path + ": 11025, 22050 or 44100 Hz, mono or stereo, 8 or 16 bits");
        }
        writer.mAdd(make(kAssetSound), gMakeSoundBlob(rate, channels, bits, samples));
      } else if (kind == "tone") {
        double hertz = 0, milliseconds = 0;
        words >> hertz >> milliseconds;
        if (hertz <= 0 || hertz > 11000 || milliseconds <= 0 || milliseconds > 10000) return fail("tone HZ MS");
        const size_t count = static_cast<size_t>(22050 * milliseconds / 1000);
        std::vector<uint8_t> samples;
        for (size_t i = 0; i < count; ++i) {
          const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(count);
          const auto value = static_cast<int16_t>(std::lround(8000 * fade * std::sin(2 * M_PI * hertz * i / 22050.0)));
          gAppendLE16(samples, uint16_t(value));
        }
        writer.mAdd(make(kAssetSound), gMakeSoundBlob(22050, 1, 16, samples));
      } else {
        return fail("sounds are 'wav' or 'tone'");
      }
    } else {
      return fail("unknown command '" + command + "'");
    }
  }
  if (!haveFile) return fail("no file started");
  return true;
}
