/*
 * Turns description text into assets of a tCastWriter, one command a line, and writes the finished
 * cast to disk. Each line is cut at '#', split into words and handled either by the toolkit
 * object, for the commands it knows, or by the palette, sprite, sequence and sound branches here.
 * A branch checks its words, encodes a blob and adds asset and blob to the writer's current file,
 * so a file command has to come first and sequences can use only sprites and sounds from earlier
 * lines of that file. The first bad line ends the build with its number, and what earlier lines
 * added stays in the writer.
 */
#include "tools/castc/tCastDescription.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/castformat/tAsset.h"
#include "engine/castformat/tCastRecords.h"
#include "engine/castformat/tGamePalette.h"
#include "engine/castformat/tImageFormat.h"
#include "engine/castformat/tTexBmp.h"
#include "engine/foundation/tFileNamePair.h"
#include "engine/castformat/tSoundHeaders.h"
#include "tools/castc/tToolkitDescription.h"
#include "tools/toolfiles/tToolFiles.h"
#include "engine/core/tByteOrder.h"

namespace {

// The engine opens a cast file by the bytes of its name, beside the index: a plain file name of
// printable ASCII.
bool gIsCastFileName(const std::string& name) {
  // Bytes from 0x80 up fail on either kind of char: they are negative where it is signed and above
  // 0x7E where it is not. The lower bound also refuses the space.
  for (const char c : name)
    if (c < 0x21 || c > 0x7E) return false;
  return gIsPlainFileName(tString(name.c_str()) + ".j8");
}

// Makes a name printable for an error message. The byte 0xE9 becomes \xE9: its high half 14 picks
// 'E' and its low half 9 picks '9'.
std::string gShownName(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : name) {
    // Without the unsigned type a negative char would shift to a negative index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  return shown;
}

}  // namespace

bool gWriteCast(tCastWriter& writer, const std::string& folder, const std::string& indexName, std::string& error) {
  // A folder that cannot be made is not reported here; it shows when the first output fails to be
  // written.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  for (const tCastWriter::tOutput& output : writer.mBuild(indexName)) {
    // Outputs are written one by one up to the first failure, so those written before it stay on
    // disk.
    if (!gWriteFileAtomically(folder + "/" + output.fName, output.fBytes)) {
      error = "cannot write " + folder + "/" + output.fName;
      return false;
    }
  }
  return true;
}

// May be called once per description with the same writer: cast files and assets gather there,
// while the line count and the toolkit object with its scripts last for this call only.
bool gBuildCastFromDescription(const std::string& text, const std::string& sourceFolder, tCastWriter& writer,
                               std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Kept per description and not per writer, so a later description needs its own file command
  // even to go on with the writer's current file.
  bool haveFile = false;
  tToolkitDescription toolkit(sourceFolder);
  // Returns false so that a check can end with "return fail(...)". The line number is captured by
  // reference and is thus the one reached at the time of the call.
  const auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    // The cut is made wherever a '#' stands, even inside a word, so names and paths cannot contain
    // one.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string command;
    std::string name;
    // Blank and comment lines are skipped after they were counted, which keeps the reported
    // numbers equal to those of an editor.
    if (!(words >> command)) continue;
    if (!(words >> name)) return fail("a name is missing");
    if (command == "file") {
      if (!gIsCastFileName(name)) {
        return fail("the cast file name '" + gShownName(name) +
                    "' is no plain file name of printable ASCII (no '/', '\\', ':' or leading '.')");
      }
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
      std::unique_ptr<tAsset> asset = gCreateAsset(type, 1);
      // The same conversion is used by mFindLocal on the wanted name, so a name written alike is
      // found again. The asset's id is set later, by mAdd.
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
        // Tested after the load, because the blob is made from the palette as the load left it.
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
        // A FILL missing from the line keeps its -1 and a missing size its 0, and the range test
        // below refuses both.
        int width = 0, height = 0, fill = -1, border = -1, hotX = 0, hotY = 0;
        words >> width >> height >> fill;
        // Without a fourth number the border takes the fill's entry. The failed read also leaves
        // the stream failed, so the hot spot stays at 0, 0; a hot spot therefore needs a border
        // before it.
        if (!(words >> border)) border = fill;
        if (words >> hotX && !(words >> hotY)) return fail("rect W H FILL [BORDER [HX HY]]");
        if (width <= 0 || height <= 0 || width > 2048 || height > 2048 || fill < 0 || fill > 255 || border < 0 ||
            border > 255) {
          return fail("rect W H FILL [BORDER] with sizes 1 to 2048 and entries 0 to 255");
        }
        // Sizes and hot spots up to 2048 fit the 16-bit types they are cast to below.
        if (hotX < -2048 || hotX > 2048 || hotY < -2048 || hotY > 2048) return fail("hot spots lie within 2048 pixels");
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            // The border is one pixel wide. A 3 by 3 box has just its middle pixel in the fill
            // entry, and a box 1 or 2 pixels wide or high is all border.
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(edge ? border : fill);
          }
        }
        writer.mAdd(make(kAssetBitmap), gMakeRLEImage(static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                                                      pixels, static_cast<int16_t>(hotX), static_cast<int16_t>(hotY)));
      } else if (kind == "bmp") {
        std::string path;
        words >> path;
        int hotX = 0, hotY = 0;
        if (words >> hotX && !(words >> hotY)) return fail("bmp PATH [HX HY]");
        if (hotX < -2048 || hotX > 2048 || hotY < -2048 || hotY > 2048) return fail("hot spots lie within 2048 pixels");
        tTexBmp bmp;
        if (!loadBmp(path, bmp, why)) return fail(why);
        // The depth must be 8 after the load, since the loop below copies one byte per pixel.
        if (bmp.mBitsPerPixel() != 8 || bmp.mWidth() == 0 || bmp.mHeight() == 0 || bmp.mWidth() > 2048 ||
            bmp.mHeight() > 2048) {
          return fail(path + ": only 8- and 24-bit pictures of 1 to 2048 pixels");
        }
        std::vector<uint8_t> pixels;
        for (uint32_t y = 0; y < bmp.mHeight(); ++y) {
          // The sprite's rows run from the top down, while a bottom-up BMP stores the lowest row
          // first. With a height of 4, y 0 reads row 3 and y 3 reads row 0.
          const uint32_t row = bmp.mBottomUp() ? bmp.mHeight() - 1 - y : y;
          const uint8_t* start = bmp.mPixels().data() + static_cast<size_t>(row) * bmp.mRowBytes();
          // Takes only the pixels of the row and leaves its padding: with a width of 5 and rows of
          // 8 bytes, the last 3 bytes are skipped.
          pixels.insert(pixels.end(), start, start + bmp.mWidth());
        }
        writer.mAdd(make(kAssetBitmap),
                    gMakeRLEImage(static_cast<uint16_t>(bmp.mWidth()), static_cast<uint16_t>(bmp.mHeight()), pixels,
                                  static_cast<int16_t>(hotX), static_cast<int16_t>(hotY)));
      } else {
        return fail("sprites are 'rect' or 'bmp'");
      }
    } else if (command == "sequence") {
      // Frames are sprite names (one sprite on cell 0), or records CELL:KIND[:ASSET[:X:Y]] joined by '+'.
      tSequenceSpec spec;
      std::string token;
      // cells= has to stand before the frames that need it, because each record is checked against
      // the value read so far. The initial 1 allows cell 0 only.
      uint32_t cells = 1;
      while (words >> token) {
        // A token with '=' is an option and any other a frame, so options may stand between
        // frames, and a sprite with '=' in its name cannot be used here.
        const size_t equals = token.find('=');
        if (equals != std::string::npos) {
          const std::string key = token.substr(0, equals);
          const std::string value = token.substr(equals + 1);
          if (key == "sound") {
            const uint32_t local = writer.mFindLocal(value);
            // Testing for 0 first keeps mGetLocal from being asked for an unknown id, and the
            // upper limit is that of the 16-bit fSound.
            if (local == 0 || local > 0xFFFF || writer.mGetLocal(local)->fType != kAssetSound)
              return fail("'" + value + "' is not a sound of this file");
            spec.fSound = uint16_t(local);
            continue;
          }
          // Stays or becomes -1 when the value is no whole number, which fails every range below
          // and so ends in the one message. It hides the line counter in this block, but fail
          // still reports the outer one.
          int64_t number = -1;
          try {
            size_t used = 0;
            // Base 0 takes the base from the prefix: 0x10 is 16 and 010 is 8. Of "12ab" only 2 of
            // 4 characters are used, so it is refused.
            number = std::stoll(value, &used, 0);
            if (used != value.size()) number = -1;
          } catch (const std::exception&) {
            number = -1;
          }
          if (key == "rate" && number >= 1 && number <= 1000)
            spec.fRate = uint16_t(number);
          else if (key == "loop" && number >= 0 && number < 0x7FFF)
            spec.fLoopFrame = int32_t(number);
          else if (key == "cells" && number >= 1 && number <= 256)
            cells = uint32_t(number);
          else
            return fail("sequence options are rate=1..1000, loop=FRAME, cells=1..256, sound=NAME");
          continue;
        }
        std::vector<tSequenceElement> frame;
        std::istringstream records(token);
        std::string record;
        // With cells=2, the token "0:1:box+1:2:ok:10:20" is one frame of two records: kind 1 with
        // box on cell 0 at 0, 0, and kind 2 with ok on cell 1 at 10, 20.
        while (std::getline(records, record, '+')) {
          std::vector<std::string> parts;
          std::istringstream fields(record);
          // A ':' at the end adds no field: "0:1:" has two parts and is refused further down, as
          // its kind 1 names no asset. An empty record has no parts and fails the count.
          for (std::string field; std::getline(fields, field, ':');) parts.push_back(field);
          tSequenceElement element;
          if (parts.size() == 1) {
            element.fLocalId = uint16_t(writer.mFindLocal(parts[0]));
            if (element.fLocalId == 0 || writer.mGetLocal(element.fLocalId)->fType != kAssetBitmap)
              return fail("'" + parts[0] + "' is not a sprite");
            frame.push_back(element);
            continue;
          }
          if (parts.size() != 2 && parts.size() != 3 && parts.size() != 5)
            return fail("records are CELL:KIND[:ASSET[:X:Y]]");
          int32_t numbers[4] = {0, 0, 0, 0};  // cell, kind, x, y
          // Only a record of five parts has a place; a null text leaves its number at 0.
          const std::string* texts[4] = {&parts[0], &parts[1], parts.size() == 5 ? &parts[3] : nullptr,
                                         parts.size() == 5 ? &parts[4] : nullptr};
          for (int i = 0; i < 4; ++i) {
            if (texts[i] == nullptr) continue;
            try {
              size_t used = 0;
              numbers[i] = std::stoi(*texts[i], &used, 0);
              if (used != texts[i]->size()) return fail("'" + record + "' is no record");
            } catch (const std::exception&) {
              return fail("'" + record + "' is no record");
            }
          }
          if (numbers[0] < 0 || uint32_t(numbers[0]) >= cells || numbers[1] < 0 || numbers[1] > 0xFFFF ||
              numbers[2] < -32768 || numbers[2] > 32767 || numbers[3] < -32768 || numbers[3] > 32767)
            return fail("'" + record + "': the cell is below cells=, the kind a u16, the place 16-bit");
          // The checks above make these casts exact. As cells is at most 256, a cell is at most
          // 255 and fits the byte.
          element.fChannel = uint8_t(numbers[0]);
          element.fKind = uint16_t(numbers[1]);
          element.fX = int16_t(numbers[2]);
          element.fY = int16_t(numbers[3]);
          if (parts.size() >= 3) {
            const uint32_t local = writer.mFindLocal(parts[2]);
            if (local == 0 || local > 0xFFFF) return fail("unknown asset '" + parts[2] + "'");
            // Kinds 1 and 2 must name a sprite, while other kinds take an asset of whatever type.
            // For kind 2 with local id 5, ids 4 and 3 must be sprites too; an id below 3 has no
            // two assets before it.
            const bool sprite = writer.mGetLocal(local)->fType == kAssetBitmap;
            if ((element.fKind == 1 || element.fKind == 2) && !sprite)
              return fail("'" + parts[2] + "' is not a sprite");
            // A button's pressed and hover sprites are the two assets before its normal one.
            if (element.fKind == 2 && (local < 3 || writer.mGetLocal(local - 1)->fType != kAssetBitmap ||
                                       writer.mGetLocal(local - 2)->fType != kAssetBitmap))
              return fail("'" + parts[2] + "' needs its pressed and hover sprites right before it");
            element.fLocalId = uint16_t(local);
          } else if (element.fKind != 0) {
            // Kind 0 alone may leave out the asset.
            return fail("'" + record + "' names no asset");
          }
          frame.push_back(element);
        }
        if (frame.empty() || frame.size() > 0xFF) return fail("a frame holds 1 to 255 records");
        spec.fFrames.push_back(std::move(frame));
      }
      if (spec.fFrames.empty() || spec.fFrames.size() > 0x7FFF) return fail("a sequence needs frames");
      // Can be tested only now, since loop= may stand before the frames. Frames count from 0, so
      // three frames allow 0 to 2.
      if (spec.fLoopFrame >= int32_t(spec.fFrames.size())) return fail("the loop frame is past the frames");
      spec.fChannels = uint16_t(cells);
      // Bytes ahead of the loop frame: one per earlier frame plus its records. loop=2 after frames
      // of 1 and 3 records gives 2 + 4 * kSequenceElementSize.
      size_t loopOffset = 0;
      for (int32_t f = 0; f < spec.fLoopFrame; ++f)
        loopOffset += 1 + spec.fFrames[size_t(f)].size() * kSequenceElementSize;
      if (loopOffset > 0x7FFF) return fail("the loop frame lies too far into the sequence");
      writer.mAdd(make(kAssetSequence), gMakeSequenceSceneBlob(spec));
    } else if (command == "sound") {
      words >> kind;
      if (kind == "wav") {
        std::string path;
        words >> path;
        std::vector<uint8_t> file;
        if (!gReadToolFile(sourceFolder + "/" + path, file)) return fail("cannot read " + path);
        tSoundInfo wav;
        const char* refused = nullptr;
        // The end of the sample data is added up in 64 bits so that a huge size in the header
        // cannot wrap round and pass. The copy below relies on this check to stay inside the file.
        if (!gParseWavHeader(file.data(), file.size(), wav, refused) ||
            uint64_t(wav.fDataStart) + wav.fDataSize > file.size()) {
          return fail(path + ": not a PCM WAV file");
        }
        if (wav.fRate != 11025 && wav.fRate != 22050 && wav.fRate != 44100)
          return fail(path + ": 11025, 22050 or 44100 Hz, mono or stereo, 8 or 16 bits");
        // Formats 2 and 4 have two channels, and formats from 3 up have 16 bits: format 2 is 8-bit
        // stereo, format 3 is 16-bit mono.
        const uint32_t channels = wav.fFormat == 2 || wav.fFormat == 4 ? 2 : 1;
        const uint32_t bits = wav.fFormat >= 3 ? 16 : 8;
        const auto data = file.begin() + wav.fDataStart;
        const std::vector<uint8_t> samples(data, data + wav.fDataSize);
        writer.mAdd(make(kAssetSound), gMakeSoundBlob(uint32_t(wav.fRate), channels, bits, samples));
      } else if (kind == "tone") {
        double hertz = 0, milliseconds = 0;
        words >> hertz >> milliseconds;
        // Missing numbers stay 0 and are refused. The limit of 11000 Hz lies under half the sample
        // rate of 22050, above which a tone would sound as a lower one.
        if (hertz <= 0 || hertz > 11000 || milliseconds <= 0 || milliseconds > 10000) return fail("tone HZ MS");
        // 500 ms give 11025 samples. A tone too short for one sample gives 0, and then the loop
        // with its division by count does not run.
        const size_t count = static_cast<size_t>(22050 * milliseconds / 1000);
        std::vector<uint8_t> samples;
        for (size_t i = 0; i < count; ++i) {
          // The volume falls in a straight line from full at the first sample to 1/count at the
          // last, so the tone does not break off at full strength. The peak of 8000 is well within
          // 16 bits.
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
  // Reached without a file only when the text holds no command at all, since a command other than
  // file fails earlier.
  if (!haveFile) return fail("no file started");
  return true;
}
