// The toolkit's asset classes in the cast description: every class the description writes comes
// back from the cast manager field for field and, written again, byte for byte as it stands in
// the cast file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/castformat/tBoundAsset.h"
#include "engine/castformat/tControlAsset.h"
#include "engine/castformat/tGroupAsset.h"
#include "tools/castc/tests/tCastFixture.h"

namespace {

// One line of the description and what must come back from it. An fType of 0 marks a line that
// takes no asset id, such as a script, and the round trip passes over it. A null fCheck leaves the
// row to the comparison of type and bytes.
struct tRow {
  const char* fLine;
  uint16_t fType;  // 0: not an asset
  std::function<void(const tAsset&)> fCheck;
};

template <typename T>
const T& gAs(const tAsset& asset) {
  const T* typed = dynamic_cast<const T*>(&asset);
  EXPECT_NE(typed, nullptr);
  static const T sNone;
  return typed != nullptr ? *typed : sNone;
}

// The bytecode is compared as a tString with one character per byte. Appending the bytes one at a
// time keeps zeros, such as the first byte of 00 0C, as ordinary characters.
tString gBytes(std::initializer_list<uint8_t> bytes) {
  tString text;
  for (uint8_t byte : bytes) text.mAppendChar(char16_t(byte));
  return text;
}

using tIds = std::vector<uint32_t>;

// The order of the rows matters twice: names must be defined before they are used, and asset ids
// follow from the position. Rows with an fType other than 0 count from 1, so gamePalette is 1, up
// is 2, down is 3 and hover is 4. The checks below contain these ids as numbers; an asset row
// inserted before the sprites shifts them all.
const std::vector<tRow>& gRows() {
  static const std::vector<tRow> rows = {
      {"palette gamePalette cube", 5, nullptr},
      {"sprite up rect 6 4 12 13", 1, nullptr},
      {"sprite down rect 6 4 13 12", 1, nullptr},
      {"sprite hover rect 6 4 41 13", 1, nullptr},
      {"sequence flash up down", 22, nullptr},
      {"sound click tone 440 10", 4, nullptr},
      {"script handlers vars=score:1,label:7,count:5 header=0x12345678 code=000C0002001A "
       "connectors=onShow:20,onHide:26",
       0, nullptr},
      // A table whose highest handler is 8 declares no connectors.
      {"script nineEntries code=00080000", 0, nullptr},
      {"group pair flags=0x80 script=handlers up@1,2 down@0,0", 3,
       [](const tAsset& a) {
         const auto& group = gAs<tVisGroupAsset>(a);
         EXPECT_EQ(group.fOptions, 0x80u);
         // A cell starts with the sprite's id and its position: up@1,2 becomes 2, 1, 2 and
         // down@0,0 becomes 3, 0, 0. The fourth value stays 0 here.
         EXPECT_EQ(group.fCells, (std::vector<tGroupCell>{{2, 1, 2, 0}, {3, 0, 0, 0}}));
         ASSERT_EQ(group.fScript.fVariables.size(), 3u);
         EXPECT_EQ(group.fScript.fVariables[1].fName, "label");
         EXPECT_EQ(group.fScript.fVariables[1].fType, 7u);
         EXPECT_EQ(group.fScript.fHeaderWord, 0x12345678u);
         EXPECT_EQ(group.fScript.fBytecode, gBytes({0x00, 0x0C, 0x00, 0x02, 0x00, 0x1A}));
         // The map sorts by name, so onHide comes first although the line gives onShow first.
         EXPECT_EQ(group.fScript.fConnectors, (std::map<tString, uint32_t>{{"onHide", 26}, {"onShow", 20}}));
       }},
      {"radiogroup levels connection=tLevelDialog.mLevel up@0,0 down@10,0", 17,
       [](const tAsset& a) {
         const auto& radio = gAs<tRadioGroupAsset>(a);
         EXPECT_EQ(radio.fConnection, "tLevelDialog.mLevel");
         EXPECT_EQ(radio.fCells.size(), 2u);
       }},
      {"pushbutton ok flags=0x80 target=tOkDialog.mExit label=tOk font=0x0201010C colours=0x40000005,0x80007fff,0 "
       "normal=up,down hilite=hover,down script=handlers",
       8,
       [](const tAsset& a) {
         const auto& button = gAs<tPushBtnAsset>(a);
         EXPECT_EQ(button.fOptions, 0x80u);
         EXPECT_EQ(button.fTargetName, "tOkDialog.mExit");
         EXPECT_EQ(button.fCaption.fLabelTag, "tOk");
         EXPECT_EQ(button.fCaption.fStyleWord, 0x0201010Cu);
         EXPECT_EQ(button.fCaption.fColours[1], 0x80007FFFu);
         // List 0 comes from normal=, list 1 from disabled= and list 2 from hilite=. This line has
         // no disabled=, so list 1 must be empty and hilite= must not move up into its place.
         EXPECT_EQ(button.fSprites.fLists[0], (tIds{2, 3}));
         EXPECT_EQ(button.fSprites.fLists[1], tIds{});
         EXPECT_EQ(button.fSprites.fLists[2], (tIds{4, 3}));
         EXPECT_EQ(button.fScript.fConnectors.size(), 2u);
       }},
      // The record after a script that declares no connectors still reads in step.
      {"pushbutton old script=nineEntries normal=up", 8,
       [](const tAsset& a) {
         EXPECT_EQ(gAs<tPushBtnAsset>(a).fScript.fBytecode, gBytes({0x00, 0x08, 0x00, 0x00}));
         EXPECT_TRUE(gAs<tPushBtnAsset>(a).fScript.fConnectors.empty());
       }},
      {"pushrect area 40 20 target=help.htm targetid=7", 18,
       [](const tAsset& a) {
         const auto& area = gAs<tPushRectAsset>(a);
         EXPECT_EQ(area.fWidth, 40);
         EXPECT_EQ(area.fHeight, 20);
         EXPECT_EQ(area.fTargetName, "help.htm");
         EXPECT_EQ(area.fTargetId, 7u);
       }},
      {"textbutton yes 80 24 label=tYes stringid=3 target=tYesNoDialog.mYes "
       "colortable=0x40000001,0x40000002,0x40000003,0x20000000,0,0,0,0,0,0,0,0x80001234",
       23,
       [](const tAsset& a) {
         const auto& button = gAs<tTextButtonAsset>(a);
         EXPECT_EQ(button.fWidth, 80);
         EXPECT_EQ(button.fCaption.fStringId, 3);
         EXPECT_EQ(button.fColors[2], 0x40000003u);
         // The fourth number of the line, 0x20000000, must read back as the unset value, so an
         // entry in the middle of a table can be left unset explicitly.
         EXPECT_EQ(button.fColors[3], kUnsetStateColor);
         EXPECT_EQ(button.fColors[11], 0x80001234u);
       }},
      // Without a colour table every entry stays unset.
      {"textbutton plain 10 10", 23,
       [](const tAsset& a) { EXPECT_EQ(gAs<tTextButtonAsset>(a).fColors[5], kUnsetStateColor); }},
      {"valuebutton check highest=2 normal=up,down,hover disabled=0,up target=tDialog.fCheck", 10,
       [](const tAsset& a) {
         const auto& button = gAs<tValueBtnAsset>(a);
         EXPECT_EQ(button.fHighest, 2);
         EXPECT_EQ(button.fSprites.fLists[0], (tIds{2, 3, 4}));
         // A 0 in a sprite list is kept as an entry with id 0 and doesn't shorten the list, so up
         // stays in the second place.
         EXPECT_EQ(button.fSprites.fLists[1], (tIds{0, 2}));
         EXPECT_EQ(button.fTargetName, "tDialog.fCheck");
       }},
      {"valuebutton toggle", 10, [](const tAsset& a) { EXPECT_EQ(gAs<tValueBtnAsset>(a).fHighest, 1); }},
      // Scripts assembled from source files beside the description; an older one makes its asset
      // of its own version.
      {"script assembled asm=click.asm", 0, nullptr},
      {"script older asm=older.asm", 0, nullptr},
      {"pushbutton clicker script=assembled normal=up", 8,
       [](const tAsset& a) {
         const auto& button = gAs<tPushBtnAsset>(a);
         // at() throws when the connector is absent, which fails the test, whereas operator[]
         // isn't available on a const map.
         EXPECT_EQ(button.fScript.fConnectors.at("onClick"), 24u);
         EXPECT_EQ(button.fScript.fVariables.size(), 1u);
       }},
      {"group oldGroup script=older up@0,0", 3,
       [](const tAsset& a) {
         // The version comes from the .version 0x97 line of older.asm; the group's own line says
         // nothing about it.
         EXPECT_EQ(a.fVersion, 0x97);
         EXPECT_EQ(a.fName, "oldGroup");  // after the record, as old records keep it
         EXPECT_EQ(gAs<tVisGroupAsset>(a).fScript.fBytecode.mGetLength(), 19);
       }},
      {"statictext title 200 20 label=tGameTitle font=0x0101010C colours=0x40000011,0,0 class=tScoreText", 21,
       [](const tAsset& a) {
         const auto& text = gAs<tStaticTextAsset>(a);
         EXPECT_EQ(text.fWidth, 200);
         EXPECT_EQ(text.fStyle.fLabelTag, "tGameTitle");
         EXPECT_EQ(text.fStyle.fColours[0], 0x40000011u);
         EXPECT_EQ(a.fClassName, "tScoreText");
       }},
      {"textedit digits 80 22 class=IntTextEdit connection=tDialog.fCount font=0x0101010D maxlength=5 "
       "colortable=1,2,3,4,5,6,7,8,9,10,11,12",
       9,
       [](const tAsset& a) {
         const auto& entry = gAs<tTextEditAsset>(a);
         EXPECT_EQ(entry.fWidth, 80);
         EXPECT_EQ(entry.fHeight, 22);
         // For a text edit the connection is stored in fText, and maxlength in fWord.
         EXPECT_EQ(entry.fText, "tDialog.fCount");
         EXPECT_EQ(entry.fStyle.fStyleWord, 0x0101010Du);
         EXPECT_EQ(entry.fWord, 5);
         EXPECT_EQ(entry.fColors[11], 12u);
         EXPECT_EQ(a.fClassName, "IntTextEdit");
       }},
  };
  return rows;
}

// Builds one cast from all rows, loads it, then walks the rows and the raw file in parallel: id
// follows the assets and at follows the bytes. Both advance only on rows that make an asset, so
// the cast file must hold its records in row order.
TEST_F(tCastFixture, EveryToolkitClassOfTheDescriptionRoundTripsByteForByte) {
  // Both sources must be written before mBuild, which reads them from the fixture's folder. The
  // temporary streams close at the end of their statements, so the text is on disc by then.
  std::ofstream(fFolder / "click.asm") << ".var clicks int\n.handler 2 click\n.connector onClick click\n"
                                          "click:\n  end\n";
  std::ofstream(fFolder / "older.asm") << ".version 0x97\n.handler 0 start\nstart:\n  end\n";
  std::string description = "file all\n";
  for (const tRow& row : gRows()) description += std::string(row.fLine) + "\n";
  mBuild(description);
  // A failed assertion inside mBuild ends mBuild but not the test, so this check also stops the
  // test when there is no cast to load.
  ASSERT_TRUE(fCast.mLoadCast("all.j8"));

  // The records stand after the file's directory header (its word and count).
  std::unique_ptr<tCastMemStream> file = gReadFolderFile(fFolder / "all.j8");
  ASSERT_NE(file, nullptr);
  const std::vector<uint8_t>& bytes = file->mBytes();
  ASSERT_GE(bytes.size(), 14u);
  // The little-endian number in bytes 10 to 13, plus 8, is where the first record starts. Bytes 2A
  // 01 00 00 give 298, so the records would begin at 306. The size check above covers these four
  // reads.
  size_t at = size_t(bytes[10]) | size_t(bytes[11]) << 8 | size_t(bytes[12]) << 16 | size_t(bytes[13]) << 24;
  at += 8;
  uint32_t id = 0;
  for (const tRow& row : gRows()) {
    if (row.fType == 0) continue;
    // Counting up before the call makes the first asset id 1; rows without an asset were skipped
    // above and use no id.
    const tAsset* asset = fCast.mGetAsset(++id);
    ASSERT_NE(asset, nullptr) << row.fLine;
    EXPECT_EQ(asset->fType, row.fType) << row.fLine;
    tCastMemStream again;
    // The name must be written after the record, because a record of version 0x97 keeps it there
    // and the comparison covers both parts.
    asset->mWrite(again);
    asset->mWriteTrailingName(again);
    const std::vector<uint8_t>& record = again.mBytes();
    // std::equal takes its length from the first range alone, so without this check a record that
    // is too long would read past the end of the file's bytes.
    ASSERT_LE(at + record.size(), bytes.size()) << row.fLine;
    EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + long(at))) << row.fLine;
    // The step is the size of the rewritten record, so a wrong length also puts the following rows
    // out of step; the first failing row is the one to look at.
    at += record.size();
    if (row.fCheck) {
      // Adds the description line to failures reported inside fCheck, which doesn't know its row.
      SCOPED_TRACE(row.fLine);
      row.fCheck(*asset);
    }
  }
  // Nothing may follow the last record, and the manager must count no assets beyond the rows that
  // make one.
  EXPECT_EQ(at, bytes.size());
  EXPECT_EQ(fCast.mGetAssetCount(), id);
}

TEST(tToolkitDescription, MalformedLinesNameTheirFault) {
  const struct {
    const char* fLine;
    const char* fError;
  } cases[] = {
      {"pushbutton b colour=1", "unknown option 'colour' for pushbutton"},
      {"pushbutton b flags=1 flags=2", "option 'flags' given twice"},
      {"pushbutton b flags=12x", "flags takes a number up to 4294967295, not '12x'"},
      {"pushbutton b flags=-1", "flags takes a number up to 4294967295, not '-1'"},
      {"pushbutton b normal=s,nothing", "normal: 'nothing' is not a sprite"},
      {"pushbutton b script=none", "unknown script 'none'"},
      {"pushbutton b up@1,2", "options are KEY=VALUE, not 'up@1,2'"},
      {"pushrect r 10", "pushrect NAME W H [OPTION...]"},
      {"textbutton t 10 70000", "textbutton NAME W H [OPTION...]"},
      {"textbutton t 10 10 colortable=1,2,3", "colortable takes 12 numbers"},
      {"valuebutton v highest=40000", "highest takes a number up to 32767, not '40000'"},
      {"statictext t 1 1 colours=1,2", "colours takes 3 numbers"},
      {"textedit e 10 10 maxlength=70000", "maxlength takes a number up to 65535, not '70000'"},
      {"textedit e 10 10 label=tOk", "unknown option 'label' for textedit"},
      {"group g s@1", "members are NAME@X,Y"},
      {"group g t@1,1", "unknown member 't'"},
      {"group g stray", "members are NAME@X,Y"},
      {"script x vars=a", "vars are NAME:TYPE,..."},
      {"script x code=ABC", "code is the bytecode in hexadecimal"},
      {"script x code=zz", "code is the bytecode in hexadecimal"},
      {"script x connectors=a:1,a:2", "connectors are NAME:OFFSET,... each name once"},
      {"script s", "script 's' is defined twice"},  // a second script of that name
      {"script x asm=none.asm", "cannot read none.asm"},
      {"script x asm=a.asm code=00", "asm= stands alone"},
  };
  for (const auto& c : cases) {
    tCastWriter writer;
    std::string error;
    // The sprite and the script are both called s, which is allowed because only a second script
    // of that name is an error. The folder doesn't exist, so none.asm cannot be read, while asm=
    // with code= must be refused for its options rather than for the absent file.
    const std::string text = std::string("file f\nsprite s rect 1 1 1\nscript s\n") + c.fLine;
    EXPECT_FALSE(gBuildCastFromDescription(text, "/nonexistent", writer, error)) << c.fLine;
    EXPECT_EQ(error, std::string("line 4: ") + c.fError) << c.fLine;
  }
}

}  // namespace
