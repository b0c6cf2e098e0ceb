// tBrowser: the visual object that shows a help page. It is a rectangle of the stage, usually the
// contents of a scroll box, whose height follows its page's; the scroll box scrolls it by moving it.
//
// Pages are opened by name through gDoAnchor, the one entry for every way a page is reached: a
// browser of a cast screen opens its first page when it is made, scripts open pages by name
// (gOpenPage), dialogs open a page in a named browser, and a click released on a link follows it.
// A link text is a page name, a page name and "#anchor", or "#anchor" alone (which only scrolls).
// A page is read from the help folder when it is there and otherwise from the help archive
// (tHelpFiles.h), parsed for the browser its head or the link names (tHtmlParser.h), and the view
// scrolls to the anchor or to the top. A page that cannot be had is reported and changes nothing.
// Each page shown replaces the previous one; there is no history. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/tFSHandles.h"
#include "engine/gfx/tVisObject.h"
#include "engine/ui/tDrawHTML.h"

class tScrollBox;

class tBrowser : public tVisObject {
 public:
  enum eFlag : uint32_t { kDrawInsideScrollBox = 1 };  // draw only lines wholly inside the scroll box

  tBrowser();
  ~tBrowser() override;

  void mDraw(const tRect* clip) override;
  // The bounds, then the kept page laid out again for the new width.
  void mSetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  bool mHasText() override { return true; }
  const tString& mGetText() override { return fPageText; }
  // Keeps the page text without laying it out.
  void mSetText(const tString& text) override { fPageText = text; }
  bool mHandleEvent(tEvtRecord& event) override;
  void mInitFromAsset(const tAsset& asset) override;

  // Virtual operations after those of tVisObject.
  virtual void mClearPage();
  virtual int32_t mGetPageHeight();  // 1 without a page
  virtual tScrollBox* mFindScrollBox();
  virtual void mSetPagePath(const tPath& path);
  virtual void mSetPageURL(const tString& url) { (void)url; }
  virtual void mOnPageOpened(intptr_t value) { (void)value; }

  // The browser that now shows the page, or null (also when only an anchor was given).
  static tBrowser* gDoAnchor(const tString& link, const tString& browserName, tBrowser* browser);
  // gDoAnchor of the page in `browser` (or the one the page names); the result hears `value`.
  static tBrowser* gOpenPage(intptr_t value, const tString& page, tBrowser* browser);
  // "file://" + the volume's name + "/" + each folder from the top down and "/" + the file name.
  static tString mMakeFileURL(const tPath& path);

  // Replaces the page (null: none); the height becomes the page's.
  void mSetPage(std::unique_ptr<tDrawHTML> page);
  // Scrolls the enclosing scroll box to bring the anchor's line to the top, as far as it can.
  void mScrollToAnchor(const tString& name);

  const tDrawHTML* mGetPage() const { return fPage.get(); }
  const tDir& mGetPageDirectory() const { return fPageDirectory; }
  void mSetPageDirectory(const tDir& directory) { fPageDirectory = directory; }
  uint32_t mGetBrowserFlags() const { return fBrowserFlags; }

 private:
  uint32_t fBrowserFlags = 0;
  tString fPageText;
  std::unique_ptr<tDrawHTML> fPage;
  tDir fPageDirectory;
};
