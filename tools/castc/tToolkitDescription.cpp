/*
 * Builds toolkit assets and script records from single description lines. A table gives each
 * command its asset type, its number of sizes, whether it takes members and which options it
 * allows; mBuild reads the line against that entry and then fills the fields of the asset it
 * creates. Script lines add nothing to the writer: they are kept by name in fScripts, where later
 * lines find them through script=, so a script has to be defined before the assets that use it.
 */
#include "tools/castc/tToolkitDescription.h"

#include <set>
#include <vector>

#include "engine/castformat/tBoundAsset.h"
#include "engine/castformat/tAsset.h"
#include "engine/castformat/tControlAsset.h"
#include "engine/castformat/tGroupAsset.h"
#include "tools/scriptasm/tScriptAssembler.h"
#include "tools/toolfiles/tToolFiles.h"

namespace {

// What a command's line may hold. The table below fills the fields by position, so their order
// must not change alone.
struct tCommand {
  uint16_t fType;  // 0: a script record, no asset
  // Either 0 or 2; mBuild has room for two sizes.
  int fSizes;      // positional W H
  bool fMembers;   // takes MEMBER@X,Y
  std::set<std::string> fOptions;
};

// The options shared by the four button commands; gWith adds those of a single one.
const std::set<std::string> kButtonOptions = {"script", "flags", "class",   "target",  "targetid",
                                              "label",  "font",  "colours", "stringid"};

// The set is taken by value, so the shared one stays as it is.
std::set<std::string> gWith(std::set<std::string> options, std::initializer_list<const char*> more) {
  for (const char* option : more) options.insert(option);
  return options;
}

// Made on the first call and kept. A new option needs an entry here as well as code in mBuild that
// reads it, since mBuild refuses what is not listed.
const std::map<std::string, tCommand>& gCommands() {
  static const std::map<std::string, tCommand> commands = {
      {"script", {0, 0, false, {"vars", "header", "code", "connectors", "asm"}}},
      {"group", {kAssetGroup, 0, true, {"script", "flags", "class"}}},
      {"radiogroup", {kAssetRadioGroup, 0, true, {"script", "flags", "class", "connection"}}},
      {"pushbutton", {kAssetPushButton, 0, false, gWith(kButtonOptions, {"normal", "disabled", "hilite"})}},
      {"pushrect", {kAssetPushRect, 2, false, kButtonOptions}},
      {"textbutton", {kAssetTextButton, 2, false, gWith(kButtonOptions, {"colortable"})}},
      {"valuebutton",
       {kAssetValueButton, 0, false, gWith(kButtonOptions, {"highest", "normal", "disabled", "hilite"})}},
      {"slider", {kAssetSlider, 2, false, {"script", "flags", "class", "connection", "thumb"}}},
      {"scrollbox", {kAssetScrollBox, 2, false, {"script", "flags", "class", "content"}}},
      {"navigator", {kAssetNavigator, 2, false, {"script", "flags", "class", "connection", "picture", "frame"}}},
      {"table", {kAssetTable, 2, false, {"columns", "rows", "rowgap", "columngap", "align", "cells"}}},
      {"statictext", {kAssetStaticText, 2, false, {"class", "label", "font", "colours", "stringid"}}},
      {"textedit",
       {kAssetTextEdit, 2, false, {"script", "class", "connection", "font", "colours", "colortable", "maxlength"}}},
      {"browser", {kAssetBrowser, 2, false, {"class", "flags", "page"}}},
  };
  return commands;
}

// Keeps empty parts: "a,,b" gives three, "a," gives two and an empty text gives one. Callers can
// therefore rely on at least one part and tell a missing value by the count or by its emptiness.
std::vector<std::string> gSplit(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// A whole token as a number of at most `limit`.
bool gNumber(const std::string& text, uint64_t limit, uint32_t& out) {
  // std::stoull accepts a minus sign and wraps the value round to a huge one, so signs are refused
  // beforehand.
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  size_t used = 0;
  uint64_t value = 0;
  try {
    // Base 0 reads 0x10 as 16 and 010 as 8.
    value = std::stoull(text, &used, 0);
  } catch (const std::exception&) {
    return false;
  }
  // Text after the number, as in "12px", is refused. Limits given here must not exceed 32 bits, or
  // the cast below would cut the value; out is not changed on failure.
  if (used != text.size() || value > limit) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

// Ties the writer and the reason text of one line together for the option parsers. It holds both
// by reference and must not outlive them.
class tLine {
 public:
  tLine(tCastWriter& writer, std::string& why) : fWriter(writer), fWhy(why) {}

  // Returns false so that a check can report and leave in one statement. A later call replaces the
  // earlier reason.
  bool mFail(const std::string& why) {
    fWhy = why;
    return false;
  }
  bool mNumber(const std::string& key, const std::string& text, uint64_t limit, uint32_t& out) {
    if (gNumber(text, limit, out)) return true;
    return mFail(key + " takes a number up to " + std::to_string(limit) + ", not '" + text + "'");
  }
  // Needs room for count numbers in out. The count must match exactly, so "1,2" is refused where
  // three are wanted; when a later number is bad, the earlier ones have already been stored.
  bool mNumbers(const std::string& key, const std::string& text, size_t count, uint32_t* out) {
    const std::vector<std::string> parts = gSplit(text, ',');
    if (parts.size() != count) return mFail(key + " takes " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i)
      if (!mNumber(key, parts[i], 0xFFFFFFFFu, out[i])) return false;
    return true;
  }
  // Earlier sprites of the file by name (0: none).
  bool mSprites(const std::string& key, const std::string& text, std::vector<uint32_t>& out) {
    // Results are appended in the order of the list, and a 0 keeps its place: "up,0,down" gives
    // three entries with 0 in the middle.
    for (const std::string& name : gSplit(text, ',')) {
      if (name == "0") {
        out.push_back(0);
        continue;
      }
      const uint32_t local = fWriter.mFindLocal(name);
      if (local == 0 || fWriter.mGetLocal(local)->fType != kAssetBitmap)
        return mFail(key + ": '" + name + "' is not a sprite");
      out.push_back(local);
    }
    return true;
  }
  // Walks all the options of the line and passes over those that are not about text, as the map
  // also holds the asset's other options. What is not given keeps the value the style came with.
  bool mStyle(const std::map<std::string, std::string>& options, tTextStyleRecord& style) {
    for (const auto& [key, value] : options) {
      if (key == "label") {
        style.fLabelTag = tString::mFromUTF8(value);
      } else if (key == "font") {
        if (!mNumber(key, value, 0xFFFFFFFFu, style.fStyleWord)) return false;
      } else if (key == "colours") {
        if (!mNumbers(key, value, 3, style.fColours)) return false;
      } else if (key == "stringid") {
        // Read into 32 bits first because gNumber writes that type; the limit makes the cast to 16
        // bits exact.
        uint32_t id = 0;
        if (!mNumber(key, value, 0xFFFF, id)) return false;
        style.fStringId = static_cast<uint16_t>(id);
      }
    }
    return true;
  }
  bool mScript(const std::string& text, tScriptData& script);

 private:
  tCastWriter& fWriter;
  std::string& fWhy;
};

// Reads two digits a byte: "0A1F" gives the bytes 0x0A and 0x1F. An odd number of digits is
// refused, and an empty text gives empty bytecode.
bool gHexBytes(const std::string& hex, tString& out) {
  if (hex.size() % 2 != 0) return false;
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    uint32_t value = 0;
    if (!gNumber("0x" + hex.substr(i, 2), 0xFF, value)) return false;
    bytes.push_back(static_cast<char>(value));
  }
  // The length is passed along because bytecode may contain zero bytes.
  out.mSetFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  return true;
}

}  // namespace

bool tToolkitDescription::mHandles(const std::string& command) const { return gCommands().count(command) != 0; }

bool tToolkitDescription::mBuild(const std::string& command, const std::string& name, std::istringstream& words,
                                 tCastWriter& writer, std::string& why) {
  // Throws for a command that is not in the table, so callers have to ask mHandles first.
  const tCommand& shape = gCommands().at(command);
  tLine line(writer, why);
  uint32_t sizes[2] = {0, 0};
  // The sizes stand right after the name and before the options. Commands without sizes skip this
  // and leave both at 0.
  for (int i = 0; i < shape.fSizes; ++i) {
    std::string size;
    if (!(words >> size) || !gNumber(size, 0xFFFF, sizes[i])) return line.mFail(command + " NAME W H [OPTION...]");
  }
  std::map<std::string, std::string> options;
  std::vector<tGroupCell> cells;
  std::string token;
  while (words >> token) {
    const size_t equals = token.find('=');
    const size_t at = token.find('@');
    // '=' is looked for first, so a token with both '=' and '@' is an option. The split is at the
    // first '=', and a value may contain more of them, but no blanks.
    if (equals != std::string::npos) {
      const std::string key = token.substr(0, equals);
      if (shape.fOptions.count(key) == 0) return line.mFail("unknown option '" + key + "' for " + command);
      if (!options.emplace(key, token.substr(equals + 1)).second) return line.mFail("option '" + key + "' given twice");
    } else if (shape.fMembers && at != std::string::npos) {
      // "ok@10,20" places the earlier asset ok at 10, 20. Negative places are refused, as gNumber
      // takes no sign.
      const std::vector<std::string> place = gSplit(token.substr(at + 1), ',');
      tGroupCell cell;
      cell.fLocalId = writer.mFindLocal(token.substr(0, at));
      if (cell.fLocalId == 0) return line.mFail("unknown member '" + token.substr(0, at) + "'");
      if (place.size() != 2 || !gNumber(place[0], 0xFFFFFFFFu, cell.fX) || !gNumber(place[1], 0xFFFFFFFFu, cell.fY))
        return line.mFail("members are NAME@X,Y");
      cells.push_back(cell);
    } else {
      return line.mFail(shape.fMembers ? "members are NAME@X,Y" : "options are KEY=VALUE, not '" + token + "'");
    }
  }

  // A script ends here: it is stored under its name and no asset is created.
  if (shape.fType == 0) {
    tScript entry;
    tScriptData& script = entry.fRecord;
    if (const auto found = options.find("asm"); found != options.end()) {
      // The assembled source replaces the whole record, which leaves nothing for the other options
      // to set. The loop below then meets only "asm" and does nothing.
      if (options.size() > 1) return line.mFail("asm= stands alone");
      std::string source;
      if (!gReadToolFile(fSourceFolder + "/" + found->second, source))
        return line.mFail("cannot read " + found->second);
      tAssembledScript assembled;
      std::string error;
      if (!gAssembleScript(source, assembled, error)) return line.mFail(found->second + ": " + error);
      entry.fRecord = std::move(assembled.fRecord);
      entry.fVersion = assembled.fVersion;
    }
    // The map hands out its keys sorted, so the options are applied as code, connectors, header,
    // vars, whatever their order on the line.
    for (const auto& [key, value] : options) {
      if (key == "vars") {
        for (const std::string& declaration : gSplit(value, ',')) {
          // "vars=a:1,b:2" adds variable a of type 1 and then b of type 2, in the order written.
          const std::vector<std::string> parts = gSplit(declaration, ':');
          tScriptData::tVariable variable;
          if (parts.size() != 2 || parts[0].empty() || !gNumber(parts[1], 0xFFFFFFFFu, variable.fType))
            return line.mFail("vars are NAME:TYPE,...");
          variable.fName = tString::mFromUTF8(parts[0]);
          script.fVariables.push_back(std::move(variable));
        }
      } else if (key == "header") {
        if (!line.mNumber(key, value, 0xFFFFFFFFu, script.fHeaderWord)) return false;
      } else if (key == "code") {
        if (!gHexBytes(value, script.fBytecode)) return line.mFail("code is the bytecode in hexadecimal");
      } else if (key == "connectors") {
        for (const std::string& entry : gSplit(value, ',')) {
          const std::vector<std::string> parts = gSplit(entry, ':');
          uint32_t offset = 0;
          // The connector is added only when its name and offset have been read; a refusal by
          // mAddConnector ends in the same message.
          if (parts.size() != 2 || parts[0].empty() || !gNumber(parts[1], 0xFFFFFFFFu, offset) ||
              !script.mAddConnector(tString::mFromUTF8(parts[0]), offset))
            return line.mFail("connectors are NAME:OFFSET,... each name once");
        }
      }
    }
    // The caller's test for names defined twice leaves out scripts, so a repeated one is caught
    // here.
    if (!fScripts.emplace(name, std::move(entry)).second) return line.mFail("script '" + name + "' is defined twice");
    return true;
  }

  std::unique_ptr<tAsset> asset = gCreateAsset(shape.fType, 1);
  asset->fName = tString::mFromUTF8(name);
  if (const auto found = options.find("class"); found != options.end())
    asset->fClassName = tString::mFromUTF8(found->second);
  if (const auto found = options.find("script"); found != options.end()) {
    const auto script = fScripts.find(found->second);
    if (script == fScripts.end()) return line.mFail("unknown script '" + found->second + "'");
    asset->mSetScriptData(script->second.fRecord);
    // A script older than the cast's assets takes its asset down to its own version. The class
    // name has to be set before this point, because the two together are refused.
    if (script->second.fVersion < kAssetVersion) {
      if (!asset->fClassName.mIsEmpty()) return line.mFail("class names need assets of version 0x99");
      asset->fVersion = static_cast<uint16_t>(script->second.fVersion);
    }
  }
  // Read once for all types; it stays 0 for a line without flags=, and for commands that do not
  // allow the option.
  uint32_t flags = 0;
  if (const auto found = options.find("flags"); found != options.end())
    if (!line.mNumber("flags", found->second, 0xFFFFFFFFu, flags)) return false;

  // The first matching type wins. Branches that serve several types, such as groups and buttons,
  // cast again inside for what belongs to just one.
  if (auto* group = dynamic_cast<tVisGroupAsset*>(asset.get())) {
    group->fOptions = flags;
    group->fCells = std::move(cells);
    if (auto* radio = dynamic_cast<tRadioGroupAsset*>(group))
      if (const auto found = options.find("connection"); found != options.end())
        radio->fConnection = tString::mFromUTF8(found->second);
  } else if (auto* table = dynamic_cast<tTableAsset*>(asset.get())) {
    table->fWidth = static_cast<uint16_t>(sizes[0]);
    table->fHeight = static_cast<uint16_t>(sizes[1]);
    // Pairs with keys by index, so both arrays must keep the same order. In this block the name
    // hides the stream of the line, which has been read to its end by now.
    uint16_t* const words[4] = {&table->fColumns, &table->fRows, &table->fRowGap, &table->fColumnGap};
    const char* const keys[4] = {"columns", "rows", "rowgap", "columngap"};
    for (size_t i = 0; i < 4; ++i)
      if (const auto found = options.find(keys[i]); found != options.end()) {
        uint32_t word = 0;
        if (!line.mNumber(keys[i], found->second, 0xFFFF, word)) return false;
        *words[i] = static_cast<uint16_t>(word);
      }
    if (const auto found = options.find("align"); found != options.end())
      if (!line.mNumber("align", found->second, 0xFFFFFFFFu, table->fAlignment)) return false;
    // Cells by asset name, row by row: NAME[:ALIGNMENT], "-" for an empty cell.
    if (const auto found = options.find("cells"); found != options.end())
      for (const std::string& entry : gSplit(found->second, ',')) {
        // "ok:2" is a cell with the name ok and alignment 2; without the second part the cell
        // keeps its initial alignment.
        const std::vector<std::string> parts = gSplit(entry, ':');
        tTableAsset::tCell cell;
        if (parts.empty() || parts.size() > 2 || (parts.size() == 2 && !gNumber(parts[1], 3, cell.fAlignment)))
          return line.mFail("cells are NAME[:ALIGNMENT 0 to 3],...");
        // Cell names are stored as text and not looked up, so a cell may name an asset that is
        // defined later.
        if (parts[0] != "-") cell.fName = tString::mFromUTF8(parts[0]);
        table->fCells.push_back(std::move(cell));
      }
  } else if (auto* navigator = dynamic_cast<tNavigatorAsset*>(asset.get())) {
    navigator->fOptions = flags;
    navigator->fWidth = static_cast<uint16_t>(sizes[0]);
    navigator->fHeight = static_cast<uint16_t>(sizes[1]);
    if (const auto found = options.find("connection"); found != options.end())
      navigator->fConnection = tString::mFromUTF8(found->second);
    // By index, picture= goes to fTrackLocalId and frame= to fThumbLocalId.
    uint32_t* const ids[2] = {&navigator->fTrackLocalId, &navigator->fThumbLocalId};
    const char* const keys[2] = {"picture", "frame"};
    for (size_t i = 0; i < 2; ++i)
      if (const auto found = options.find(keys[i]); found != options.end()) {
        std::vector<uint32_t> sprite;
        // A list of two sprites parses well but is refused for its length. The message given here
        // replaces the one from mSprites.
        if (!line.mSprites(keys[i], found->second, sprite) || sprite.size() != 1)
          return line.mFail(std::string(keys[i]) + " is one sprite");
        *ids[i] = sprite[0];
      }
  } else if (auto* box = dynamic_cast<tScrollBoxAsset*>(asset.get())) {
    box->fOptions = flags;
    box->fWidth = static_cast<uint16_t>(sizes[0]);
    box->fHeight = static_cast<uint16_t>(sizes[1]);
    // Stored as text without a lookup, so the content may be defined after the box.
    if (const auto found = options.find("content"); found != options.end())
      box->fContentName = tString::mFromUTF8(found->second);
  } else if (auto* slider = dynamic_cast<tSliderAsset*>(asset.get())) {
    slider->fOptions = flags;
    slider->fLengthX = static_cast<uint16_t>(sizes[0]);
    slider->fLengthY = static_cast<uint16_t>(sizes[1]);
    if (const auto found = options.find("connection"); found != options.end())
      slider->fConnection = tString::mFromUTF8(found->second);
    if (const auto found = options.find("thumb"); found != options.end()) {
      std::vector<uint32_t> thumb;
      // "0" passes as one entry and sets the id to 0, meaning no sprite.
      if (!line.mSprites("thumb", found->second, thumb) || thumb.size() != 1) return line.mFail("thumb is one sprite");
      slider->fThumbLocalId = thumb[0];
    }
  } else if (auto* entry = dynamic_cast<tTextEditAsset*>(asset.get())) {
    entry->fWidth = static_cast<uint16_t>(sizes[0]);
    entry->fHeight = static_cast<uint16_t>(sizes[1]);
    // The connection= option is kept in fText.
    if (const auto found = options.find("connection"); found != options.end())
      entry->fText = tString::mFromUTF8(found->second);
    if (!line.mStyle(options, entry->fStyle)) return false;
    // As many numbers are wanted as the asset has colours, so the count follows the array's size.
    if (const auto found = options.find("colortable"); found != options.end())
      if (!line.mNumbers("colortable", found->second, entry->fColors.size(), entry->fColors.data())) return false;
    if (const auto found = options.find("maxlength"); found != options.end()) {
      uint32_t most = 0;
      if (!line.mNumber("maxlength", found->second, 0xFFFF, most)) return false;
      entry->fWord = static_cast<uint16_t>(most);
    }
  } else if (auto* text = dynamic_cast<tStaticTextAsset*>(asset.get())) {
    text->fWidth = static_cast<uint16_t>(sizes[0]);
    text->fHeight = static_cast<uint16_t>(sizes[1]);
    if (!line.mStyle(options, text->fStyle)) return false;
  } else if (auto* browser = dynamic_cast<tBrowserAsset*>(asset.get())) {
    browser->fWidth = static_cast<uint16_t>(sizes[0]);
    browser->fHeight = static_cast<uint16_t>(sizes[1]);
    browser->fOptions = flags;
    if (const auto found = options.find("page"); found != options.end())
      browser->fStartPage = tString::mFromUTF8(found->second);
  } else if (auto* button = dynamic_cast<tButtonAsset*>(asset.get())) {
    // The fields up to the target are common to all the buttons; sprite lists and sizes follow by
    // type.
    button->fOptions = flags;
    if (!line.mStyle(options, button->fCaption)) return false;
    // The target's name is taken as it stands and not looked up, so it may belong to an asset
    // defined later.
    if (const auto found = options.find("target"); found != options.end())
      button->fTargetName = tString::mFromUTF8(found->second);
    if (const auto found = options.find("targetid"); found != options.end())
      if (!line.mNumber("targetid", found->second, 0xFFFFFFFFu, button->fTargetId)) return false;
    // Stays null for the buttons that have no sprite lists; the command table already refuses
    // these options for them.
    tSpriteLists* sprites = nullptr;
    if (auto* push = dynamic_cast<tPushBtnAsset*>(button)) sprites = &push->fSprites;
    if (auto* value = dynamic_cast<tValueBtnAsset*>(button)) {
      sprites = &value->fSprites;
      // Used when highest= is not given.
      uint32_t highest = 1;
      if (const auto found = options.find("highest"); found != options.end())
        if (!line.mNumber("highest", found->second, 0x7FFF, highest)) return false;
      value->fHighest = static_cast<uint16_t>(highest);
    }
    if (sprites != nullptr) {
      // The position in this array is the index into fLists, so the order matters.
      const char* const lists[3] = {"normal", "disabled", "hilite"};
      for (size_t i = 0; i < 3; ++i)
        if (const auto found = options.find(lists[i]); found != options.end())
          if (!line.mSprites(lists[i], found->second, sprites->fLists[i])) return false;
    }
    if (auto* area = dynamic_cast<tPushRectAsset*>(button)) {
      area->fWidth = static_cast<uint16_t>(sizes[0]);
      area->fHeight = static_cast<uint16_t>(sizes[1]);
    }
    if (auto* framed = dynamic_cast<tTextButtonAsset*>(button)) {
      framed->fWidth = static_cast<uint16_t>(sizes[0]);
      framed->fHeight = static_cast<uint16_t>(sizes[1]);
      if (const auto found = options.find("colortable"); found != options.end())
        if (!line.mNumbers("colortable", found->second, framed->fColors.size(), framed->fColors.data())) return false;
    }
  }
  // Added only when the whole line has been accepted, so a line that fails leaves no asset in the
  // writer. Toolkit assets carry no blob.
  writer.mAdd(std::move(asset));
  return true;
}
