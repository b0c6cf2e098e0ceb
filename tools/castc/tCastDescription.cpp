#include "tools/castc/tCastDescription.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/cast/tCastMgr.h"
#include "engine/cast/tCastRecords.h"
#include "engine/cast/tGamePalette.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/cast/tTexBmp.h"
#include "engine/sound/tSoundFile.h"
#include "tools/castc/tToolkitDescription.h"
#include "tools/toolfiles/tToolFiles.h"
#include "platform/tByteOrder.h"

bool gWriteCast(tCastWriter& writer, const std::string& folder, const std::string& indexName, std::string& error) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  for (const tCastWriter::tOutput& output : writer.mBuild(indexName)) {
    if (!gWriteFileAtomically(folder + "/" + output.fName, output.fBytes)) {
      error = "cannot write " + folder + "/" + output.fName;
      return false;
    }
  }
  return true;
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
        writer.mAdd(make(kAssetBitmap),
                    gMakeRLEImage(static_cast<uint16_t>(width), static_cast<uint16_t>(height), pixels));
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
        writer.mAdd(make(kAssetBitmap),
                    gMakeRLEImage(static_cast<uint16_t>(bmp.mWidth()), static_cast<uint16_t>(bmp.mHeight()), pixels,
                                  static_cast<int16_t>(hotX), static_cast<int16_t>(hotY)));
      } else {
        return fail("sprites are 'rect' or 'bmp'");
      }
    } else if (command == "sequence") {
      // Frames are sprites, or "-" for none, or records joined by '+': SPRITE[@CHANNEL[,X,Y]].
      std::vector<std::vector<tSequenceRecord>> frames;
      uint32_t rate = 10, channels = 1;
      std::string word;
      while (words >> word) {
        if (word.rfind("rate=", 0) == 0 || word.rfind("channels=", 0) == 0) {
          const bool isRate = word[0] == 'r';
          const uint32_t value = uint32_t(std::strtoul(word.c_str() + (isRate ? 5 : 9), nullptr, 10));
          if (value == 0 || value > 255) return fail("'" + word + "' wants a number from 1 to 255");
          (isRate ? rate : channels) = value;
          continue;
        }
        std::vector<tSequenceRecord> frame;
        std::istringstream parts(word == "-" ? std::string() : word);
        std::string part;
        while (std::getline(parts, part, '+')) {
          tSequenceRecord record;
          const size_t at = part.find('@');
          const std::string sprite = part.substr(0, at);
          if (at != std::string::npos) {
            int channel = 0, x = 0, y = 0;
            const int read = std::sscanf(part.c_str() + at + 1, "%d,%d,%d", &channel, &x, &y);
            if ((read != 1 && read != 3) || channel < 0 || channel >= int(channels) || x < -32768 || x > 32767 ||
                y < -32768 || y > 32767)
              return fail("'" + part + "' is SPRITE@CHANNEL or SPRITE@CHANNEL,X,Y within the channels");
            record.fChannel = uint8_t(channel), record.fX = int16_t(x), record.fY = int16_t(y);
          }
          const uint32_t local = writer.mFindLocal(sprite);
          if (local == 0 || writer.mGetLocal(local)->fType != 1) return fail("'" + sprite + "' is not a sprite");
          record.fSprite = uint16_t(local);
          frame.push_back(record);
        }
        if (frame.size() > 255) return fail("a frame holds at most 255 records");
        frames.push_back(std::move(frame));
      }
      if (frames.empty() || frames.size() > 0xFFFF) return fail("a sequence needs frames");
      writer.mAdd(make(kAssetSequence), gMakeSequenceBlob(frames, uint16_t(channels), uint16_t(rate)));
    } else if (command == "sound") {
      words >> kind;
      if (kind == "wav") {
        std::string path;
        words >> path;
        std::vector<uint8_t> file;
        if (!gReadToolFile(sourceFolder + "/" + path, file)) return fail("cannot read " + path);
        tSoundInfo wav;
        const char* refused = nullptr;
        if (!gParseWavHeader(file.data(), file.size(), wav, refused) ||
            uint64_t(wav.fDataStart) + wav.fDataSize > file.size()) {
          return fail(path + ": not a PCM WAV file");
        }
        if (wav.fRate != 11025 && wav.fRate != 22050 && wav.fRate != 44100)
          return fail(path + ": 11025, 22050 or 44100 Hz, mono or stereo, 8 or 16 bits");
        const uint32_t channels = wav.fFormat == 2 || wav.fFormat == 4 ? 2 : 1;
        const uint32_t bits = wav.fFormat >= 3 ? 16 : 8;
        const auto data = file.begin() + wav.fDataStart;
        const std::vector<uint8_t> samples(data, data + wav.fDataSize);
        writer.mAdd(make(kAssetSound), gMakeSoundBlob(uint32_t(wav.fRate), channels, bits, samples));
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
