// tMJActionsDialog: the actions bar on the screen ("dMJActionButtons", scope "tMJAction"): ten
// text buttons bound by name to the members mPass .. mWin, each pressing its button of the bar's
// model (tMJActionsBar). mSync, once a frame, gives every button the model's label (widening it to
// fit), its enabled state and its visibility, and lays the row out right to left from the stage's
// bottom right corner: Pass, Discard, Urge, left arrow, Pong, Kong, Chow, right arrow, X-ray, Win.
// tMJClaimNoticeDialog shows one claim notice (its message and OK, Enter and Escape pressing it);
// tMJJokerChoiceDialog the joker dialog's question and OK. The table closes a model; the screen
// (tMJActionsBarScreen) then closes its dialog. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "mahjong/table/tMJActionsBar.h"

class tMJClaimNotice;
class tMJJokerDialog;
class tMJManager;
class tTextButton;

class tMJActionsDialog : public tCorvaneDialogHandler {
 public:
  explicit tMJActionsDialog(tMJManager& table) : fTable(table) {}

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dMJActionButtons"); }
  void mAfterLoad(tVisObject* group) override;
  // Dragging is not the bar's: only its buttons take events.
  bool mHandleEvent(tEvtRecord& event) override;
  void mSync();

 private:
  template <int32_t B>
  static uint32_t mOnButton(tMJActionsDialog* dialog, intptr_t, intptr_t);

  tMJManager& fTable;
  std::array<tAction<tMJActionsDialog>, tMJActionsBar::kButtonCount> fActions;
  std::array<tTextButton*, tMJActionsBar::kButtonCount> fButtons{};
  std::array<const char*, tMJActionsBar::kButtonCount> fShownLabels{};
};

class tMJClaimNoticeDialog : public tCorvaneDialogHandler {
 public:
  explicit tMJClaimNoticeDialog(tMJClaimNotice& notice) : fNotice(notice) {}
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override;
  void mAfterLoad(tVisObject* group) override { mCentreOnStage(group); }
  bool mHandleEvent(tEvtRecord& event) override;
  bool mClose() { return mCloseAndRelease(); }

 private:
  static uint32_t mOnOk(tMJClaimNoticeDialog* dialog, intptr_t, intptr_t);
  tMJClaimNotice& fNotice;
  tAction<tMJClaimNoticeDialog> fOk;
  tValueI<tString> fString;
};

class tMJJokerChoiceDialog : public tCorvaneDialogHandler {
 public:
  explicit tMJJokerChoiceDialog(tMJJokerDialog& joker) : fJoker(joker) {}
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dMJJoker"); }
  void mAfterLoad(tVisObject* group) override { mCentreOnStage(group); }
  bool mHandleEvent(tEvtRecord& event) override;
  bool mClose() { return mCloseAndRelease(); }

 private:
  static uint32_t mOnOk(tMJJokerChoiceDialog* dialog, intptr_t, intptr_t);
  tMJJokerDialog& fJoker;
  tAction<tMJJokerChoiceDialog> fOk;
  tValueI<tString> fString;
};
