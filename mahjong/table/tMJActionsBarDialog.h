// tMJActionsDialog: the actions bar on the screen ("dMJActionButtons", scope "tMJAction"): ten
// text buttons bound by name to the members mPass .. mWin, each pressing its button of the bar's
// model (tMJActionsBar). mSync, once a frame, gives every button the model's label (widening it to
// fit), its enabled state and its visibility, and lays the row out right to left from the stage's
// bottom right corner: Pass, Discard, Urge, left arrow, Pong, Kong, Chow, right arrow, X-ray, Win.
// tMJClaimNoticeDialog shows one claim notice (its message and OK, Enter and Escape pressing it);
// tMJJokerChoiceDialog the joker dialog: its question, the meld and the grid of candidates as
// dialog tiles (tMJJokerTile, whose presses go to the model's candidate click) where the model
// places them, and OK. The table closes a model; the screen (tMJActionsBarScreen) then closes its
// dialog. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "mahjong/dialogs/tMJGenericTile.h"
#include "mahjong/table/tMJActionsBar.h"

class tMJClaimNotice;
class tMJJokerDialog;
class tMJManager;
class tMJTableDisplay;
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
  // The drawn table, when there is one, and a label's text as the table writes its texts.
  const tMJTableDisplay* mDisplay() const;
  tString mText(const char* tag) const;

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

// One tile of the joker dialog: a candidate answers a left press with the model's candidate click
// (while the model is the table's open one); the meld's tiles refuse it.
class tMJJokerTile : public tMJGenericTile {
 public:
  tMJJokerTile(tMJManager& table, const tMJJokerDialog* joker, int32_t kind, bool candidate)
      : fTable(table), fJoker(joker), fKind(kind), fCandidate(candidate) {}
  bool mHandleEvent(tEvtRecord& event) override;

 private:
  tMJManager& fTable;
  const tMJJokerDialog* fJoker;
  int32_t fKind;
  bool fCandidate;
};

class tMJJokerChoiceDialog : public tCorvaneDialogHandler {
 public:
  tMJJokerChoiceDialog(tMJManager& table, tMJJokerDialog& joker) : fTable(table), fJoker(joker) {}
  ~tMJJokerChoiceDialog() override;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dMJJoker"); }
  // Centred on the stage, with the model's tiles on it.
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;
  bool mClose() { return mCloseAndRelease(); }
  // The tiles where the model has them now (raised and lit: the current choice).
  void mSyncTiles();
  const std::vector<std::unique_ptr<tMJJokerTile>>& mTiles() const { return fTiles; }

 private:
  static uint32_t mOnOk(tMJJokerChoiceDialog* dialog, intptr_t, intptr_t);
  void mRemoveTiles();
  tMJManager& fTable;
  tMJJokerDialog& fJoker;
  std::vector<std::unique_ptr<tMJJokerTile>> fTiles;
  int32_t fDx = 0, fDy = 0;  // the group's offset from its 640 by 480 layout
  tAction<tMJJokerChoiceDialog> fOk;
  tValueI<tString> fString;
};
