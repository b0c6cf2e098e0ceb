// Help pages as anyone may write them. Properties: a parse never throws, never reads past the
// page and always gives its browser a page; no line runs past its width by more than the
// character that a word too long for a line may add, and one more for a word that moved away from
// a picture; every link a segment names is one of the
// page's; a point finds only the page's own links; laying the page out again gives the same page.
#include <map>
#include <memory>
#include <string>

#include "engine/foundation/tDebug.h"
#include "engine/text/tFontManager.h"
#include "engine/ui/tBrowser.h"
#include "engine/ui/tHtmlParser.h"
#include "fuzz/tFuzzSupport.h"
#include "testsupport/tFontTestFiles.h"

namespace {

constexpr int32_t kWidestChar = 6;

// One font for every style (the others fall back to it): blanks 3 pixels wide, the rest 6.
void gInstallFont() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  gDebugQuiet = 1;
  auto files = std::make_shared<std::map<std::string, std::string>>();
  std::vector<tTestGlyph> glyphs;
  for (char16_t c = 0x20; c <= 0xFF; ++c)
    glyphs.push_back(tTestGlyph{c == u' ' ? 3u : uint32_t(kWidestChar), std::string(4 * 12, '\0')});
  (*files)["body.fnt"] = gMakeFontFile(1, 0x01010A, 0x20, 12, glyphs, u"", 9);
  (*files)["FONTID.NDX"] = "body.fnt\n";
  gFontManager().mUnload();
  gFontManager().mSetFileAccess(std::make_unique<tMemoryFontFiles>(files));
  gLoadFontIndex();
}

struct tShape {
  size_t fLines = 0;
  int32_t fHeight = 0;
  size_t fLinks = 0;
  bool operator==(const tShape&) const = default;
};

tShape gShape(const tDrawHTML& page) { return tShape{page.mLines().size(), page.mGetHeight(), page.mLinks().size()}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gInstallFont();
  tBrowser browser;
  browser.mSetBounds(0, 0, 240, 100);
  tBrowser* shown = gShowPageBytes(data, size, tString(), &browser, tDir());
  J8_FUZZ_CHECK(shown == &browser);
  const tDrawHTML* page = browser.mGetPage();
  J8_FUZZ_CHECK(page != nullptr);

  for (const auto& line : page->mLines()) {
    if (!line->mIsText()) continue;
    const auto& text = static_cast<const tTextLine&>(*line);
    J8_FUZZ_CHECK(text.fWidth <= std::max(text.mAvailableWidth(), 0) + 2 * kWidestChar);
    for (const auto& segment : text.mSegments()) J8_FUZZ_CHECK(segment->fLink <= page->mLinks().size());
  }
  for (int32_t y = -4; y < page->mGetHeight() + 8; y += 5)
    for (int32_t x = -4; x < 250; x += 7)
      if (const tLinkRecord* link = page->mFindLinkAt(x, y))
        J8_FUZZ_CHECK(link >= page->mLinks().data() && link < page->mLinks().data() + page->mLinks().size());

  const tShape first = gShape(*page);
  std::unique_ptr<tDrawHTML> again = gRelayoutPage(browser);
  // A page without a head never hands its text to the browser; one with a head lays out the same.
  if (!browser.mGetText().mIsEmpty()) J8_FUZZ_CHECK(again != nullptr && gShape(*again) == first);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& seeds) {
  const char* const pages[] = {
      "<html><head><browser=\"testHTML\"></head><body link=\"#0000AA\" text=\"#101010\" bgcolor=\"#FFFFFF\">"
      "<h1 align=\"center\"><b>Title</b></h1><p>Some words that wrap across a narrow page of help, again and "
      "again.</p><ul><li><a href=\"#end\">a link</a><li>two<ol><li>one<li>two</ol><li>three</ul><hr>"
      "<blockquote><i>quoted</i> text</blockquote><center>mid<br>dle</center><p align=right>right</p>"
      "<font size=\"+2\">big</font><font size=-1 color=\"#FF0000\">small</font><font face=\"Serif\">f</font>"
      "<u>under</u><cite>c</cite><bgcolor=\"#00FF00\">bg</bgcolor><annotate href=\"x.htm\">note</annotate>"
      "<img src=\"pic.spr\" align=middle><img src=\"photo.jpg\" align=\"top\"><img src=\"../x.jpg\">"
      "&#65;&Capital Eth;&amp;&nbsp;&bogus;&#70000;&#55296;&#10;<a name=\"end\">end</a></body></html>",
      ("<html><head></head>between<body>"
       "averyveryveryverylongwordthatcannotfitonanylineatallbecauseitisfartoolongforit</body>"),
      "<html><head></head><body><a href=\"unterminated",
      "<html><head></head><body>&#",
      "<html><head><browser=\"nowhere.none\"></head><body><b><b>x</b>y</b>z</body>",
      "<html><head></head><body><ul><ul><ul><ul><ul><ul>deep</ul></ul></ul></ul></ul></ul><p><p>",
      "\xEF\xBB\xBF<html><head></head><body>caf\xC3\xA9 \xE9t\xE9</body>",
  };
  for (const char* page : pages) seeds.emplace_back(page, page + std::char_traits<char>::length(page));
}
