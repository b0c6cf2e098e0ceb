/*
 * Turns a link into a page on screen and keeps the browser's size in step with that page.
 * gDoAnchor splits the link, reads the file, hands its bytes to gShowPageBytes and scrolls
 * whichever browser comes back. Page and bounds drive each other: mSetPage gives the browser its
 * page's height, while mSetBounds lays the kept text out again and ends in mSetPage.
 * fPageDirectory carries the current page's folder over to the next link, which is looked up from
 * there.
 */
#include "engine/ui/tBrowser.h"

#include <algorithm>

#include "engine/castformat/tBoundAsset.h"
#include "engine/foundation/tDebug.h"
#include "engine/gfx/tSurface.h"
#include "engine/ui/tHelpFiles.h"
#include "engine/ui/tHtmlParser.h"
#include "engine/ui/tScrollBox.h"

tBrowser::tBrowser() {
  mSetFlag(kObjTakesMouse, true);
  mSetFlag(kObjBoundsOnly, true);
}

tBrowser::~tBrowser() = default;

void tBrowser::mInitFromAsset(const tAsset& asset) {
  tVisObject::mInitFromAsset(asset);
  const auto* browser = dynamic_cast<const tBrowserAsset*>(&asset);
  if (browser == nullptr) return;
  tObjBase::mSetBounds(0, 0, browser->fWidth, browser->fHeight);
  fBrowserFlags = browser->fOptions;
  if (!browser->fStartPage.mIsEmpty()) gDoAnchor(browser->fStartPage, tString(), this);
}

void tBrowser::mClearPage() { mSetPage(nullptr); }

int32_t tBrowser::mGetPageHeight() { return fPage ? fPage->mGetHeight() : 1; }

// Climbs from the parent, so the nearest enclosing scroll box wins when boxes are nested; null
// means nothing can be scrolled.
tScrollBox* tBrowser::mFindScrollBox() {
  for (tObjBase* parent = mGetParent(); parent != nullptr; parent = parent->mGetParent())
    if (auto* box = dynamic_cast<tScrollBox*>(parent)) return box;
  return nullptr;
}

void tBrowser::mSetPage(std::unique_ptr<tDrawHTML> page) {
  fPage = std::move(page);
  const tRect& bounds = mGetBounds();
  // Bounds are 16-bit: a taller page is cut at the largest bottom.
  const int32_t height = fPage ? std::clamp(fPage->mGetHeight(), 0, 32767 - int32_t(bounds.fTop)) : 0;
  // The base version is called on purpose: this class's own mSetBounds would lay the page out
  // again and come straight back here. With a top of 100 the height is held to 32667, which puts
  // the bottom at 32767.
  tObjBase::mSetBounds(bounds.fLeft, bounds.fTop, bounds.fRight, bounds.fTop + height);
  mInvalidateBounds();
  // The box measured its contents before the new bounds were stored.
  if (tScrollBox* box = mFindScrollBox()) box->mLayoutContents();
}

void tBrowser::mSetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  tObjBase::mSetBounds(left, top, right, bottom);
  // The bottom passed in lasts only while there is no page text; otherwise mSetPage replaces it
  // with the height of the new layout.
  if (!fPageText.mIsEmpty()) mSetPage(gRelayoutPage(*this));
}

void tBrowser::mScrollToAnchor(const tString& name) {
  if (!fPage) return;
  const int32_t y = fPage->mGetAnchorY(name);
  tScrollBox* box = mFindScrollBox();
  // A negative y leaves the view where it is. The offset is negated because scrolling down moves
  // the contents up: an anchor at 300 asks for -300.
  if (y >= 0 && box != nullptr) box->mScrollTo(0, -y);
}

void tBrowser::mDraw(const tRect* clip) {
  tSurface* surface = mGetSurface();
  if (!fPage || mGetStage() == nullptr || surface == nullptr) return;
  const tRect& bounds = mGetBounds();
  const tRect visible = clip != nullptr ? bounds.mIntersect(*clip) : bounds;
  if (visible.mIsEmpty()) return;
  tRect band;
  const tRect* bandPointer = nullptr;
  if ((fBrowserFlags & kDrawInsideScrollBox) != 0)
    if (tScrollBox* box = mFindScrollBox()) {
      band = box->mGetBounds();
      bandPointer = &band;
    }
  fPage->mDraw(*surface, bounds.fLeft, bounds.fTop, &visible, bandPointer);
}

bool tBrowser::mHandleEvent(tEvtRecord& event) {
  if (!tMouseEvent::mIs(event) || !fPage) return false;
  const tMouseEvent mouse = tMouseEvent::mFrom(event);
  const int32_t x = mouse.fX, y = mouse.fY;
  if (event.fType != kEvtLeftUp || !mHitTest(x, y)) return false;
  // Links are stored relative to the page, so the browser's corner is subtracted: a click at
  // 130,250 in a browser at 100,-50 looks up 30,300.
  const tLinkRecord* link = fPage->mFindLinkAt(x - mGetBounds().fLeft, y - mGetBounds().fTop);
  if (link == nullptr) return false;
  // Following the link replaces the page and its records.
  const tString target = link->fTarget, browserName = link->fBrowserName;
  gDoAnchor(target, browserName, this);
  if (tObjBase* parent = mGetParent())
    if (tObjBase* grandparent = parent->mGetParent()) grandparent->mReleaseCapture(parent);
  return true;
}

void tBrowser::mSetPagePath(const tPath& path) { mSetPageURL(mMakeFileURL(path)); }

tString tBrowser::mMakeFileURL(const tPath& path) {
  tString folders;
  tDir dir = path.mGetDir();
  for (int32_t depth = 0; dir.mIsValid() && depth < 256; ++depth) {
    const tString& name = dir.mGetInfo();
    const tDir parent = dir.mGetParent();
    if (name.mIsEmpty() && !parent.mIsValid()) break;
    folders = name + "/" + folders;
    dir = parent;
  }
  return tString("file://") + path.mGetDir().mGetVolume().mGetInfo() + "/" + folders + path.mGetName();
}

tBrowser* tBrowser::gDoAnchor(const tString& link, const tString& browserName, tBrowser* browser) {
  if (link.mIsEmpty()) return nullptr;
  tString file = link, anchor;
  // The first '#' divides the link: "a.htm#top" gives file "a.htm" and anchor "top", while "#top"
  // leaves the file empty, so nothing is read and the result stays null.
  if (const int32_t hash = link.mFindChar('#'); hash >= 0) {
    file = link.mSubString(0, hash);
    anchor = link.mSubStringFrom(hash + 1);
  }
  tBrowser* result = nullptr;
  if (!file.mIsEmpty()) {
    const tDir folder = browser != nullptr ? browser->fPageDirectory : tDir();
    tHelpFile page;
    const std::string name = file.mToUTF8();
    // Each failure returns before any browser is touched, so the old page and its scroll position
    // stay.
    switch (gReadHelpFile(file, folder, page)) {
      case eHelpRead::kRead: break;
      case eHelpRead::kRefusedName:
        gDebugReport("tBrowser::gDoAnchor(): refused a page name outside the help: %s\n", name.c_str());
        return nullptr;
      case eHelpRead::kNoFileObject:
        gDebugReport("tBrowser::gDoAnchor(): Unable to create file object\n");
        return nullptr;
      case eHelpRead::kNotFound:
        gDebugReport("tBrowser::gDoAnchor(): Unable to open file: %s\n", name.c_str());
        return nullptr;
      case eHelpRead::kShortRead: gDebugReport("tBrowser::gDoAnchor(): Unable to load file\n"); return nullptr;
    }
    const tDir pageDirectory = page.fPath.mIsValid() ? page.fPath.mGetDir() : tDir();
    result = gShowPageBytes(page.fBytes.data(), page.fBytes.size(), browserName, browser, pageDirectory);
    if (result != nullptr) {
      // An archive page has no folder: its links name archive entries (or files of the help folder).
      if (page.fFromArchive) result->fPageDirectory = tDir();
      if (page.fPath.mIsValid()) result->mSetPagePath(page.fPath);
    }
  }
  // A link without a file scrolls the browser it came from; a page shown in another browser
  // scrolls that one instead.
  if (tBrowser* shown = result != nullptr ? result : browser) {
    if (!anchor.mIsEmpty())
      shown->mScrollToAnchor(anchor);
    else if (tScrollBox* box = shown->mFindScrollBox())
      box->mScrollTo(0, 0);
  }
  return result;
}

tBrowser* tBrowser::gOpenPage(intptr_t value, const tString& page, tBrowser* browser) {
  tBrowser* result = gDoAnchor(page, tString(), browser);
  // A link that is only an anchor returns null, so mOnPageOpened is not called for it.
  if (result != nullptr) result->mOnPageOpened(value);
  return result;
}
