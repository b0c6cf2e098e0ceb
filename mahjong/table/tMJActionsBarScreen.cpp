#include "mahjong/table/tMJActionsBarScreen.h"

#include "engine/cast/tCastMgr.h"
#include "engine/ui/tDialogObj.h"
#include "mahjong/table/tMJActionsBarDialog.h"
#include "mahjong/table/tMJClaimNotices.h"
#include "mahjong/table/tMJJokerDialog.h"
#include "mahjong/table/tMJManager.h"

tMJActionsBarScreen::tMJActionsBarScreen(tMJManager& table) : fTable(table) { mSetWantsIdle(true); }

tMJActionsBarScreen::~tMJActionsBarScreen() {
  // The dialogs' handlers go with their dialog objects.
  fDialogLayer.reset();
  fBarLayer.reset();
}

void tMJActionsBarScreen::mIdle() {
  mSyncDialogs();
  tVisObject::mIdle();
}

void tMJActionsBarScreen::mSyncDialogs() {
  if (fTable.mGetActionsBar() == nullptr || mGetStage() == nullptr) return;
  if (fBarLayer == nullptr) {
    for (std::unique_ptr<tDialogObj>* layer : {&fBarLayer, &fDialogLayer}) {
      *layer = std::make_unique<tPairlockDialogObj>();
      mAddChild(layer->get());
      (*layer)->mResetBounds();
    }
    // The layers draw inside the screen's bounds: the whole stage.
    mSetBoundsFromRect(fBarLayer->mGetBounds());
  }
  tDialogObj& barLayer = *fBarLayer;
  tDialogObj& dialogLayer = *fDialogLayer;
  // One try: a cast without the bar's group has said so once.
  if (!fBarTried && !barLayer.mIsOpen() && gFindAssetIdByName("dMJActionButtons") != 0) {
    fBarTried = true;
    auto* bar = new tMJActionsDialog(fTable);
    // The whole screen: the handler lays the row out along the table's bottom edge.
    if (barLayer.mOpen(bar, false) != nullptr) fBar = bar;
  }
  if (fBar != nullptr) fBar->mSync();
  // A notice or joker dialog the table let go closes; the next one the table holds opens.
  tMJClaimNotice* notice = fTable.mGetOpenNotice();
  if (fNoticeDialog != nullptr && notice != fShownNotice) {
    fNoticeDialog->mClose();
    fNoticeDialog = nullptr;
    fShownNotice = nullptr;
  }
  tMJJokerDialog* joker = fTable.mGetJokerDialog();
  if (fJokerDialog != nullptr && joker != fShownJoker) {
    fJokerDialog->mClose();
    fJokerDialog = nullptr;
    fShownJoker = nullptr;
  }
  if (fJokerDialog != nullptr) fJokerDialog->mSyncTiles();
  if (dialogLayer.mIsOpen()) return;
  if (notice != nullptr && fShownNotice == nullptr &&
      gFindAssetIdByName(tMJClaimNotice::mGroupName(notice->mKind())) == 0) {
    notice->mOk();  // no notice to show (a program without its cast): the table goes on as after OK
  } else if (joker != nullptr && fShownJoker == nullptr && notice == nullptr && gFindAssetIdByName("dMJJoker") == 0) {
    joker->mOnOk();
  } else if (notice != nullptr && fShownNotice == nullptr) {
    auto* dialog = new tMJClaimNoticeDialog(*notice);
    if (dialogLayer.mOpen(dialog, false) != nullptr) {
      fNoticeDialog = dialog;
      fShownNotice = notice;
    } else {
      notice->mOk();  // no notice to show: the table goes on as after OK
    }
  } else if (joker != nullptr && fShownJoker == nullptr) {
    auto* dialog = new tMJJokerChoiceDialog(fTable, *joker);
    if (dialogLayer.mOpen(dialog, false) != nullptr) {
      fJokerDialog = dialog;
      fShownJoker = joker;
    } else {
      joker->mOnOk();  // the proposed kind
    }
  }
}
