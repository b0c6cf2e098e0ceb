// Text entries: key sequences of the text and number entries, their limits (maximum length, the
// box's width, 65,535 units), the focus, the bound value, the mouse selection, hidden text, a
// non-ASCII character from the window's text input, and the multi-line entry's lines and tabs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/gfx/tSurface.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tTextEdit.h"
#include "engine/ui/tTextEditMult.h"
#include "engine/ui/tests/tToolkitFixture.h"
#include "platform/sdl/tSdlWindow.h"

namespace {

constexpr const char* kEntryCast = R"(
file ui
palette gamePalette cube
textedit entry 200 20 connection=tTestDialog.fWords
textedit plain 200 20
textedit narrow 60 20
textedit digits 100 20 class=IntTextEdit
textedit short 200 20 maxlength=8
)";

constexpr int32_t kHome = 1, kEnd = 4, kBack = 8, kTab = 9, kEnter = 13, kEscape = 27, kLeft = 28, kRight = 29,
                  kUp = 30, kDown = 31, kDelete = 127;

struct tKeyCase {
  const char* start;
  int32_t selStart, selEnd;  // -1: none, the caret at the end
  std::vector<int32_t> keys;
  const char* text;
  int32_t caret, endStart, endEnd;
};

class tTextEditTest : public tToolkitFontTest {
 protected:
  void SetUp() override {
    tToolkitFontTest::SetUp();
    mLoad(kEntryCast);
    fStage.mSetStage(&fStage);
    fStage.mSetBounds(0, 0, 640, 480);
  }
  template <typename T = tTextEdit>
  T* mFocused(const char* name) {
    T* entry = mMake<T>(name, 10, 10);
    if (entry != nullptr) {
      EXPECT_TRUE(entry->mTakeFocus(entry));
    }
    return entry;
  }
  // True when any key of the list was taken.
  bool mType(const std::vector<int32_t>& keys) {
    bool any = false;
    for (int32_t key : keys) any = gOfferKey(fStage, key) || any;
    return any;
  }
  static std::vector<int32_t> mKeys(const char* text) {
    std::vector<int32_t> keys;
    for (const char* p = text; *p != 0; ++p) keys.push_back(uint8_t(*p));
    return keys;
  }
  static std::string mText(tTextEdit& entry) { return entry.mGetText().mToUTF8(); }
  // Each case from its text and selection: the keys, then the text, caret and marks they leave.
  template <size_t N>
  void mRun(tTextEdit& entry, const tKeyCase (&cases)[N]) {
    for (const tKeyCase& c : cases) {
      entry.mSetText(tString(c.start));
      const int32_t length = entry.mGetText().mGetLength();
      if (c.selStart >= 0)
        entry.mSetSelection(c.selStart, c.selEnd, c.selEnd);
      else
        entry.mSetSelection(length, length, length);
      mType(c.keys);
      EXPECT_EQ(mText(entry), c.text) << c.start << " +" << c.keys.size() << " keys";
      EXPECT_EQ(entry.mGetCaret(), c.caret) << c.text;
      EXPECT_EQ(entry.mGetSelectionStart(), c.endStart) << c.text;
      EXPECT_EQ(entry.mGetSelectionEnd(), c.endEnd) << c.text;
    }
  }
};

TEST_F(tTextEditTest, TextKeySequences) {
  const tKeyCase cases[] = {
      {"", -1, -1, {'a', 'b', 'c'}, "abc", 3, 3, 3},
      {"abc", -1, -1, {kLeft, kLeft, 'x'}, "axbc", 2, 2, 2},
      {"abc", -1, -1, {kHome, kDelete}, "bc", 0, 0, 0},
      {"abc", -1, -1, {kBack, kBack}, "a", 1, 1, 1},
      {"abc", -1, -1, {kHome, kBack, kLeft}, "abc", 0, 0, 0},  // nothing before the start
      {"abc", -1, -1, {kDelete, kRight}, "abc", 3, 3, 3},      // nor after the end
      {"abc", -1, -1, {kHome, kRight, kEnd, ' '}, "abc ", 4, 4, 4},
      {"abcdefg", 2, 5, {'x'}, "abxfg", 3, 3, 3},  // typing replaces the selection
      {"abcdefg", 2, 5, {kLeft}, "abcdefg", 2, 2, 2},
      {"abcdefg", 2, 5, {kRight}, "abcdefg", 5, 5, 5},
      {"abcdefg", 2, 5, {kBack}, "abfg", 2, 2, 2},
      {"abcdefg", 2, 5, {kDelete, 'Z'}, "abZfg", 3, 3, 3},
      {"abcdefg", 2, 5, {kHome}, "abcdefg", 0, 0, 0},
      {"abcdefg", 2, 5, {kEnd}, "abcdefg", 7, 7, 7},
      {"abcdefg", 2, 5, {kUp, kDown}, "abcdefg", 5, 2, 5},  // other keys leave it
  };
  tTextEdit* entry = mFocused("plain");
  ASSERT_NE(entry, nullptr);
  mRun(*entry, cases);
}

TEST_F(tTextEditTest, NumberKeySequences) {
  const tKeyCase cases[] = {
      {"", -1, -1, {'0'}, "0", 1, 1, 1},
      {"", -1, -1, {'0', '7'}, "0", 1, 1, 1},                // no digit after a leading zero
      {"12", -1, -1, {kHome, '0'}, "12", 0, 0, 0},           // no zero in front
      {"12", -1, -1, {'-', 'a', ' ', '3'}, "123", 3, 3, 3},  // digits only
      {"0", 0, 1, {'5'}, "5", 1, 1, 1},                      // a selected zero can be typed over
      {"250", -1, -1, {kBack, kHome, kDelete, '9'}, "95", 1, 1, 1},
  };
  tIntegerTextEdit* entry = mFocused<tIntegerTextEdit>("digits");
  ASSERT_NE(entry, nullptr);
  mRun(*entry, cases);
}

TEST_F(tTextEditTest, KeysNeedTheFocusAndEnterEscapeAndRefusedKeysGoOn) {
  tTextEdit* entry = mMake<tTextEdit>("plain", 10, 10);
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(mType({'a'}));
  EXPECT_EQ(mText(*entry), "");
  ASSERT_TRUE(entry->mTakeFocus(entry));
  EXPECT_FALSE(mType({kEnter}));
  EXPECT_FALSE(mType({kEscape}));
  EXPECT_FALSE(mType({kTab}));
  entry->mSetRefusedKeys("q");
  EXPECT_FALSE(mType({'q'}));
  EXPECT_TRUE(mType({'a'}));
  EXPECT_EQ(mText(*entry), "a");
  entry->mSetDisabled(true);
  EXPECT_FALSE(mType({'b'}));
}

TEST_F(tTextEditTest, LengthAndWidthLimitTheText) {
  tTextEdit* shortEntry = mFocused("short");
  ASSERT_NE(shortEntry, nullptr);
  mType(mKeys("abcdefgh"));
  EXPECT_FALSE(mType({'i'}));
  EXPECT_EQ(mText(*shortEntry), "abcdefgh");
  mType({kBack});
  EXPECT_EQ(mText(*shortEntry), "abcdefg");

  tTextEdit* narrow = mFocused("narrow");
  ASSERT_NE(narrow, nullptr);
  mType(mKeys("WWWWWWWWWWWWWWWWWWWW"));
  const uint32_t style = narrow->mGetTextStyle().fStyleWord;
  const tString text = narrow->mGetText();
  EXPECT_GT(text.mGetLength(), 0);
  EXPECT_LE(gMeasureTextWidth(text, style), 54);
  EXPECT_GT(gMeasureTextWidth(text + "W", style), 54);

  // A text set from outside is cut at 65,535 units; the marks stay inside it.
  const std::u16string units(70000, u'x');
  tString huge;
  huge.mSetFromUnits(units.data(), int32_t(units.size()));
  shortEntry->mSetText(huge);
  EXPECT_EQ(shortEntry->mGetText().mGetLength(), tTextEdit::kMaxUnits);
  shortEntry->mSetSelection(100, 200, 200);
  shortEntry->mSetText("ab");
  EXPECT_EQ(shortEntry->mGetSelectionStart(), 2);
  EXPECT_EQ(shortEntry->mGetSelectionEnd(), 2);
  EXPECT_EQ(shortEntry->mGetCaret(), 2);
}

TEST_F(tTextEditTest, TheBoundValueHearsEveryEditAndShowsItsChanges) {
  fDialog.fWords.mSet("start");
  tTextEdit* entry = mFocused("entry");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(mText(*entry), "start");
  EXPECT_FALSE(entry->mIsDisabled());
  mType({kBack, 's'});
  EXPECT_EQ(fDialog.fWords.mGet().mToUTF8(), "stars");
  entry->mSetSelection(1, 5, 5);
  fDialog.fWords.mSet("ok");  // shorter than the marks
  EXPECT_EQ(mText(*entry), "ok");
  EXPECT_EQ(entry->mGetSelectionEnd(), 2);
  mType({'!'});  // replaces what is left of the selection
  EXPECT_EQ(fDialog.fWords.mGet().mToUTF8(), "o!");
}

TEST_F(tTextEditTest, PressFocusesAndDragsSelect) {
  tTextEdit* entry = mMake<tTextEdit>("plain", 10, 10);
  ASSERT_NE(entry, nullptr);
  entry->mSetText("abcdefghij");
  // The x that stands in the middle of the boundary before index i.
  const auto at = [&](int32_t i) {
    const uint32_t style = entry->mGetTextStyle().fStyleWord;
    return entry->mGetBounds().fLeft + 3 + gMeasureTextWidth(entry->mGetText().mSubString(0, i), style);
  };
  for (int32_t i = 0; i <= 10; ++i) EXPECT_EQ(entry->mIndexAt(at(i)), i);
  const int32_t y = entry->mGetBounds().fTop + 5;
  mMouse(kEvtLeftDown, at(5), y);
  EXPECT_TRUE(entry->mHasFocus());
  mMouse(kEvtMouseMove, at(8), y);
  EXPECT_EQ(entry->mGetSelectionStart(), 5);
  EXPECT_EQ(entry->mGetSelectionEnd(), 8);
  mMouse(kEvtMouseMove, at(3), y);
  mMouse(kEvtLeftUp, at(3), y);
  EXPECT_EQ(entry->mGetSelectionStart(), 3);
  EXPECT_EQ(entry->mGetSelectionEnd(), 5);
  EXPECT_EQ(entry->mGetCaret(), 3);

  // A locked entry takes no focus from the mouse and shows no hover.
  tTextEdit* locked = mMake<tTextEdit>("narrow", 10, 100);
  ASSERT_NE(locked, nullptr);
  locked->mSetLocked(true);
  const int32_t lx = locked->mGetBounds().fLeft + 5, ly = locked->mGetBounds().fTop + 5;
  mMouse(kEvtMouseMove, lx, ly);
  EXPECT_FALSE(locked->mIsHilited());
  mMouse(kEvtLeftDown, lx, ly);
  mMouse(kEvtLeftUp, lx, ly);
  EXPECT_FALSE(locked->mHasFocus());
  EXPECT_TRUE(entry->mHasFocus());
}

TEST_F(tTextEditTest, HiddenTextDrawsMaskCharactersAndTheCaretAfterThem) {
  tSurface hiddenSurface(0, 0, 220, 40, 220, false, false), plainSurface(0, 0, 220, 40, 220, false, false);
  hiddenSurface.mFillRect(255, nullptr, false, 0, 0);
  plainSurface.mFillRect(255, nullptr, false, 0, 0);
  tTextEdit* hidden = mFocused("plain");
  ASSERT_NE(hidden, nullptr);
  hidden->mSetHideText(true);
  hidden->mSetText("abcde");
  hidden->mSetSurface(&hiddenSurface);
  hidden->mDraw(nullptr);
  // The same box showing the stars as its text, focused with the caret at the end.
  hidden->mSetHideText(false);
  hidden->mSetText("*****");
  hidden->mSetSurface(&plainSurface);
  hidden->mDraw(nullptr);
  EXPECT_EQ(0, std::memcmp(hiddenSurface.mGetPixels(), plainSurface.mGetPixels(), 220 * 40));
  // The caret: a two-pixel bar just after the fifth star.
  const int32_t x =
      hidden->mGetBounds().fLeft + 2 + gMeasureTextWidth(tString("*****"), hidden->mGetTextStyle().fStyleWord);
  const uint8_t caret = gColorToPaletteIndex(hidden->mGetTextStyle().mColourForState(0));
  EXPECT_EQ(plainSurface.mGetPixels()[size_t(20) * 220 + size_t(x)], caret);
  EXPECT_EQ(plainSurface.mGetPixels()[size_t(20) * 220 + size_t(x + 1)], caret);
}

TEST_F(tTextEditTest, TextInputFromTheWindowArrivesOneUnitAtATime) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  tTextEdit* entry = mFocused("plain");
  ASSERT_NE(entry, nullptr);
  {
    tSdlWindow window;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xA9\xE2\x82\xAC");  // é and the euro sign
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    SDL_Event space{};
    space.type = SDL_TEXTINPUT;
    std::strcpy(space.text.text, " ");  // the space key's own event types it
    ASSERT_EQ(SDL_PushEvent(&space), 1);
    tWindowMessage message;
    while (window.mPeekMessage(message)) gMainWndProc(message);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  mDispatch();
  EXPECT_EQ(entry->mGetText(), tString(u"\u00E9\u20AC"));
  EXPECT_EQ(entry->mGetCaret(), 2);
}

class tTextEditMultTest : public tToolkitFontTest {
 protected:
  void SetUp() override {
    tToolkitFontTest::SetUp();
    fStage.mSetStage(&fStage);
    fStage.mSetBounds(0, 0, 640, 480);
    fEntry = new tTextEditMult(50, 20);
    tTextStyle style;
    style.fStyleWord = 0x0101010C;
    fEntry->mSetTextStyle(style);
    fStage.mAddChild(fEntry);
    fEntry->mMoveBy(10, 10);
    EXPECT_TRUE(fEntry->mTakeFocus(fEntry));
  }
  void mType(const std::vector<int32_t>& keys) {
    for (int32_t key : keys) gOfferKey(fStage, key);
  }
  tTextEditMult* fEntry = nullptr;
};

TEST_F(tTextEditMultTest, LinesBreakJoinAndTheCaretWalksBetweenThem) {
  const int32_t height = fEntry->mGetLineHeight();
  const int32_t top = fEntry->mGetBounds().fTop;
  mType({'a', kEnter, 'b'});
  EXPECT_EQ(fEntry->mGetText(), tString(u"a\nb"));
  EXPECT_EQ(fEntry->mGetLineCount(), 2);
  EXPECT_EQ(fEntry->mGetLineLength(1), 1);
  EXPECT_EQ(fEntry->mGetLineLength(2), 1);
  EXPECT_EQ(fEntry->mGetCurrentLine(), 2);
  EXPECT_EQ(fEntry->mGetCaret(), 1);
  EXPECT_EQ(fEntry->mGetBounds().fBottom, top + std::max(20, 2 * height));

  mType({kRight});  // the end of the last line stays
  EXPECT_EQ(fEntry->mGetCurrentLine(), 2);
  EXPECT_EQ(fEntry->mGetCaret(), 1);
  mType({kUp, kRight});  // past the end of line 1: the start of line 2
  EXPECT_EQ(fEntry->mGetCurrentLine(), 2);
  EXPECT_EQ(fEntry->mGetCaret(), 0);
  mType({kLeft});
  EXPECT_EQ(fEntry->mGetCurrentLine(), 1);
  EXPECT_EQ(fEntry->mGetCaret(), 1);
  mType({kDown, kBack});  // Down keeps column 1; Backspace takes the b
  EXPECT_EQ(fEntry->mGetText(), tString(u"a\n"));
  mType({'b', kHome, kBack});  // at column 0 of line 2: the lines join
  EXPECT_EQ(fEntry->mGetText(), tString(u"ab"));
  EXPECT_EQ(fEntry->mGetLineCount(), 1);
  EXPECT_EQ(fEntry->mGetLineLength(1), 2);
  EXPECT_EQ(fEntry->mGetCaret(), 1);
  EXPECT_EQ(fEntry->mGetBounds().fBottom, top + std::max(20, 2 * height) - height);

  fEntry->mSetText(u"hello\nab");
  mType({kUp, kEnd, kDown});  // from column 5 into a line of 2
  EXPECT_EQ(fEntry->mGetCurrentLine(), 2);
  EXPECT_EQ(fEntry->mGetCaret(), 2);
  mType({kHome, kUp, kEnd, kDelete});  // Delete at a line's end joins too
  EXPECT_EQ(fEntry->mGetText(), tString(u"helloab"));
}

TEST_F(tTextEditMultTest, TabsCountAsFourSpacesAndTheBoxGrowsToTheWidestLine) {
  const uint32_t style = fEntry->mGetTextStyle().fStyleWord;
  mType({'a', kTab, 'b'});
  EXPECT_EQ(fEntry->mGetTabPositions(), (std::vector<int32_t>{1}));
  EXPECT_EQ(fEntry->mGetBounds().mWidth(), 50);  // narrower than the minimum
  mType(std::vector<int32_t>(12, 'W'));
  const int32_t widest = gMeasureTextWidth(tString("a    bWWWWWWWWWWWW"), style);
  EXPECT_EQ(fEntry->mGetBounds().mWidth(), widest + 6);
  mType({kEnter, 'x'});
  EXPECT_EQ(fEntry->mGetBounds().mWidth(), widest + 6);
  mType({kUp, kHome, kRight, kRight, kBack});  // the tab goes with its position
  EXPECT_EQ(fEntry->mGetText(), tString(u"abWWWWWWWWWWWW\nx"));
  EXPECT_TRUE(fEntry->mGetTabPositions().empty());
  EXPECT_EQ(fEntry->mGetBounds().mWidth(), gMeasureTextWidth(tString("abWWWWWWWWWWWW"), style) + 6);
  mType({kHome, kTab});
  EXPECT_EQ(fEntry->mGetTabPositions(), (std::vector<int32_t>{0}));
  mType({kDown, kHome, kTab});
  EXPECT_EQ(fEntry->mGetTabPositions(), (std::vector<int32_t>{0, 16}));
}

TEST_F(tTextEditMultTest, ASetTextKeepsWholeUnits) {
  fEntry->mSetText(u"\u00E9t\u00E9\n\u20AC");
  EXPECT_EQ(fEntry->mGetText(), tString(u"\u00E9t\u00E9\n\u20AC"));
  EXPECT_EQ(fEntry->mGetLineCount(), 2);
  EXPECT_EQ(fEntry->mGetLineLength(1), 3);
  fEntry->mAppendText(u"\u0101");
  EXPECT_EQ(fEntry->mGetText(), tString(u"\u00E9t\u00E9\n\u20AC\u0101"));
  EXPECT_EQ(fEntry->mGetCurrentLine(), 2);
  EXPECT_EQ(fEntry->mGetCaret(), 2);
  fEntry->mSetText(u"x");
  EXPECT_EQ(fEntry->mGetLineCount(), 1);
}

}  // namespace
