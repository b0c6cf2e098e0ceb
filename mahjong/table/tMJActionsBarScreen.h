// tMJActionsBarScreen: the person's seat on the stage. Once a frame it opens the actions bar's
// dialog on a dialog object of its own and keeps it in step with the bar's model, and opens the
// claim notice or the joker dialog the table holds on a second one, closing each once the table
// has let its model go. It owns both dialog objects (its children, made once it is on a stage);
// the stage adds it beside the table, and the table owns it (tMJManager::fPersonScreen). Main
// thread only.
#pragma once

#include <memory>

#include "engine/gfx/tVisObject.h"

class tDialogObj;
class tMJActionsDialog;
class tMJClaimNotice;
class tMJClaimNoticeDialog;
class tMJJokerChoiceDialog;
class tMJJokerDialog;
class tMJManager;

class tMJActionsBarScreen : public tVisObject {
 public:
  explicit tMJActionsBarScreen(tMJManager& table);
  ~tMJActionsBarScreen() override;
  void mIdle() override;

 private:
  void mSyncDialogs();

  tMJManager& fTable;
  std::unique_ptr<tDialogObj> fBarLayer;
  std::unique_ptr<tDialogObj> fDialogLayer;
  tMJActionsDialog* fBar = nullptr;
  bool fBarTried = false;
  tMJClaimNotice* fShownNotice = nullptr;
  tMJClaimNoticeDialog* fNoticeDialog = nullptr;
  tMJJokerDialog* fShownJoker = nullptr;
  tMJJokerChoiceDialog* fJokerDialog = nullptr;
};
