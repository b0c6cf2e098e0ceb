/*
 * Loads small tag and text tables from an in-memory disk and checks what the manager answers for
 * them. Each test builds its table as UTF-16 bytes with gUnits, and mLoad stores them under one
 * fixed name, opens that entry and passes it to the manager. The lookups then go by tag, by id or
 * by position within a tag. The flag given to the constructor decides how a failed lookup shows:
 * as a thrown code, which gErrorOf turns into a value, or as an empty text, 0 or false.
 */
#include "engine/foundation/tStrMgrCore.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/tests/tMemoryFiles.h"
#include "engine/core/tByteOrder.h"

namespace {

// The text as UTF-16 units, low byte first, or high byte first when swapped.
tBytes gUnits(const std::u16string& text, bool highFirst = false) {
  tBytes bytes;
  for (char16_t unit : text) highFirst ? gAppendBE16(bytes, unit) : gAppendLE16(bytes, unit);
  return bytes;
}

class tStrMgrCoreTest : public testing::Test {
 protected:
  tStrMgrCoreTest() : fDisk(std::make_shared<tMemoryDisk>()) {}

  // Replaces the "table" entry on the shared disk on each call, while the manager keeps what it
  // loaded before unless the test calls mClear first.
  bool mLoad(tStrMgrCore& manager, const tBytes& bytes, bool swap = false) {
    (*fDisk)["table"] = bytes;
    tMemoryBasicFile file(fDisk);
    EXPECT_TRUE(file.mOpen("table"));
    return manager.mLoadTable(file, swap);
  }

  static std::u16string mText(const tString& text) {
    // A null unit pointer is replaced by an empty literal, because std::u16string must not be
    // built from null. The length is passed explicitly, so a zero unit inside the text would not
    // cut it short.
    return std::u16string(text.mUnits() != nullptr ? text.mUnits() : u"", text.mGetLength());
  }

  std::shared_ptr<tMemoryDisk> fDisk;
};

template <class tCall>
int32_t gErrorOf(tCall call) {
  try {
    call();
  } catch (const tStrMgrCore::tLookupError& error) {
    return error.mCode();
  }
  // Reached when the call threw nothing, so a lookup that wrongly succeeds shows up as -1. An
  // exception of another type is not caught here and fails the test.
  return -1;
}

TEST_F(tStrMgrCoreTest, ContinuationLinesAddTexts) {
  tStrMgrCore manager(true);
  // A line with an empty tag adds its text to the tag above it, and each text takes the next id
  // from 1: A, B and C get 1, 2 and 3, so T2 starts at 4.
  ASSERT_TRUE(mLoad(manager, gUnits(u"\uFEFF|T1|A\r\n||B\r\n||C\r\n|T2|D")));
  EXPECT_EQ(manager.mGetId("T1"), 1);
  EXPECT_EQ(manager.mGetCount("T1"), 3);
  EXPECT_EQ(mText(manager.mGetNthText("T1", 0)), u"A");
  EXPECT_EQ(mText(manager.mGetNthText("T1", 1)), u"B");
  EXPECT_EQ(mText(manager.mGetNthText("T1", 2)), u"C");
  EXPECT_EQ(gErrorOf([&] { manager.mGetNthText("T1", 3); }), tStrMgrCore::kNoSuchText);
  EXPECT_EQ(gErrorOf([&] { manager.mGetNthText("T1", -1); }), tStrMgrCore::kNoSuchText);
  EXPECT_EQ(mText(manager.mGetText("T2")), u"D");  // the last line needs no line end
  EXPECT_EQ(manager.mGetId(tString("T2")), 4);
  EXPECT_EQ(manager.mGetCountById(2), 0);  // a continuation text's id is no tag's
  EXPECT_TRUE(manager.mHasText("T1", tString("B")));
  EXPECT_FALSE(manager.mHasText("T1", tString("D")));
  EXPECT_TRUE(manager.mHasNth("T1", 2));
  // With the throw flag set, a position past the end raises an error here rather than answering
  // false.
  EXPECT_EQ(gErrorOf([&] { manager.mHasNth("T1", 3); }), tStrMgrCore::kNoSuchText);
  const std::u16string random = mText(manager.mGetRandomText("T1"));
  EXPECT_TRUE(random == u"A" || random == u"B" || random == u"C");
  EXPECT_EQ(mText(manager.mGetRandomText("T2")), u"D");
}

TEST_F(tStrMgrCoreTest, LineShapes) {
  tStrMgrCore manager(true);
  // Whatever stands before the first bar is skipped, a line without bars adds nothing, and bars
  // after the second belong to the text. Lines may end in CR LF or in LF alone.
  mLoad(manager, gUnits(u"x|T|text\r\nno bar here\n|U|te|xt\n|" + std::u16string(200, u'g') + u"|long"));
  EXPECT_EQ(mText(manager.mGetText("T")), u"text");
  EXPECT_EQ(mText(manager.mGetText("U")), u"te|xt");
  // The 200-unit tag is stored cut to its first 128 units. The lookup key is not cut in the same
  // way, so asking for the full 200 finds nothing.
  EXPECT_EQ(mText(manager.mGetText(tString(std::string(128, 'g').c_str()))), u"long");
  EXPECT_EQ(gErrorOf([&] { manager.mGetId(tString(std::string(200, 'g').c_str())); }), tStrMgrCore::kNoSuchTag);
}

TEST_F(tStrMgrCoreTest, ByteOrderAndTheEndOfData) {
  tStrMgrCore manager(true);
  mLoad(manager, gUnits(u"|T|\u4e2d\u6587\r\n", true), true);
  EXPECT_EQ(mText(manager.mGetText("T")), u"\u4e2d\u6587");
  manager.mClear();
  tBytes odd = gUnits(u"|T|ab");
  odd.push_back('c');  // an odd last byte is ignored
  mLoad(manager, odd);
  EXPECT_EQ(mText(manager.mGetText("T")), u"ab");
  EXPECT_EQ(manager.mGetId("T"), 1);  // ids start again after a clear
  manager.mClear();
  mLoad(manager, gUnits(u"|T|ab\uFFFF|U|cd"));  // 0xFFFF ends the data
  EXPECT_EQ(mText(manager.mGetText("T")), u"ab");
  EXPECT_EQ(gErrorOf([&] { manager.mGetText("U"); }), tStrMgrCore::kNoSuchTag);
  manager.mClear();
  mLoad(manager, gUnits(u"|T|a\r\n|Unfinished"));  // the tag never closes: dropped
  EXPECT_EQ(gErrorOf([&] { manager.mGetId("Unfinished"); }), tStrMgrCore::kNoSuchTag);
  // A table longer than the reader's buffer.
  manager.mClear();
  std::u16string big;
  for (int i = 0; i < 500; ++i) big += u"|K" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"|v\r\n";
  mLoad(manager, gUnits(big));
  // The tags repeat every ten lines, so K9 names the last of its 50 entries, at i = 499, which has
  // id 500.
  EXPECT_EQ(manager.mGetId("K9"), 500);
}

TEST_F(tStrMgrCoreTest, LoadingTwiceKeepsTheFirstTexts) {
  tStrMgrCore manager(true);
  mLoad(manager, gUnits(u"|T|one\r\n"));
  (*fDisk)["table"] = gUnits(u"|T|two\r\n");
  mLoad(manager, gUnits(u"|T|two\r\n"));
  // Without a clear in between, ids go on counting and the tag moves to the newer text, while the
  // older one stays reachable by its id.
  EXPECT_EQ(manager.mGetId("T"), 2);
  EXPECT_EQ(mText(manager.mGetTextById(1)), u"one");
  EXPECT_EQ(mText(manager.mGetText("T")), u"two");
}

TEST_F(tStrMgrCoreTest, EmptyFileLoadsNothing) {
  tStrMgrCore manager(true);
  EXPECT_TRUE(mLoad(manager, tBytes()));
  EXPECT_EQ(gErrorOf([&] { manager.mGetTextById(1); }), tStrMgrCore::kNoSuchId);
}

TEST_F(tStrMgrCoreTest, FailuresWithoutTheThrowFlag) {
  tStrMgrCore manager(false);
  mLoad(manager, gUnits(u"|T|a\r\n"));
  EXPECT_TRUE(manager.mGetText("missing").mIsEmpty());
  EXPECT_EQ(manager.mGetId("missing"), 0);
  EXPECT_EQ(manager.mGetCount("missing"), 0);
  EXPECT_TRUE(manager.mGetNthText("T", 1).mIsEmpty());
  EXPECT_TRUE(manager.mGetTextById(0).mIsEmpty());
  EXPECT_TRUE(manager.mGetRandomText("missing").mIsEmpty());
  EXPECT_FALSE(manager.mHasText("missing", tString("a")));
  EXPECT_FALSE(manager.mHasNth("T", 1));
  EXPECT_TRUE(manager.mHasNth("T", 0));
  tStrMgrCore throwing(true);
  EXPECT_EQ(gErrorOf([&] { throwing.mGetText("missing"); }), tStrMgrCore::kNoSuchTag);
  EXPECT_EQ(gErrorOf([&] { throwing.mGetTextById(7); }), tStrMgrCore::kNoSuchId);
  EXPECT_EQ(gErrorOf([&] { throwing.mHasTextById(7, tString()); }), tStrMgrCore::kNoSuchId);
  // An unknown id counts as 0 texts even in the throwing manager, unlike mGetTextById and
  // mHasTextById.
  EXPECT_EQ(throwing.mGetCountById(7), 0);
}

}  // namespace
