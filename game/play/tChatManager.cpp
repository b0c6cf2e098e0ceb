/*
 * Keeps a short list of chat lines on screen and runs the entry in which the player types one. A
 * typed line goes out as a packet and is not added here directly; it appears when the packet comes
 * back as an event and its sender proves to play that seat. The list stays in time order, which
 * lets the idle step look at the front alone. Each line is also a child in the object tree, so it
 * has to leave the tree before the list destroys it.
 */
#include "game/play/tChatManager.h"

#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "engine/gfx/tSurface.h"
#include "engine/text/tSurfaceText.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tTextButton.h"
#include "engine/ui/tTextEdit.h"
#include "game/net/tGameEvents.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayStage.h"

namespace {

// Both are font 1 at size 12, by the style word layout given in tCorvaneStatus.cpp; the Latin one
// is bold, the Japanese one plain.
constexpr uint32_t kLatinStyle = 0x4010C;
constexpr uint32_t kJapaneseStyle = 0x1010C;

}  // namespace

// ---- a line -------------------------------------------------------------------------------------

tChatText::tChatText(uint32_t sender, const tString& text)
    : fSender(sender),
      fText(text),
      fTimeStamp(gPlayStage().mFrameTime()),
      fStyle(gPlayStage().mGetLanguagePref("Japanese", 0) != 0 ? kJapaneseStyle : kLatinStyle) {
  mLayout();
}

// The base starts fresh, so the copy takes over no place in the tree. The time stamp is copied, so
// the copy is as old as its source.
tChatText::tChatText(const tChatText& other)
    : tObjBase(), fSender(other.fSender), fText(other.fText), fTimeStamp(other.fTimeStamp), fStyle(other.fStyle) {
  mLayout();
}

// Invalidates the old bounds before setting new ones, so that the place the line leaves is redrawn
// too. The extra pixel on each side holds the outline: at x 10, a text 50 wide gets bounds from 9
// to 61.
void tChatText::mLayout() {
  mInvalidateBounds();
  const int32_t x = mGetX(), y = mGetY();
  mSetBounds(x - 1, y - 1, x + gMeasureTextWidth(fText, fStyle) + 1, y + gMeasureTextHeight(fText, fStyle) + 1);
}

void tChatText::mSetPosition(int32_t index) {
  const int32_t height = mGetBounds().mHeight();
  mMoveTo(10, 10 + index * (height - 1));
  mLayout();
}

void tChatText::mDraw(const tRect* clip) {
  // The sender indexes a table of five colours, so a larger value must not get past here.
  if (mGetSurface() != nullptr && fSender < 5) {
    const int32_t x = mGetX(), y = mGetY();
    // Eight copies, each shifted by one pixel, form the outline; the text itself goes over them
    // last.
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy)
        if (dx != 0 || dy != 0) gDrawTextClipped(mGetSurface(), x + dx, y + dy, kOutlineColour, fStyle, fText, clip);
    gDrawTextClipped(mGetSurface(), x, y, kSenderColours[fSender], fStyle, fText, clip);
  }
  tObjBase::mDraw(clip);
}

// ---- the overlay ----------------------------------------------------------------------------------

tChatManager::tChatManager() : fHost(new tDialogObj) { mSetWantsIdle(true); }

tChatManager::~tChatManager() {
  // The lines are members, not owned children: out of the tree before the list goes. The host is
  // the overlay's own, with the entry open on it.
  for (tChatText& line : fLines) mRemoveChild(&line, false);
  if (fHost->mGetParent() == this) mRemoveChild(fHost, false);
  delete fHost;
}

void tChatManager::mSetArea() {
  if (fHost->mGetParent() == nullptr) mAddChild(fHost);
  fHost->mResetBounds();
  if (tSurface* surface = mGetSurface()) {
    const tRect& area = surface->mGetClip();
    mSetBounds(area.fLeft + surface->mGetOriginX(), area.fTop + surface->mGetOriginY(),
               area.fRight + surface->mGetOriginX(), area.fBottom + surface->mGetOriginY());
  }
}

void tChatManager::mAddLine(uint32_t sender, const tString& text) {
  if (sender > 4) return;
  // A std::list never moves its elements, so the pointer given to the tree stays valid while other
  // lines come and go.
  fLines.emplace_back(sender, text);
  tChatText& line = fLines.back();
  line.mSetFlag(kObjOwned, true);
  mAddChild(&line);
  line.mSetPosition(int32_t(fLines.size()) - 1);
  gPlayStage().mPlaySound(kLineSound);
  if (fLines.size() > kMaxLines) mTrim();
}

void tChatManager::mRemoveOldest() {
  // Must come before pop_front, or the tree would keep a pointer to a destroyed line.
  mRemoveChild(&fLines.front(), false);
  fLines.pop_front();
}

void tChatManager::mTrim() {
  while (fLines.size() > kMaxLines) mRemoveOldest();
  // Sorting relinks the nodes without moving the lines, so the tree's pointers hold, and lines
  // with equal times keep their order. The places are then numbered again from 0, which closes the
  // gap the removed lines left.
  fLines.sort([](const tChatText& a, const tChatText& b) { return a.mGetTimeStamp() < b.mGetTimeStamp(); });
  int32_t index = 0;
  for (tChatText& line : fLines) line.mSetPosition(index++);
}

void tChatManager::mDraw(const tRect* clip) {
  if (mGetStage() == nullptr) return;
  for (tChatText& line : fLines)
    if (line.mIsShown()) line.mDraw(clip);
  if (fHost->mIsShown()) fHost->mDraw(clip);
}

void tChatManager::mIdle() {
  if (mGetStage() == nullptr) return;
  fHost->mIdle();
  const double now = gPlayStage().mFrameTime();
  bool removed = false;
  // Microseconds become whole milliseconds, cut down: an age of 10000.5 ms counts as 10000 and
  // stays, one of 10001 goes.
  while (!fLines.empty() && int64_t((now - fLines.front().mGetTimeStamp()) * 0.001) > kLifeMilliseconds) {
    mRemoveOldest();
    removed = true;
  }
  if (removed) mTrim();
}

bool tChatManager::mHandleEvent(tEvtRecord& event) {
  if (mGetStage() == nullptr) return false;
  // The entry sees each event first. While it is open it consumes keys, so a space typed into it
  // does not reach the test below.
  if (fHost->mHandleEvent(event)) return true;
  tPairlockNetworkObj* net = gPlayStage().mNetwork();
  if (tKeyEvent::mIs(event)) {
    // A network game starting or under way (its players known): the network object's start-up
    // states are over once the game plays.
    const bool networkGame = net != nullptr && (net->mIsStarting() || net->mHasPlayerNames());
    if (tKeyEvent::mFrom(event).mCode() == kKeySpace && networkGame && !fHost->mIsOpen())
      fHost->mOpen(new tChatDialog, false);
    return false;
  }
  if (net != nullptr) {
    if (const tChatPacket* packet = net->mGetPacket<tChatPacket>(event)) {
      // A line speaks for a seat only from the machine that plays it.
      if (packet->mGetPlayer() <= 4 && net->mSenderPlaysSeat(event, int32_t(packet->mGetPlayer())))
        mAddLine(packet->mGetPlayer(), packet->mGetText());
      else
        gDebugReport("tChatManager - a chat line for seat %u from seat %d dropped\n", unsigned(packet->mGetPlayer()),
                     tPairlockNetworkObj::mEventSender(event));
    }
  }
  return false;
}

// ---- the entry ------------------------------------------------------------------------------------

void tChatDialog::mAttach(tDialogObj* dialog) {
  tDialogHandlerBase::mAttach(dialog);
  // Both actions are bound to this handler before their names are published, so no name leads to
  // an unset action.
  fSend.mSet(&tChatDialog::mOnSend, this);
  fCancel.mSet(&tChatDialog::mOnCancel, this);
  mPublishScope("tChatDialog");
  mPublish(fSend, "mSend");
  mPublish(fCancel, "mCancel");
  mPublish(fChatText, "fChatText");
}

void tChatDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  // A part that is missing or of another type is skipped, here and for the entry below.
  for (const char* name : {"bChatCancel", "bChatSend"})
    if (auto* button = dynamic_cast<tTextButton*>(mFindPart(tString(name)))) button->mSetSize(113, 25);
  if (auto* entry = dynamic_cast<tTextEdit*>(mFindPart(tString("tChatText")))) {
    entry->mSetHideText(false);
    if (entry->mTakeFocus(entry)) entry->mOnFocusGained();
    const tRect& b = entry->mGetBounds();
    // Presses and releases five pixels inside the entry, as a click by the player would.
    entry->mPress(b.fLeft + 5, b.fTop + 5);
    entry->mRelease(b.fLeft + 5, b.fTop + 5);
  }
}

bool tChatDialog::mHandleEvent(tEvtRecord& event) {
  if (tDialogHandlerBase::mHandleEvent(event)) return true;
  // Presses and moves the base did not use are swallowed, so they go no further while the entry is
  // open; so are all keys.
  switch (event.fType) {
    case kEvtLeftDown:
    case kEvtRightDown:
    case kEvtMouseMove: return true;
    case kEvtKey: {
      const int32_t key = tKeyEvent::mFrom(event).mCode();
      // The key is a local copy: after mSend has taken this handler off its dialog, the next test
      // reads nothing of the handler.
      if (key == kKeyEnter) mSend();
      if (key == kKeyEscape) mClose();
      return true;
    }
    default: return false;
  }
}

void tChatDialog::mSend() {
  if (tPairlockNetworkObj* net = gPlayStage().mNetwork()) {
    const uint32_t seat = net->mGetLocalPlayer();
    // Ann typing "hi" sends "Ann: hi", so receivers need not look up the name. Without a network
    // object the text is dropped and the entry just closes.
    tChatPacket packet(uint8_t(seat), net->mGetPlayerName(int32_t(seat)) + ": " + fChatText.mGet());
    gSendPacket(*net, packet);
  }
  mClose();
}

void tChatDialog::mClose() {
  tDialogObj* dialog = mGetDialog();
  // A second call, or one after the dialog took another handler, does nothing; otherwise it would
  // close an entry that is not this one.
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  dialog->mClose();
  dialog->mRemoveHandler();
}

uint32_t tChatDialog::mOnSend(tChatDialog* dialog, intptr_t, intptr_t) {
  dialog->mSend();
  return 0;
}

uint32_t tChatDialog::mOnCancel(tChatDialog* dialog, intptr_t, intptr_t) {
  dialog->mClose();
  return 0;
}
