// The help pages' HTML: what a snippet of a page shows and in which style, the head, between and
// body states, and the layout the parser builds: wrapping, paragraphs, rulers, lists and their
// markers, links and anchors. The pages are laid out in the game's generated fonts.
#include <gtest/gtest.h>

#include "engine/text/tTextStyle.h"
#include "engine/ui/tBrowser.h"
#include "engine/ui/tHtmlParser.h"
#include "engine/ui/tests/tToolkitFixture.h"

namespace {

// Selects bits 16 to 23 of a style word. Unstyled text reads 0x01010A under 0xFFFFFF, so under
// this mask it reads 0x010000. Underline is not covered here, so a row that checks it as well adds
// tHTMLStyle::kUnderline.
constexpr uint32_t kFlags = 0x00FF0000;

class tHtmlParserTest : public tToolkitFontTest {
 protected:
  // The page of a whole text, laid out for a browser of that width.
  const tDrawHTML& mShowPage(const std::string& text, int32_t width = 400) {
    // A new browser replaces the one from the last call, which is destroyed here. Take what a test
    // needs from one page before showing the next, and do not count on an earlier reference.
    fBrowser = std::make_unique<tBrowser>();
    fBrowser->mSetBounds(0, 0, width, 100);
    // The browser handed back must be the one passed in, which shows that the page went there and
    // not to another.
    EXPECT_EQ(
        gShowPageBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), tString(), fBrowser.get(), tDir()),
        fBrowser.get());
    return *fBrowser->mGetPage();
  }
  // The empty head is needed: a body that follows no head shows nothing, as OnlyTheBodyShowsText
  // checks.
  const tDrawHTML& mShow(const std::string& body, int32_t width = 400) {
    return mShowPage("<html><head></head><body>" + body + "</body></html>", width);
  }

  std::unique_ptr<tBrowser> fBrowser;
};

// Rulers and paragraph gaps are lines too, but not tTextLine objects, so mIsText has to be asked
// before the cast. The pointers are borrowed from the page.
std::vector<const tTextLine*> gTextLines(const tDrawHTML& page) {
  std::vector<const tTextLine*> lines;
  for (const auto& line : page.mLines())
    if (line->mIsText()) lines.push_back(static_cast<const tTextLine*>(line.get()));
  return lines;
}

// Pictures are passed over, so a line that holds only a picture reads as empty.
std::string gLineText(const tTextLine& line) {
  std::string text;
  for (const auto& segment : line.mSegments())
    if (segment->mIsText()) text += static_cast<const tTextSegment&>(*segment).mGetText().mToUTF8();
  return text;
}

// The text of the lines that hold any, joined by '|'.
std::string gText(const tDrawHTML& page) {
  std::string all;
  for (const tTextLine* line : gTextLines(page)) {
    const std::string text = gLineText(*line);
    if (text.empty()) continue;
    if (!all.empty()) all += '|';
    all += text;
  }
  return all;
}

// The first text segment holding `probe`.
const tTextSegment* gSegment(const tDrawHTML& page, const std::string& probe) {
  // Looks inside one segment at a time, in page order. A probe that runs across a change of style
  // is not found and gives null.
  for (const tTextLine* line : gTextLines(page))
    for (const auto& segment : line->mSegments())
      if (segment->mIsText() &&
          static_cast<const tTextSegment&>(*segment).mGetText().mToUTF8().find(probe) != std::string::npos)
        return static_cast<const tTextSegment*>(segment.get());
  return nullptr;
}

// Matches against the joined text of a line, so unlike in gSegment the probe may span several
// segments. The first matching line wins.
const tTextLine* gLineWith(const tDrawHTML& page, const std::string& probe) {
  for (const tTextLine* line : gTextLines(page))
    if (gLineText(*line).find(probe) != std::string::npos) return line;
  return nullptr;
}

}  // namespace

TEST_F(tHtmlParserTest, SnippetsShowTheirTextInTheirStyle) {
  struct tCase {
    const char* body;
    const char* text;
    const char* probe;  // the segment whose style word is checked (null: none)
    // The probed segment's style word is cut down by `mask` and must then equal `word`, so a row
    // checks only the bits it is about. The low byte follows the text size: 10 for plain text, 28
    // for size +2.
    uint32_t mask, word;
  };
  // An entity needs its ';': without it the characters stay as written. A tab vanishes, while a
  // run of blanks or a line break becomes one blank. Nested tags are counted: in
  // "<b><b>x</b>y</b>z" the first </b> leaves y bold and the second makes z plain, and surplus
  // closing tags do no harm to the text after them. An unknown tag is dropped but its content
  // shows, and a '>' inside quotes does not end the tag.
  const tCase cases[] = {
      {"&#65;BC", "ABC", nullptr, 0, 0},
      {"&Capital Eth;&szlig;&yuml;", "\u00D0\u00DF\u00FF", nullptr, 0, 0},
      {"&bogus; &amp; &lt;b&gt; &nbsp;", "&bogus; & <b> \u00A0", nullptr, 0, 0},
      // Numeric entities outside 32 to 0xFFFF and surrogates read as '?'.
      {"a&#1;b&#70000;c&#55296;d&#-5;e", "a?b?c?d?e", nullptr, 0, 0},
      {"cut &amp", "cut &amp", nullptr, 0, 0},
      {"x&lt<b>y</b>", "x&lty", nullptr, 0, 0},
      {"&aaaaaaaaaaaaaaaaaaaa;", "&aaaaaaaaaaaaaaaaaaaa;", nullptr, 0, 0},
      {"a\tb  c\r\nd", "ab c d", nullptr, 0, 0},
      {"plain", "plain", "plain", 0xFFFFFF, 0x01010A},
      {"<font size=\"+2\">big</font>", "big", "big", 0xFF, 28},
      {"<font size=+1 color=\"#FF0000\">up</font>", "up", "up", 0xFF, 12},
      {"<font size=-9>low</font>", "low", "low", 0xFF, 8},
      {"<h3>head</h3>", "head", "head", 0xFF, 12},
      {"<h1>one</h1>after", "one|after", "after", 0xFF, 10},
      {"<h7>seven</h7>", "seven", "seven", 0xFF, 10},
      {"<hr>rule", "rule", "rule", 0xFF, 10},
      {"<b><b>x</b>y</b>z", "xyz", "y", kFlags, tHTMLStyle::kBold},
      {"<b><b>x</b>y</b>z", "xyz", "z", kFlags, tHTMLStyle::kPlain},
      {"<b><i>bi</i></b>", "bi", "bi", kFlags, tHTMLStyle::kBold | tHTMLStyle::kItalic},
      {"</b></i></u>closed", "closed", "closed", kFlags | tHTMLStyle::kUnderline, tHTMLStyle::kPlain},
      {"<u><u>uu</u>u</u>", "uuu", "u", tHTMLStyle::kUnderline, tHTMLStyle::kUnderline},
      {"<a href=\"x.htm\">link</a> after", "link after", "link", tHTMLStyle::kUnderline, tHTMLStyle::kUnderline},
      {"<a href=\"x.htm\">link</a> after", "link after", "after", tHTMLStyle::kUnderline, 0},
      {"<annotate href=\"x.htm\">note</annotate>", "note", "note", tHTMLStyle::kUnderline, 0},
      {"<font face=\"nothing\">f</font>g", "fg", "g", 0xFFFFFF, 0x01010A},
      {"<zork a=\"b>c\">kept</zork>", "kept", nullptr, 0, 0},
  };
  for (const tCase& c : cases) {
    const tDrawHTML& page = mShow(c.body);
    EXPECT_EQ(gText(page), c.text) << c.body;
    if (c.probe == nullptr) continue;
    const tTextSegment* segment = gSegment(page, c.probe);
    // The segment is dereferenced next, so a missing one ends the whole test and the later rows do
    // not run.
    ASSERT_NE(segment, nullptr) << c.body;
    EXPECT_EQ(segment->mGetStyle().fStyleWord & c.mask, c.word) << c.body << " (" << c.probe << ")";
  }
}

TEST_F(tHtmlParserTest, ColoursComeFromTheAttributesAndTheLinkReturnsToTheTextColour) {
  const tDrawHTML& page = mShow(
      "<font color=\"#FF0000\">red</font><font color=\"#ff0000\">low</font><a href=\"x\">link</a>"
      "<bgcolor=\"#00FF00\">green</bgcolor>none");
  // Kept by value because it is compared again after the second page has replaced this one.
  const uint32_t red = gSegment(page, "red")->mGetStyle().fColour;
  // Colours are cut to five bits a channel before the palette lookup: 0xFF becomes 0x1F, shifted
  // by 10 for red and by 5 for green.
  EXPECT_EQ(red, tTextStyle::kPaletteIndexBit | gColorToPaletteIndex(0x80000000u | 0x1F << 10));
  EXPECT_NE(gSegment(page, "low")->mGetStyle().fColour, red);  // small letters are no hexadecimal digits
  EXPECT_EQ(gSegment(page, "link")->mGetStyle().fColour, page.fLinkColour);
  EXPECT_EQ(gSegment(page, "green")->mGetStyle().fBackground,
            tTextStyle::kPaletteIndexBit | gColorToPaletteIndex(0x80000000u | 0x1F << 5));
  // Closing the tag returns the background to 0, the value of text that has none set.
  EXPECT_EQ(gSegment(page, "none")->mGetStyle().fBackground, 0u);
  EXPECT_EQ(gSegment(page, "none")->mGetStyle().fColour, page.fTextColour);

  const tDrawHTML& coloured = mShowPage(
      "<html><head></head><body bgcolor=\"#FFFFFF\" text=\"#FF0000\" link=\"#00FF00\">t<a href=\"x\">l</a></body>");
  // The body's text attribute goes through the same conversion as a font colour, so both give the
  // same palette word.
  EXPECT_EQ(gSegment(coloured, "t")->mGetStyle().fColour, red);
  EXPECT_EQ(gSegment(coloured, "l")->mGetStyle().fColour, coloured.fLinkColour);
  EXPECT_NE(coloured.fBackgroundColour, 0u);
}

TEST_F(tHtmlParserTest, OnlyTheBodyShowsText) {
  struct tCase {
    const char* page;
    const char* text;
  };
  // Text counts only once a head has been seen and a body opened. A tag still open at the end of
  // the input is dropped with its attributes, while the text before it stays, trailing blank
  // included.
  const tCase cases[] = {
      {"<html><head>title</head>between<body>shown</body></html>", "shown"},
      {"<html><body>no head, nothing</body></html>", ""},
      {"<html><head></head>and no body", ""},
      {"<html><head><b>bold?</b></head><body>b</body>", "b"},
      {"<html><head></head><body>cut off <a href=\"unterminated", "cut off "},
      {"<html><head></head><body>x<img src=\"a.jpg", "x"},
  };
  for (const tCase& c : cases) EXPECT_EQ(gText(mShowPage(c.page)), c.text) << c.page;
}

TEST_F(tHtmlParserTest, LongParagraphsWrapAtBlanks) {
  const std::string words =
      "Tiles stand stacked in a layout of positions on several layers and the player removes two free "
      "tiles of the same kind at a time until the layout is clear or no pair is left";
  const tDrawHTML& page = mShow(words, 200);
  const std::vector<const tTextLine*> lines = gTextLines(page);
  ASSERT_GT(lines.size(), 3u);
  std::string joined;
  for (const tTextLine* line : lines) {
    const std::string text = gLineText(*line);
    if (text.empty()) continue;
    EXPECT_LE(line->fWidth, line->mAvailableWidth()) << text;
    EXPECT_NE(text.front(), ' ') << text;
    // Puts back one blank for each line change. A wrap that lost a letter or kept its blank would
    // make the result differ from `words`.
    joined += (joined.empty() ? "" : " ") + text;
  }
  EXPECT_EQ(joined, words);  // each wrap took exactly one blank

  // A word wider than the line keeps what fits, and the rest goes on below; nothing is lost.
  const std::string word(120, 'w');
  const tDrawHTML& narrow = mShow("start " + word, 100);
  std::string all;
  for (const tTextLine* line : gTextLines(narrow)) all += gLineText(*line);
  // The lines are joined with nothing between them, so the blank after "start" is missing: the
  // wrap consumed it. Breaks inside the long word take no character.
  EXPECT_EQ(all, "start" + word);
  EXPECT_GT(gTextLines(narrow).size(), 3u);
}

TEST_F(tHtmlParserTest, ParagraphsRulersAndListsBreakOnce) {
  // Writes one letter per line: 'P' for a gap without width, 'R' for a ruler, '_' for a text line
  // with no text and 't' for one with some. A stray empty line therefore shows up in the string.
  const auto breaks = [](const tDrawHTML& page) {
    std::string kinds;
    for (const auto& line : page.mLines())
      kinds += !line->mIsText()                                          ? (line->fWidth == 0 ? 'P' : 'R')
               : gLineText(static_cast<const tTextLine&>(*line)).empty() ? '_'
                                                                         : 't';
    return kinds;
  };
  // Breaks in a row collapse into one. A ruler already counts as a break, so the <p> after it adds
  // no gap, and a <p> at the top of the page adds none either.
  EXPECT_EQ(breaks(mShow("a<p>b")), "tPt");
  EXPECT_EQ(breaks(mShow("a<p><p></p><p>b")), "tPt");
  EXPECT_EQ(breaks(mShow("a<hr><p>b")), "tRt");
  EXPECT_EQ(breaks(mShow("<p>first")), "t");

  const tDrawHTML& page = mShow("<ol><li>a<li>b<ol><li>c<br>c2</ol><li>d</ol><ul><li>e<p>e2</ul>after");
  struct tCase {
    const char* probe;
    int16_t marker;
    uint8_t indent;
  };
  // A positive marker is the item's number, -1 is the marker in the <ul>, and 0 means none, as for
  // c2 after <br> and e2 after <p>. Each list level indents by 50, so c, two levels deep, stands
  // at 100, and the inner list counts from 1 again.
  const tCase cases[] = {{"a", 1, 50}, {"b", 2, 50},  {"c", 1, 100}, {"c2", 0, 100},
                         {"d", 0, 50}, {"e", -1, 50}, {"e2", 0, 50}, {"after", 0, 0}};
  for (const tCase& c : cases) {
    const tTextLine* line = nullptr;
    for (const tTextLine* candidate : gTextLines(page))
      if (gLineText(*candidate) == c.probe) line = candidate;
    ASSERT_NE(line, nullptr) << c.probe;
    EXPECT_EQ(line->mGetMarker(), c.marker) << c.probe;
    EXPECT_EQ(line->mGetFormat().fLeftIndent, c.indent) << c.probe;
  }
  const tDrawHTML& quoted = mShow("<blockquote>q<center>mid</center>q2</blockquote>");
  // Centring leaves the quote's indent of 20 alone, and the alignment goes back to 0 when it
  // closes.
  EXPECT_EQ(gLineWith(quoted, "mid")->mGetFormat().fLeftIndent, 20);
  EXPECT_EQ(gLineWith(quoted, "mid")->mGetFormat().fAlignment, 1);
  EXPECT_EQ(gLineWith(quoted, "q2")->mGetFormat().fAlignment, 0);
}

TEST_F(tHtmlParserTest, LinksAndAnchorsAreFoundWhereTheyAre) {
  const tDrawHTML& page = mShow(
      "<p>top</p><ul><li>see <a href=\"trouble.htm#sound\" browser=\"other\">the sound</a> part"
      "<li><annotate href=\"note.htm\">a note</annotate></ul><p align=center><a name=\"end\">end</a></p>");
  // The anchor that has only a name makes no link record.
  ASSERT_EQ(page.mLinks().size(), 2u);
  const tTextLine* line = gLineWith(page, "the sound");
  ASSERT_NE(line, nullptr);
  // Lines carry a height but no position, so the top of one is the sum of the heights before it.
  int32_t top = 0;
  for (const auto& l : page.mLines()) {
    if (l.get() == line) break;
    top += l->fHeight;
  }
  // Starts at the indent and adds segment widths up to the first one with a link; fLink is 0 for
  // text outside links.
  int32_t x = line->mGetFormat().fLeftIndent;
  for (const auto& segment : line->mSegments()) {
    if (segment->fLink != 0) break;
    x += segment->fWidth;
  }
  // Two pixels above the baseline lies within the text's own height.
  const int32_t y = top + line->mGetBaseline() - 2;
  const tLinkRecord* link = page.mFindLinkAt(x + 3, y);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->fTarget, "trouble.htm#sound");
  EXPECT_EQ(link->fBrowserName, "other");
  EXPECT_EQ(link->fKind, tLinkRecord::kLink);
  EXPECT_EQ(page.mFindLinkAt(x - 3, y), nullptr);  // "see "
  EXPECT_EQ(page.mFindLinkAt(x + 3, -1), nullptr);

  const tTextLine* note = gLineWith(page, "a note");
  int32_t noteTop = 0;
  for (const auto& l : page.mLines()) {
    if (l.get() == note) break;
    noteTop += l->fHeight;
  }
  const tLinkRecord* annotation =
      page.mFindLinkAt(note->mGetFormat().fLeftIndent + 2, noteTop + note->mGetBaseline() - 2);
  ASSERT_NE(annotation, nullptr);
  EXPECT_EQ(annotation->fKind, tLinkRecord::kAnnotation);

  // Anchors give a y on the page, and this paragraph follows the list, so it must lie below the
  // note's line. An unknown name gives -1.
  const int32_t end = page.mGetAnchorY("end");
  EXPECT_GT(end, noteTop);
  EXPECT_EQ(gLineWith(page, "end")->mHasAnchor("end"), true);
  EXPECT_EQ(page.mGetAnchorY("nowhere"), -1);
}

TEST_F(tHtmlParserTest, PicturesTakeTheirPlaceOnTheLine) {
  // The sprites are found by the bare file name: "Art/wide.spr" leads to `wide`, without folder or
  // extension.
  mLoad("file ui\npalette gamePalette cube\nsprite pic rect 60 20 12 13\nsprite wide rect 150 20 12 13\n");
  const auto pictures = [](const tTextLine& line) {
    std::vector<const tHTMLSegment*> found;
    for (const auto& segment : line.mSegments())
      if (!segment->mIsText()) found.push_back(segment.get());
    return found;
  };
  // Wider than the line: a line of its own, even after an empty one, and it overflows.
  const tDrawHTML& wide = mShow("<img src=\"Art/wide.spr\">", 100);
  const std::vector<const tTextLine*> lines = gTextLines(wide);
  // The empty first line stays, so the picture is on the second.
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(pictures(*lines[1]).size(), 1u);
  EXPECT_EQ(lines[1]->fWidth, 150);
  EXPECT_EQ(lines[1]->fHeight, 20);

  // The ascent follows the alignment; a picture of no kind, or none in the cast, adds nothing.
  const tDrawHTML& aligned = mShow(
      "<img src=\"pic.spr\" align=middle><img src=\"pic.spr\" align=\"top\"><img src=\"pic.spr\">"
      "<img src=\"pic.gif\"><img src=\"gone.spr\">",
      400);
  const std::vector<const tHTMLSegment*> three = pictures(*gTextLines(aligned).back());
  // Five images leave four segments: of the last two, one leaves a segment of width 0 and the
  // other none.
  ASSERT_EQ(three.size(), 4u);
  EXPECT_EQ(three[0]->fAscent, 10);
  EXPECT_EQ(three[1]->fAscent, 12);
  EXPECT_EQ(three[2]->fAscent, 20);
  EXPECT_EQ(three[3]->fWidth, 0);
  // The baseline is the largest ascent on the line: of 10, 12 and 20, the last.
  EXPECT_EQ(gTextLines(aligned).back()->mGetBaseline(), 20);

  // A word after a picture on a full line moves to the next line alone; the picture stays.
  const tDrawHTML& full = mShow("aa <img src=\"pic.spr\">" + std::string(30, 'b'), 120);
  const std::vector<const tTextLine*> two = gTextLines(full);
  ASSERT_GE(two.size(), 2u);
  EXPECT_EQ(gLineText(*two[0]), "aa ");
  EXPECT_EQ(pictures(*two[0]).size(), 1u);
  // Only the start is compared, because thirty letters may need more than one line.
  EXPECT_EQ(gLineText(*two[1]).substr(0, 3), "bbb");
  EXPECT_TRUE(pictures(*two[1]).empty());
}
