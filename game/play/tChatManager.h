// The in-game chat of a network game: lines in the top-left corner of the screen for ten seconds.
//
// tChatManager is the overlay, one object of the stage's tree while a play screen stands: the
// space bar (in a network game, with no chat entry open) opens the chat entry, tChatDialog, on the
// overlay's own dialog host; a chat packet (type 40) coming back from the network object as an
// application event adds its line on every machine, as the stage's own lines do (mAddLine).
// Lines stack from (10, 10) downwards, oldest first, at most 20; one older than 10,000 ms goes at
// the next idle step. A line is drawn in its sender's colour over an outline of palette index 11.
// The sender must be a seat 0 to 4: a line from any other is dropped (it would pick no colour).
// Frame time, sounds, the language and the network object come from the play stage
// (tPlayStage.h). Main thread only.
#pragma once

#include <cstdint>
#include <list>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/gfx/tObjBase.h"
#include "engine/ui/tDialogHandlerBase.h"

class tDialogObj;

class tChatText : public tObjBase {
 public:
  static constexpr uint8_t kOutlineColour = 11;
  static constexpr uint8_t kSenderColours[5] = {40, 44, 47, 49, 53};

  tChatText(uint32_t sender, const tString& text);
  tChatText(const tChatText& other);

  void mDraw(const tRect* clip) override;
  // Bounds one pixel around the text at the line's place.
  void mLayout();
  // The place of the line `index` of the list.
  void mSetPosition(int32_t index);

  uint32_t mGetSender() const { return fSender; }
  const tString& mGetLineText() const { return fText; }
  double mGetTimeStamp() const { return fTimeStamp; }
  uint32_t mGetStyle() const { return fStyle; }

 private:
  uint32_t fSender;
  tString fText;
  double fTimeStamp;
  uint32_t fStyle;
};

class tChatManager : public tObjBase {
 public:
  static constexpr size_t kMaxLines = 20;
  static constexpr int64_t kLifeMilliseconds = 10000;
  static constexpr int32_t kLineSound = 339;

  tChatManager();
  ~tChatManager() override;

  void mDraw(const tRect* clip) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  // The overlay takes its surface's rectangle and hosts the chat entry.
  void mSetArea();

  void mAddLine(uint32_t sender, const tString& text);
  const std::list<tChatText>& mGetLines() const { return fLines; }
  tDialogObj* mGetDialogHost() const { return fHost; }

 private:
  void mTrim();
  void mRemoveOldest();

  std::list<tChatText> fLines;
  tDialogObj* fHost;
};

class tChatDialog : public tDialogHandlerBase {
 public:
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dChatDialog"); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;

  // What the buttons do: send the typed line from the local seat; close without sending.
  void mSend();
  void mClose();

 private:
  static uint32_t mOnSend(tChatDialog* dialog, intptr_t a, intptr_t b);
  static uint32_t mOnCancel(tChatDialog* dialog, intptr_t a, intptr_t b);

  tAction<tChatDialog> fSend;
  tAction<tChatDialog> fCancel;
  tValueI<tString> fChatText;
};
