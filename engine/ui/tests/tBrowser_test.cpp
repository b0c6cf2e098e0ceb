// The help browser over a real file system: pages from the help folder, else from the help
// archive; names that would leave the help refused; links followed on the release of the button;
// anchors scrolled to, as far as the scroll box allows; and the browser a page or a link names.
#include <gtest/gtest.h>

#include "engine/foundation/tBasicFileSearch.h"
#include "engine/ui/tBrowser.h"
#include "engine/ui/tHelpFiles.h"
#include "engine/ui/tScrollBox.h"
#include "engine/ui/tests/tToolkitFixture.h"
#include "testsupport/tFileSystemFixture.h"
#include "testsupport/tJpegFixture.h"
#include "tools/zipwriter/tZipWriter.h"

namespace {

constexpr const char* kBrowserCast = R"(
file help
palette gamePalette cube
browser view 300 200
scrollbox box 300 100 content=view
browser other 300 200
)";

std::string gPage(const std::string& body, const std::string& head = "") {
  return "<html><head>" + head + "</head><body>" + body + "</body></html>";
}

// A page taller than the box: a link at the top, anchors down the page and at its end.
std::string gLongPage() {
  std::string body = "<a href=\"#middle\">to the middle</a> <a href=\"trouble.htm#sound\">sound</a>";
  for (int i = 0; i < 30; ++i) body += "<br>line " + std::to_string(i) + (i == 15 ? "<a name=\"middle\"></a>" : "");
  return gPage(body + "<br><a name=\"end\">end</a>");
}

class tBrowserTest : public tFileSystemTest {
 protected:
  void SetUp() override {
    tFileSystemTest::SetUp();
    gResetHtmlArchive();
    mMakeFolder("prog/J8");
    mMakeFolder("prog/Help");
    tStoredZip archive;
    archive.mAdd("manual.htm", mBytes(gPage("from the archive")));
    archive.mAdd("rules/classic.htm", mBytes(gPage("classic rules")));
    archive.mAdd("long.htm", mBytes(gLongPage()));
    archive.mAdd("trouble.htm", mBytes(gPage("top<br><br><br><br><br><br><br><br><a name=\"sound\">sound</a>")));
    archive.mAdd("named.htm", mBytes(gPage("named", "<browser=\"view\">")));
    archive.mAdd("pictures/photo.jpg", gWriteJpeg(40, 30, 3, std::vector<uint8_t>(40 * 30 * 3, 200)));
    archive.mAdd("photos.htm", mBytes(gPage("<img src=\"pictures/photo.jpg\"><img src=\"../pictures/photo.jpg\">"
                                            "<img src=\"/pictures/photo.jpg\"><img src=\"missing.jpg\">")));
    const std::vector<uint8_t> bytes = archive.mBytes();
    mWrite("prog/J8/html.uz", std::string(bytes.begin(), bytes.end()));
    mStart();

    gGetEvtMgr().mInit();
    fStage.mSetPalette(gGameCubePalette().data());
    gInstallToolkit();
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(std::make_unique<tDataTreeFontFiles>());
    ASSERT_EQ(gLoadFontIndex(), 1u);
    mLoadCast();
    fStage.mSetStage(&fStage);
    fBox = dynamic_cast<tScrollBox*>(fStage.mCreateObject(int32_t(gFindAssetIdByName("box")), &fStage, 0, 0, -1));
    ASSERT_NE(fBox, nullptr);
    fView = dynamic_cast<tBrowser*>(fBox->mGetFirstChild());
    ASSERT_NE(fView, nullptr);
    fOther = dynamic_cast<tBrowser*>(fStage.mCreateObject(int32_t(gFindAssetIdByName("other")), &fStage, 400, 0, -1));
    ASSERT_NE(fOther, nullptr);
  }
  void TearDown() override {
    gClearToolkitStage(fStage);
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(nullptr);
    gResetHtmlArchive();
    gStopBasicFiles();  // the archive's files started the layer; the next test's file system is another
    tFileSystemTest::TearDown();
  }

  static std::vector<uint8_t> mBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
  void mLoadCast() {
    std::filesystem::create_directories(fRoot / "cast");
    gLoadDescribedCast(kBrowserCast, fRoot / "cast");
  }
  // The text the browser shows, all lines run together.
  static std::string mShown(const tBrowser& browser) {
    std::string text;
    if (browser.mGetPage() == nullptr) return text;
    for (const auto& line : browser.mGetPage()->mLines()) {
      if (!line->mIsText()) continue;
      for (const auto& segment : static_cast<const tTextLine&>(*line).mSegments())
        if (segment->mIsText()) text += static_cast<const tTextSegment&>(*segment).mGetText().mToUTF8();
    }
    return text;
  }
  int32_t mScrollY() const { return fBox->mGetScroll().fOffsetY; }
  // The point of the first link whose text holds `probe`, in stage coordinates.
  std::pair<int32_t, int32_t> mLinkPoint(const std::string& probe) {
    int32_t top = fView->mGetBounds().fTop;
    for (const auto& line : fView->mGetPage()->mLines()) {
      if (line->mIsText()) {
        const auto& text = static_cast<const tTextLine&>(*line);
        int32_t x = fView->mGetBounds().fLeft + text.mGetFormat().fLeftIndent;
        for (const auto& segment : text.mSegments()) {
          if (segment->mIsText() &&
              static_cast<const tTextSegment&>(*segment).mGetText().mToUTF8().find(probe) != std::string::npos)
            return {x + 2, top + text.mGetBaseline() - 2};
          x += segment->fWidth;
        }
      }
      top += line->fHeight;
    }
    ADD_FAILURE() << "no link " << probe;
    return {0, 0};
  }

  tMainStage fStage;
  tScrollBox* fBox = nullptr;
  tBrowser* fView = nullptr;
  tBrowser* fOther = nullptr;
};

}  // namespace

TEST_F(tBrowserTest, PagesComeFromTheHelpFolderElseFromTheArchive) {
  EXPECT_EQ(tBrowser::gDoAnchor("manual.htm", "", fView), fView);
  EXPECT_EQ(mShown(*fView), "from the archive");
  EXPECT_FALSE(fView->mGetPageDirectory().mIsValid());
  EXPECT_EQ(fView->mGetBounds().mHeight(), fView->mGetPage()->mGetHeight());

  EXPECT_EQ(tBrowser::gDoAnchor("rules/classic.htm", "", fView), fView);  // the folder part is the entry's
  EXPECT_EQ(mShown(*fView), "classic rules");

  mWrite("prog/Help/manual.htm", gPage("from the help folder"));
  EXPECT_EQ(tBrowser::gDoAnchor("manual.htm", "", fView), fView);
  EXPECT_EQ(mShown(*fView), "from the help folder");
  EXPECT_TRUE(fView->mGetPageDirectory().mIsValid());

  // A page neither on disk nor in the archive changes nothing.
  EXPECT_EQ(tBrowser::gDoAnchor("missing.htm", "", fView), nullptr);
  EXPECT_EQ(mShown(*fView), "from the help folder");
}

TEST_F(tBrowserTest, NamesThatLeaveTheHelpAreRefused) {
  mWrite("prog/secret.htm", gPage("secret"));
  mWrite("secret.htm", gPage("secret"));
  mWrite("home/secret.htm", gPage("secret"));
  ASSERT_EQ(tBrowser::gDoAnchor("manual.htm", "", fView), fView);
  for (const char* name :
       {"../secret.htm", "/secret.htm", "\\secret.htm", "C:secret.htm", "c:/secret.htm", "rules/../../secret.htm",
        "rules//classic.htm", ".hidden.htm", "secret.htm", "file://secret.htm", "../prog/J8/html.uz"}) {
    EXPECT_EQ(tBrowser::gDoAnchor(name, "", fView), nullptr) << name;
    EXPECT_EQ(mShown(*fView), "from the archive") << name;
  }
  EXPECT_TRUE(gIsHelpName("rules\\classic.htm"));
  EXPECT_FALSE(gIsHelpName(""));
}

TEST_F(tBrowserTest, LinksAreFollowedOnReleaseAndAnchorsScrollAsFarAsTheBoxAllows) {
  ASSERT_EQ(tBrowser::gDoAnchor("long.htm", "", fView), fView);
  const int32_t height = fView->mGetPage()->mGetHeight();
  ASSERT_GT(height, 2 * fBox->mGetBounds().mHeight());
  EXPECT_EQ(fBox->mGetScroll().fContentHeight, height);
  EXPECT_EQ(mScrollY(), 0);

  const auto [x, y] = mLinkPoint("to the middle");
  gOfferMouse(fStage, kEvtLeftDown, x, y);
  EXPECT_EQ(mScrollY(), 0);  // a press does nothing
  gOfferMouse(fStage, kEvtLeftUp, x, y);
  EXPECT_EQ(mScrollY(), -fView->mGetPage()->mGetAnchorY("middle"));
  EXPECT_LT(mScrollY(), 0);

  // Only an anchor: the same browser scrolls, no page is read, and the end stops at the bottom.
  EXPECT_EQ(tBrowser::gDoAnchor("#end", "", fView), nullptr);
  EXPECT_EQ(mScrollY(), fBox->mGetBounds().mHeight() - height);
  EXPECT_EQ(tBrowser::gDoAnchor("long.htm", "", fView), fView);
  EXPECT_EQ(mScrollY(), 0);

  // A link to an anchor of another page opens it and scrolls there.
  const auto [sx, sy] = mLinkPoint("sound");
  gOfferMouse(fStage, kEvtLeftDown, sx, sy);
  gOfferMouse(fStage, kEvtLeftUp, sx, sy);
  ASSERT_NE(mShown(*fView).find("top"), std::string::npos);
  EXPECT_EQ(mScrollY(), std::max(-fView->mGetPage()->mGetAnchorY("sound"),
                                 fBox->mGetBounds().mHeight() - fView->mGetPage()->mGetHeight()));
}

TEST_F(tBrowserTest, TheLinksBrowserWinsOverTheOneThePageNames) {
  EXPECT_EQ(tBrowser::gDoAnchor("named.htm", "", nullptr), fView);
  EXPECT_EQ(mShown(*fView), "named");
  EXPECT_EQ(tBrowser::gDoAnchor("manual.htm", "other", nullptr), fOther);
  EXPECT_EQ(tBrowser::gDoAnchor("named.htm", "other", nullptr), fOther);
  EXPECT_EQ(mShown(*fOther), "named");
  EXPECT_EQ(mShown(*fView), "named");
  // A page for no browser at all is discarded.
  EXPECT_EQ(tBrowser::gDoAnchor("manual.htm", "", nullptr), nullptr);
  EXPECT_EQ(tBrowser::gDoAnchor("manual.htm", "nothing.here", nullptr), nullptr);

  // A new width lays the kept page out again.
  ASSERT_EQ(tBrowser::gDoAnchor("long.htm", "", fOther), fOther);
  const tRect bounds = fOther->mGetBounds();
  fOther->mSetBounds(bounds.fLeft, bounds.fTop, bounds.fLeft + 60, bounds.fBottom);
  EXPECT_EQ(fOther->mGetPage()->mGetArea().mWidth(), 60);
  EXPECT_GT(fOther->mGetPage()->mGetHeight(), bounds.mHeight());

  // Laid out again, a page that names another browser stays where it is shown, at that
  // browser's width, and the browser it names keeps its own page.
  ASSERT_EQ(tBrowser::gDoAnchor("manual.htm", "view", nullptr), fView);
  const tString viewText = fView->mGetText();
  ASSERT_EQ(tBrowser::gDoAnchor("named.htm", "other", nullptr), fOther);
  fOther->mSetBounds(bounds.fLeft, bounds.fTop, bounds.fLeft + 80, bounds.fBottom);
  EXPECT_EQ(fOther->mGetPage()->mGetArea().mWidth(), 80);
  EXPECT_EQ(mShown(*fOther), "named");
  EXPECT_TRUE(fView->mGetText() == viewText);
  EXPECT_EQ(mShown(*fView), "from the archive");
}

TEST_F(tBrowserTest, PicturesComeFromTheHelpOnly) {
  mWrite("prog/pictures/photo.jpg", std::string(40, 'x'));
  ASSERT_EQ(tBrowser::gDoAnchor("photos.htm", "", fView), fView);
  std::vector<const tHTMLSegment*> pictures;
  for (const auto& line : fView->mGetPage()->mLines())
    if (line->mIsText())
      for (const auto& segment : static_cast<const tTextLine&>(*line).mSegments())
        if (!segment->mIsText()) pictures.push_back(segment.get());
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_EQ(pictures[0]->fWidth, 40);  // from the archive, by its folder and name
  EXPECT_EQ(pictures[0]->fHeight, 30);
  for (size_t i = 1; i < pictures.size(); ++i) EXPECT_EQ(pictures[i]->fWidth, 0) << i;
}
