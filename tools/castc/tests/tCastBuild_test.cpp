/*
 * Builds small casts, from description text or from assets handed straight to a tCastWriter,
 * writes them out and checks what tCastMgr gives back. The loading tests share the fixture's
 * folder and manager: a cast is written first, then loaded through its index or as a single file,
 * and then assets are taken and released by id. Reference counts carry over from one step to the
 * next within a test, so a take or release added in the middle changes the counts expected further
 * down. The description tests need no manager; they look only at whether a text is accepted and at
 * the exact error it gives.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "engine/castformat/tGamePalette.h"
#include "engine/core/tByteOrder.h"
#include "testsupport/tJpegFixture.h"
#include "engine/castformat/tBoundAsset.h"
#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tControlAsset.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/castformat/tGroupAsset.h"
#include "engine/shell/tMainStage.h"
#include "engine/foundation/tDebug.h"
#include "tools/castc/tCastDescription.h"
#include "tools/castc/tests/tCastFixture.h"
#include "tools/toolfiles/tToolFiles.h"

// The library's header needs the standard I/O declarations first.

namespace {

// Ids count from 1 across both files in the order of the lines. The first file holds gamePalette
// 1, body 2, hilite 3, pair 4, flash 5 and click 6; the second holds body 7 and blink 8. The tests
// use these numbers directly, so a line inserted here shifts every id after it.
constexpr const char* kTestCast = R"(
file first
palette gamePalette cube
sprite body rect 4 3 12 13
sprite hilite rect 4 3 0 41
group pair hilite@1,2 body@0,0
sequence flash body hilite body
sound click tone 440 10
file second
sprite body rect 2 2 10   # the same name again: the later asset wins
sequence blink body
)";

}  // namespace

TEST_F(tCastFixture, BuiltCastLoadsThroughTheIndex) {
  mBuild(kTestCast);
  ASSERT_TRUE(fCast.mLoadCast("main.jdx"));
  ASSERT_EQ(fCast.mGetAssetCount(), 8u);
  ASSERT_EQ(fCast.mGetCastFiles().size(), 2u);
  EXPECT_STREQ(fCast.mGetOpenFileName(), "first.j8");
  EXPECT_EQ(fCast.mFindAssetId("gamePalette"), 1u);
  EXPECT_EQ(fCast.mFindAssetId("pair"), 4u);
  // Both asset 2 and asset 7 are called body, and the lookup by name gives the later one. Asset 2
  // can still be reached by its id.
  EXPECT_EQ(fCast.mFindAssetId("body"), 7u);
  EXPECT_EQ(fCast.mFindAssetId("nothing"), 0u);
  // Valid ids are 1 to 8, so 0 and 9 lie just outside on either side; asking for them gives null
  // or false, not an error.
  EXPECT_EQ(fCast.mGetAsset(0), nullptr);
  EXPECT_EQ(fCast.mGetAsset(9), nullptr);
  EXPECT_FALSE(fCast.mOpenCastFileFor(9));
  // Local ids count from 1 within the file that holds the given asset. Asset 8 is in the second
  // file, which follows six assets, so local id 1 becomes 6 + 1 = 7. Local id 0 means no asset and
  // stays 0.
  EXPECT_EQ(fCast.mLocalToGlobalId(8, 1), 7u);
  EXPECT_EQ(fCast.mLocalToGlobalId(4, 0), 0u);

  tPaletteEntry palette[kPaletteSize];
  ASSERT_TRUE(fCast.mReadPalette(1, palette));
  EXPECT_EQ(palette[10].fRed, 0xFD);
  EXPECT_EQ(palette[44].fBlue, 0xFF);
  // Asset 2 exists but is a sprite, so reading it as a palette raises the error tag.
  EXPECT_EQ(mTagOf([&] { fCast.mReadPalette(2, palette); }), "tJ8Error_J8CAST_ReadPalette");

  const auto* group = dynamic_cast<tVisGroupAsset*>(fCast.mGetAsset(4));
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->fCells.size(), 2u);
  // Cells keep the order of the description, so hilite@1,2 comes first. In the first file local
  // and global ids are the same, which makes hilite 3 in both.
  EXPECT_EQ(fCast.mLocalToGlobalId(4, group->fCells[0].fLocalId), 3u);
  EXPECT_EQ(group->fCells[0].fX, 1u);

  // Sprites: two takes share the data, the second drop frees it, a third drop does nothing.
  const uint8_t* body = fCast.mGetSprite(2);
  // The taken data begins with the image header, whose first byte is the low byte of the width, 4.
  EXPECT_EQ(body[0], 4);
  // The builder run-length encodes its sprites; the transparent inside of the frame stays unpainted.
  const auto* hilite = reinterpret_cast<const tImageHeader*>(fCast.mGetSprite(3));
  EXPECT_EQ(hilite->fEncoding, kImageRLE);
  EXPECT_TRUE(gCheckImage(hilite, kImageHeaderSize + hilite->fDataSize, nullptr));
  // The canvas is filled with 99, a value the sprite does not use, so pixels left unpainted can be
  // told apart. A 4 by 3 frame of entry 41 covers the first row, both ends of the second and the
  // last row: five pixels, a gap of two, then five more.
  std::vector<uint8_t> drawn(12, 99);
  gDrawImage(hilite, 0, 0, 0, 0, 4, 3, drawn.data(), 4, 3, false);
  EXPECT_EQ(drawn, std::vector<uint8_t>({41, 41, 41, 41, 41, 99, 99, 41, 41, 41, 41, 41}));
  // Gives back the only take of hilite, so that the sequence check below starts from a count of 0.
  fCast.mReleaseSprite(3);
  // The second take returns the same pointer, which shows that the data is shared and not loaded
  // again.
  EXPECT_EQ(fCast.mGetSprite(2), body);
  EXPECT_EQ(fCast.mGetCastItem(2)->fRefCount, 2);
  fCast.mReleaseSprite(2);
  // One of two takes is still held, so the data must stay; it goes with the next release. The
  // extra release after that must leave the count at 0 and not below, or the counts checked later
  // would be off by one.
  EXPECT_NE(fCast.mGetSpriteData(2), nullptr);
  fCast.mReleaseSprite(2);
  EXPECT_EQ(fCast.mGetSpriteData(2), nullptr);
  fCast.mReleaseSprite(2);
  EXPECT_EQ(fCast.mGetCastItem(2)->fRefCount, 0);

  // A sequence takes every sprite it names, in the file that holds it.
  ASSERT_NE(fCast.mGetSequence(5), nullptr);
  // The sequence flash names body, hilite, body. Each mention is a take of its own, so body counts
  // 2 and hilite 1.
  EXPECT_EQ(fCast.mGetCastItem(2)->fRefCount, 2);
  EXPECT_EQ(fCast.mGetCastItem(3)->fRefCount, 1);
  ASSERT_NE(fCast.mGetSequence(8), nullptr);
  // Taking blink made the manager switch to the file that holds it. Its body is that file's own
  // asset 7, not asset 2 of the same name.
  EXPECT_STREQ(fCast.mGetOpenFileName(), "second.j8");
  EXPECT_EQ(fCast.mGetCastItem(7)->fRefCount, 1);
  fCast.mReleaseSequence(5);
  fCast.mReleaseSequence(8);
  // Releasing a sequence also gives back the takes it made on its sprites.
  for (uint32_t id : {2u, 3u, 7u}) EXPECT_EQ(fCast.mGetCastItem(id)->fRefCount, 0) << id;

  std::string file;
  uint32_t offset = 0, size = 0, rate = 0, format = 0;
  ASSERT_TRUE(fCast.mGetSoundInfo(6, file, offset, size, rate, format));
  EXPECT_EQ(file, "first.j8");
  EXPECT_EQ(rate, 22050u);
  EXPECT_EQ(format, 3u);
  // Ten milliseconds at 22050 samples a second is 220.5, cut to 220 samples of 2 bytes, which
  // makes 440 bytes. That this equals the tone's 440 in the description is chance.
  EXPECT_EQ(size, 2u * 220);
  // The offset points at the samples themselves, 84 bytes into the asset's blob; a sound blob
  // without samples is 84 bytes long in the round trip test below.
  EXPECT_EQ(offset, fCast.mGetCastItem(6)->fOffset + 84);
  // An existing asset that is not a sound gives plain false, while id 40, which is past the last
  // asset, raises an error below. Callers have to expect both.
  EXPECT_FALSE(fCast.mGetSoundInfo(2, file, offset, size, rate, format));

  // Asset 4 is a group, so it exists but cannot be taken as a sprite.
  EXPECT_EQ(mTagOf([&] { fCast.mGetSprite(4); }), "tJ8Error_J8CAST_ReadSprite");
  EXPECT_EQ(mTagOf([&] { fCast.mGetSequence(40); }), "tJ8Error_J8CAST_ReadSequence");
  EXPECT_EQ(mTagOf([&] { fCast.mGetSoundInfo(40, file, offset, size, rate, format); }), "tJ8Error_J8CAST_ReadSound");
  EXPECT_EQ(mTagOf([&] { fCast.mLoadItem(0); }), "tJ8Error_J8CAST_ReadCast");
}

TEST_F(tCastFixture, OneCastFileLoadsAlone) {
  mBuild(kTestCast);
  ASSERT_TRUE(fCast.mLoadCast("second.j8"));
  // Loaded without the index, the file numbers its assets from 1 again: body is 1 and blink is 2,
  // where the whole cast had 7 and 8.
  EXPECT_EQ(fCast.mGetAssetCount(), 2u);
  EXPECT_NE(fCast.mGetSequence(2), nullptr);
  fCast.mReleaseSequence(2);
  // The extension test is exact: "JDX" is a single cast file, and this index is not one.
  fs::copy_file(fFolder / "main.jdx", fFolder / "MAIN.JDX");
  // Any tag will do here; the point is only that the load fails. The two names differ only in
  // case, so the folder must be on a file system that keeps them apart.
  EXPECT_NE(mTagOf([&] { fCast.mLoadCast("MAIN.JDX"); }), "no error");
}

TEST_F(tCastFixture, DamagedCastsAreRefusedWithTheirTags) {
  mBuild(kTestCast);
  EXPECT_EQ(mTagOf([&] { fCast.mLoadCast("missing.jdx"); }), "tJ8Error_J8CAST_OpeningFile missing.jdx");

  // Writes a copy of the good index with some bytes replaced, starting at the given offset. It
  // reads main.jdx afresh each time, so patches never add up. The length stays the same, so the
  // patch must fit inside the file.
  const auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
    tCastStream* ignored = nullptr;
    (void)ignored;
    auto in = gReadFolderFile(fFolder / "main.jdx");
    std::vector<uint8_t> file(in->mSize());
    in->mReadBytes(file.data(), in->mSize());
    for (size_t i = 0; i < bytes.size(); ++i) file[at + i] = bytes[i];
    EXPECT_TRUE(gWriteFileAtomically((fFolder / "bad.jdx").string(), file));
  };
  patched(0, {'M', 'D', 'M', '?'});
  EXPECT_EQ(mTagOf([&] { fCast.mLoadCast("bad.jdx"); }), "tJ8Error_J8CAST_BadTag");
  // The first four bytes are a valid tag again, so the load gets past the tag check and stops at
  // byte 8, where 16 is not an accepted depth.
  patched(0, {'!', 'M', 'D', 'M', 0, 0, 0, 0, 16});
  EXPECT_EQ(mTagOf([&] { fCast.mLoadCast("bad.jdx"); }), "tJ8Error_J8CAST_WrongBitDepth");
  // The first record's type code becomes one without a class: loading stops.
  patched(14, {2, 0});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(mTagOf([&] { fCast.mLoadCast("bad.jdx"); }), "tJ8Error_J8CAST_ReadCast");
  ::testing::internal::GetCapturedStderr();
  // A load that fails part of the way leaves no assets behind.
  EXPECT_EQ(fCast.mGetAssetCount(), 0u);

  // A cast file cut short: its blobs cannot be read, and a failed take gives its count back.
  ASSERT_TRUE(fCast.mLoadCast("main.jdx"));
  fs::resize_file(fFolder / "first.j8", 20);
  // Released and loaded again after the cut. The index itself is whole, so loading still succeeds,
  // and the damage shows only when a blob of first.j8 is taken.
  fCast.mRelease();
  ASSERT_TRUE(fCast.mLoadCast("main.jdx"));
  EXPECT_EQ(mTagOf([&] { fCast.mGetSprite(2); }), "tJ8Error_J8CAST_ReadSprite");
  EXPECT_EQ(fCast.mGetCastItem(2)->fRefCount, 0);
  EXPECT_EQ(mTagOf([&] { fCast.mGetSequence(5); }), "tJ8Error_J8CAST_ReadSequence");
  // The sequence failed while being taken, and its own count must return to 0 just as the sprite's
  // did. Otherwise the asset would look as if it were in use although no caller holds it.
  EXPECT_EQ(fCast.mGetCastItem(5)->fRefCount, 0);
  // The other cast file is untouched and still serves its sequence.
  EXPECT_NE(fCast.mGetSequence(8), nullptr);
  fCast.mReleaseSequence(8);
  EXPECT_EQ(fCast.mGetCastItem(7)->fRefCount, 0);
}

TEST(tCastDescription, ErrorsNameTheLine) {
  // Each text breaks a rule on its last line, so the expected number is also the number of lines
  // in the text. Some cases sit right at a limit: frames count from 0, so loop=1 is already past
  // the end of a sequence with one frame, and in 0:2:a the sprite a is the first of its file, with
  // nothing before it to serve as the pressed and hover sprites.
  const struct {
    const char* fText;
    const char* fError;
  } cases[] = {
      {"sprite a rect 1 1 1", "line 1: no file started"},
      {"file f\nsprite a rect 0 1 1", "line 2: rect W H FILL [BORDER] with sizes 1 to 2048 and entries 0 to 255"},
      {"file f\nsprite a rect 1 1 1\nsprite a rect 1 1 1", "line 3: 'a' is defined twice"},
      {"file f\ngroup g b@1,1", "line 2: unknown member 'b'"},
      {"file f\npalette p cube\nsequence s p", "line 3: 'p' is not a sprite"},
      {"file f\nsound s wav none.wav", "line 2: cannot read none.wav"},
      {"file f\nsprite a rect 1 1 1\nsequence s 1:1:a",
       "line 3: '1:1:a': the cell is below cells=, the kind a u16, the place 16-bit"},
      {"file f\nsprite a rect 1 1 1\nsequence s 0:2:a",
       "line 3: 'a' needs its pressed and hover sprites right before it"},
      {"file f\nsprite a rect 1 1 1\nsequence s 0:1", "line 3: '0:1' names no asset"},
      {"file f\nsprite a rect 1 1 1\nsequence s loop=1 a", "line 3: the loop frame is past the frames"},
      {"file f\nsprite a rect 1 1 1\nsequence s rate=0 a",
       "line 3: sequence options are rate=1..1000, loop=FRAME, cells=1..256, sound=NAME"},
      {"file f\nsprite a rect 1 1 1\nsequence s sound=a a", "line 3: 'a' is not a sound of this file"},
      {"file f\nwibble w", "line 2: unknown command 'wibble'"},
  };
  for (const auto& c : cases) {
    // A new writer for each case, so that nothing a failed description left behind can affect the
    // next one.
    tCastWriter writer;
    std::string error;
    EXPECT_FALSE(gBuildCastFromDescription(c.fText, "/nonexistent", writer, error)) << c.fText;
    EXPECT_EQ(error, c.fError);
  }
}

// Cast-file names the engine could not open are refused, naming the record.
TEST(tCastDescription, CastFileNamesArePlainAsciiFileNames) {
  // The name is a std::string because one case contains a zero byte and needs its length of 3
  // given. The second field is the form shown in the message: bytes outside printable ASCII appear
  // as \x and two capital hexadecimal digits, while a printable character that is refused, such as
  // the backslash, appears as it is.
  const struct {
    std::string fName;
    const char* fShown;
  } cases[] = {
      {"a\\b", "a\\b"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"caf\xC3\xA9", "caf\\xC3\\xA9"},
      {"sub/main", "sub/main"},
      {".hidden", ".hidden"},
      {"c:main", "c:main"},
  };
  for (const auto& c : cases) {
    tCastWriter writer;
    std::string error;
    EXPECT_FALSE(gBuildCastFromDescription("# cast\nfile " + c.fName + "\n", "/nonexistent", writer, error))
        << c.fShown;
    EXPECT_EQ(error, std::string("line 2: the cast file name '") + c.fShown +
                         "' is no plain file name of printable ASCII (no '/', '\\', ':' or leading '.')");
  }
  tCastWriter writer;
  std::string error;
  // Capitals, digits, an underscore, a hyphen and a dot inside the name are all accepted; only a
  // leading dot is refused.
  EXPECT_TRUE(gBuildCastFromDescription("file Main_2-b.x\nsprite a rect 1 1 1\n", "/nonexistent", writer, error))
      << error;
}

// Every asset class writes what it reads, through a cast file the manager loads.
TEST_F(tCastFixture, EveryAssetClassRoundTrips) {
  tScriptData script;
  script.fVariables = {{"score", 1}, {"label", 7}};
  script.fHeaderWord = 0x12345678;
  // The length is given because the bytecode contains zero bytes, the first one at its very start.
  script.fBytecode.mSetFromBytes("\x00\x09\x00\x01\x05", 5);
  script.fConnectors["onClick"] = 40;
  tTextStyleRecord style;
  style.fLabelTag = "tConfirmExit";
  style.fStyleWord = 0x0201010C;
  style.fColours[0] = 0x40000005;
  style.fColours[1] = 0x80007FFF;
  style.fColours[2] = 0;
  style.fStringId = 3;
  tSpriteLists sprites;
  // The empty list in the middle must survive as an empty list. If it were dropped, the third list
  // would move to index 1, which belongs to another state.
  sprites.fLists = {std::vector<uint32_t>{1, 2}, std::vector<uint32_t>{}, std::vector<uint32_t>{3}};

  tCastWriter writer;
  writer.mAddFile("all");
  std::vector<std::function<void(tAsset&)>> fill;
  std::vector<std::function<void(const tAsset&)>> check;
  // Creates an asset of the type, names it after the type code, lets `set` fill it and moves it
  // into the writer with its blob. `test` is kept in the same order, so check[i] belongs to the
  // asset with id i + 1. The name is given before `set` runs, so `set` can replace it.
  const auto add = [&](uint16_t type, std::function<void(tAsset&)> set, std::function<void(const tAsset&)> test,
                       std::vector<uint8_t> blob = {}) {
    auto asset = gCreateAsset(type, 1);
    ASSERT_NE(asset, nullptr) << type;
    asset->fName = tString::mFromUTF8("asset" + std::to_string(type));
    // Only the generic rectangle carries a class name, so its check can tell a stored name from an
    // empty one.
    asset->fClassName = type == kAssetGenericRect ? "tGauge" : "";
    set(*asset);
    writer.mAdd(std::move(asset), std::move(blob));
    check.push_back(std::move(test));
  };
  // The bitmap must stay first. It becomes asset 1, which the last lines of the test take as a
  // sprite.
  add(
      kAssetBitmap, [](tAsset& a) { static_cast<tBmpAsset&>(a).fByteB = 7; },
      [](const tAsset& a) { EXPECT_EQ(dynamic_cast<const tBmpAsset&>(a).fByteB, 7); }, gMakeRawImage(1, 1, {5}));
  add(
      kAssetGroup,
      [&](tAsset& a) {
        auto& g = static_cast<tVisGroupAsset&>(a);
        g.fOptions = 9;
        g.fCells = {{1, 2, 3, 4}};
        g.fScript = script;
      },
      [&](const tAsset& a) {
        auto& g = dynamic_cast<const tVisGroupAsset&>(a);
        EXPECT_EQ(g.fOptions, 9u);
        EXPECT_EQ(g.fCells, (std::vector<tGroupCell>{{1, 2, 3, 4}}));
        EXPECT_EQ(g.fScript, script);
      });
  // With no samples the blob is its header alone, so the size read back must be 84. The palette
  // after it is 256 entries of 4 bytes, 1024 in all.
  add(
      kAssetSound, [](tAsset&) {}, [](const tAsset& a) { EXPECT_EQ(dynamic_cast<const tCastItem&>(a).fSize, 84u); },
      gMakeSoundBlob(11025, 2, 8, {}));
  add(
      kAssetPalette, [](tAsset&) {}, [](const tAsset& a) { EXPECT_EQ(dynamic_cast<const tCastItem&>(a).fSize, 1024u); },
      gPaletteBlob(gGameCubePalette().data()));
  add(
      kAssetPushButton,
      [&](tAsset& a) {
        auto& b = static_cast<tPushBtnAsset&>(a);
        b.fOptions = 0x80;
        b.fCaption = style;
        b.fTargetName = "help.htm";
        b.fTargetId = 2;
        b.fSprites = sprites;
        b.fScript = script;
      },
      [&](const tAsset& a) {
        auto& b = dynamic_cast<const tPushBtnAsset&>(a);
        EXPECT_EQ(b.fOptions, 0x80u);
        EXPECT_EQ(b.fCaption, style);
        EXPECT_EQ(b.fTargetName, "help.htm");
        EXPECT_EQ(b.fTargetId, 2u);
        EXPECT_EQ(b.fSprites, sprites);
        EXPECT_EQ(b.fScript, script);
      });
  add(
      kAssetTextEdit,
      [&](tAsset& a) {
        auto& e = static_cast<tTextEditAsset&>(a);
        e.fWidth = 100;
        e.fText = "name";
        e.fStyle = style;
        // Only one state colour is set. Its neighbour at index 4 must come back as the unset
        // value, so a shift by one entry would be noticed.
        e.fColors[3] = 0x40000001;
        e.fWord = 12;
      },
      [&](const tAsset& a) {
        auto& e = dynamic_cast<const tTextEditAsset&>(a);
        EXPECT_EQ(e.fWidth, 100);
        EXPECT_EQ(e.fText, "name");
        EXPECT_EQ(e.fStyle, style);
        EXPECT_EQ(e.fColors[3], 0x40000001u);
        EXPECT_EQ(e.fColors[4], kUnsetStateColor);
        EXPECT_EQ(e.fWord, 12);
      });
  add(
      kAssetValueButton, [&](tAsset& a) { static_cast<tValueBtnAsset&>(a).fSprites = sprites; },
      [&](const tAsset& a) {
        auto& v = dynamic_cast<const tValueBtnAsset&>(a);
        // The highest value is never set above, so this checks that the default of 1 is written
        // and read.
        EXPECT_EQ(v.fHighest, 1);
        EXPECT_EQ(v.fSprites, sprites);
      });
  add(
      kAssetSlider,
      [](tAsset& a) {
        auto& s = static_cast<tSliderAsset&>(a);
        // Equal lengths are the edge case of the direction test: a slider counts as horizontal
        // only when the lengths differ, so this one must report false.
        s.fLengthX = s.fLengthY = 10;
        s.fThumbLocalId = 1;
        s.fConnection = "volume";
      },
      [](const tAsset& a) {
        auto& s = dynamic_cast<const tSliderAsset&>(a);
        EXPECT_FALSE(s.mIsHorizontal());
        EXPECT_EQ(s.fThumbLocalId, 1u);
        EXPECT_EQ(s.fConnection, "volume");
      });
  add(
      kAssetBrowser,
      [](tAsset& a) {
        auto& b = static_cast<tBrowserAsset&>(a);
        b.fWidth = 300;
        b.fStartPage = "index.htm";
        b.fOptions = 3;
      },
      [](const tAsset& a) {
        auto& b = dynamic_cast<const tBrowserAsset&>(a);
        EXPECT_EQ(b.fWidth, 300);
        EXPECT_EQ(b.fStartPage, "index.htm");
        EXPECT_EQ(b.fOptions, 3u);
      });
  add(
      kAssetRect, [](tAsset& a) { static_cast<tBoundAsset&>(a).fHeight = 33; },
      [](const tAsset& a) { EXPECT_EQ(dynamic_cast<const tBoundAsset&>(a).fHeight, 33); });
  add(
      kAssetScrollBox,
      [](tAsset& a) {
        auto& s = static_cast<tScrollBoxAsset&>(a);
        s.fWord = 5;
        s.fContentLocalId = 6;
        s.fContentName = "list";
      },
      [](const tAsset& a) {
        auto& s = dynamic_cast<const tScrollBoxAsset&>(a);
        EXPECT_EQ(s.fWord, 5u);
        EXPECT_EQ(s.fContentLocalId, 6u);
        EXPECT_EQ(s.fContentName, "list");
      });
  add(
      kAssetNavigator,
      [](tAsset& a) {
        auto& n = static_cast<tNavigatorAsset&>(a);
        n.fConnection = "page";
        n.fTrackLocalId = 1;
        n.fThumbLocalId = 2;
      },
      [](const tAsset& a) {
        auto& n = dynamic_cast<const tNavigatorAsset&>(a);
        EXPECT_EQ(n.fConnection, "page");
        EXPECT_EQ(n.fTrackLocalId, 1u);
        EXPECT_EQ(n.fThumbLocalId, 2u);
      });
  add(
      kAssetRadioGroup, [](tAsset& a) { static_cast<tRadioGroupAsset&>(a).fConnection = "level"; },
      [](const tAsset& a) { EXPECT_EQ(dynamic_cast<const tRadioGroupAsset&>(a).fConnection, "level"); });
  add(
      kAssetPushRect, [](tAsset& a) { static_cast<tPushRectAsset&>(a).fWidth = 8; },
      [](const tAsset& a) { EXPECT_EQ(dynamic_cast<const tPushRectAsset&>(a).fWidth, 8); });
  add(
      kAssetStaticText, [&](tAsset& a) { static_cast<tStaticTextAsset&>(a).fStyle = style; },
      [&](const tAsset& a) { EXPECT_EQ(dynamic_cast<const tStaticTextAsset&>(a).fStyle, style); });
  // A sequence has no fields to compare here; the check is that it loads and counts as a group
  // kind.
  add(
      kAssetSequence, [](tAsset&) {}, [](const tAsset& a) { EXPECT_TRUE(a.mIsGroupKind()); }, gMakeSequenceBlob({1}));
  add(
      kAssetTextButton, [](tAsset& a) { static_cast<tTextButtonAsset&>(a).fColors[0] = 0x40000002; },
      [](const tAsset& a) {
        auto& t = dynamic_cast<const tTextButtonAsset&>(a);
        EXPECT_EQ(t.fColors[0], 0x40000002u);
        EXPECT_EQ(t.fColors[1], kUnsetStateColor);
      });
  add(
      kAssetTable,
      [](tAsset& a) {
        auto& t = static_cast<tTableAsset&>(a);
        t.fColumns = 2;
        // One cell has an empty name and one a filled name, so text of varying length stands
        // between the numbers and the second cell must still be read from the right place.
        t.fCells = {{1, "", 2}, {0, "asset13", 3}};
      },
      [](const tAsset& a) {
        auto& t = dynamic_cast<const tTableAsset&>(a);
        // The row gap is not set above; 5 is its default.
        EXPECT_EQ(t.fRowGap, 5);
        EXPECT_EQ(t.fColumns, 2);
        EXPECT_EQ(t.fCells, (std::vector<tTableAsset::tCell>{{1, "", 2}, {0, "asset13", 3}}));
      });
  add(
      kAssetGenericRect, [](tAsset& a) { static_cast<tGenericRectAsset&>(a).fParameter = "speed"; },
      [](const tAsset& a) {
        EXPECT_EQ(dynamic_cast<const tGenericRectAsset&>(a).fParameter, "speed");
        EXPECT_EQ(a.fClassName, "tGauge");
      });
  // Besides its parameter, this type carries an image blob, here a single pixel.
  add(
      kAssetGenericBitmap, [](tAsset& a) { static_cast<tGenericBmpAsset&>(a).fParameter = "p"; },
      [](const tAsset& a) { EXPECT_EQ(dynamic_cast<const tGenericBmpAsset&>(a).fParameter, "p"); },
      gMakeRawImage(1, 1, {0}));
  // An old record: the name after the class fields, no class name; a radio group without its
  // connection name, which is neither written nor read for it.
  add(
      kAssetRadioGroup,
      [](tAsset& a) {
        a.fVersion = 0x98;
        // The radio group added earlier has the same type and therefore the same generated name.
        // Without a name of its own this one would hide it, as the later of two equal names wins,
        // and the lookup by name below would fail for the earlier group.
        a.fName = "oldRadio";
        static_cast<tRadioGroupAsset&>(a).fConnection = "lost";
        static_cast<tRadioGroupAsset&>(a).fOptions = 0;
      },
      [](const tAsset& a) {
        EXPECT_EQ(a.fName, "oldRadio");
        EXPECT_EQ(a.fVersion, 0x98);
        EXPECT_TRUE(dynamic_cast<const tRadioGroupAsset&>(a).fConnection.mIsEmpty());
      });
  std::string error;
  ASSERT_TRUE(gWriteCast(writer, fFolder.string(), "main.jdx", error)) << error;
  ASSERT_TRUE(fCast.mLoadCast("main.jdx"));
  ASSERT_EQ(fCast.mGetAssetCount(), check.size());
  for (size_t i = 0; i < check.size(); ++i) {
    const tAsset* asset = fCast.mGetAsset(static_cast<uint32_t>(i + 1));
    ASSERT_NE(asset, nullptr) << i;
    EXPECT_EQ(asset->fId, i + 1);
    // Finding each asset by name must lead back to its own id, so every name in this cast has to
    // be unique.
    EXPECT_EQ(fCast.mFindAssetId(asset->fName), i + 1) << asset->fName.mToUTF8();
    check[i](*asset);
  }
  EXPECT_NE(fCast.mGetSprite(1), nullptr);
  fCast.mReleaseSprite(1);
}

namespace {

// A solid grey JPEG stream of width x height.
std::vector<uint8_t> gGreyJpeg(uint32_t width, uint32_t height) {
  // One colour component with every sample at 0x80, so any sensible decoding gives the same grey
  // throughout.
  return gWriteJpeg(width, height, 1, std::vector<uint8_t>(size_t(width) * height, 0x80));
}

}  // namespace

TEST_F(tCastFixture, JpegSpritesLoadRunLengthEncodedOntoTheStagePalette) {
  tCastWriter writer;
  writer.mAddFile("photos");
  // The blob is put together by hand: a 20-byte header, two mask bytes, then the JPEG stream. The
  // header gives a width of 8 and a height of 2, the same size as the stream.
  std::vector<uint8_t> blob(20, 0);
  blob[0] = 8;
  blob[2] = 2;
  blob[10] = 8;
  blob[14] = 4;
  for (const uint8_t byte : {uint8_t(0x80 | 2), uint8_t(0x00)}) blob.push_back(byte);  // nothing masked
  for (const uint8_t byte : gGreyJpeg(8, 2)) blob.push_back(byte);
  auto photo = gCreateAsset(1, 1);
  photo->fName = "photo";
  writer.mAdd(std::move(photo), blob);
  std::string error;
  ASSERT_TRUE(gWriteCast(writer, fFolder.string(), "main.jdx", error)) << error;
  ASSERT_TRUE(fCast.mLoadCast("main.jdx"));

  // Without a palette on screen the picture cannot be fitted: the take fails and gives its count back.
  EXPECT_EQ(mTagOf([&] { fCast.mGetSprite(1); }), "tJ8Error_J8CAST_ReadSprite");
  EXPECT_EQ(fCast.mGetCastItem(1)->fRefCount, 0);

  // The stage is never passed to the cast manager, yet setting its palette is enough for the next
  // take to work. It is created only now because the take above must run without one.
  tMainStage stage;
  tPaletteEntry palette[kPaletteSize];
  // Entry 200 is exactly the grey of the picture, so fitting the colours is expected to turn each
  // pixel into 200.
  palette[200] = gPaletteEntry(0x80, 0x80, 0x80);
  stage.mSetPalette(palette);
  // This is the same asset that failed above, so a failed take must not stop a later one from
  // loading it.
  const auto* image = reinterpret_cast<const tImageHeader*>(fCast.mGetSprite(1));
  EXPECT_EQ(image->fEncoding, kImageRLE);
  EXPECT_TRUE(gCheckImage(image, kImageHeaderSize + image->fDataSize, nullptr));
  // The canvas starts at 0, so a pixel wrongly treated as masked would stay 0 and not become 200.
  std::vector<uint8_t> drawn(16, 0);
  gDrawImage(image, 0, 0, 0, 0, 8, 2, drawn.data(), 8, 2, false);
  EXPECT_EQ(drawn, std::vector<uint8_t>(16, 200));
  fCast.mReleaseSprite(1);
}

namespace {

// A picture with no pixels would make a sprite that the engine refuses to draw: the build fails.
TEST(tCastDescription, EmptyPicturesAreRefused) {
  // This test does not use the fixture, so it clears its folder before and after by itself. The
  // loop uses EXPECT rather than ASSERT, so a failed check does not skip the clean-up at the end.
  const fs::path folder = fs::temp_directory_path() / "j8_cast_empty_picture";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Only one side is zero in each picture, so width and height must each be checked on their own.
  for (const auto& [name, width, height] : {std::tuple{"wide.bmp", 0, 2}, std::tuple{"flat.bmp", 2, 0}}) {
    // The headers and the palette are complete and there are no pixel bytes, which is the right
    // length for a picture with a zero side. The refusal therefore comes from the size and not
    // from a file cut short.
    std::vector<uint8_t> bmp(54 + 1024, 0);
    const auto put32 = [&](size_t at, uint32_t value) { gWriteLE32(&bmp[at], value); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, uint32_t(bmp.size()));
    put32(10, 54 + 1024);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    bmp[26] = 1;
    bmp[28] = 8;
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    tCastWriter writer;
    std::string error;
    EXPECT_FALSE(gBuildCastFromDescription(std::string("file f\nsprite s bmp ") + name, folder.string(), writer, error))
        << name;
    // The message has to name the picture file; the rest of its wording is left open.
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  fs::remove_all(folder);
}

}  // namespace
