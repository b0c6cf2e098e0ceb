// The dialogs after a mah-jongg hand and game, on the game's dialog layer, one open at a time:
// each button closes its dialog and opens the next of the chain. The breakdown
// (tMJScoreBreakdownDialog: the elements of a hand, six lines at a time; a Japanese double win
// shows both winners') leads to the score dialog of the rule set (tMJScoreDialog, Chinese and
// Western, with a breakdown button per player; tMJJapaneseScoreDialog), or through Hide to the
// score box (tMJScoreBox); the American page (tMJAmericanScoreBreakdownDialog) shows the money.
// Closing the last of the chain tells the table that the user is ready for the next hand, unless
// the game is over; then the results (tMJFinalResultsDialog, tMJJapaneseResultsDialog) follow and
// their OK offers the user's result to the rule set's wall-of-fame page. Enter and Escape run the
// default button, every other key is swallowed, and while the computer plays for the user each
// dialog runs its default at once. What they show comes from tMJScoreSheets.h and tMJResults.h.
// tStageMJDialogs opens the chains for the table (tMJTableDialogs). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "mahjong/table/tMJScoreSheets.h"
#include "mahjong/table/tMJTableView.h"

class tGame;
class tMJManager;
class tScore;

class tMJChainDialog : public tCorvaneDialogHandler {
 public:
  tMJChainDialog(tMJManager& table, tScore* score);

  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  // The button Enter, Escape and the computer take-over press.
  virtual void mDefault() = 0;

  // A text value by its member name (published by mAttach).
  tValueI<tString>& mField(const char* name) { return fFields[name]; }
  const tString mShown(const char* name) { return fFields[name].mGet(); }
  tScore* mRecord() const { return fScore; }

 protected:
  void mPublishFields(const char* scope, std::initializer_list<std::string> names);
  void mClose();
  tGame& mGame() const;
  // The tail of OK: ready for the next hand unless the game is over.
  void mReady();
  void mSetDisabledPart(const char* name, bool disabled);

  tMJManager& fTable;
  tScore* fScore;
  std::map<std::string, tValueI<tString>> fFields;
  bool fClosed = false;
};

class tMJScoreBreakdownDialog : public tMJChainDialog {
 public:
  tMJScoreBreakdownDialog(tMJManager& table, tScore* score, int32_t selected);
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dMJScoreBreakdown"); }
  void mAfterLoad(tVisObject* group) override;
  void mDefault() override { mOnOk(); }

  void mFill();
  void mOnOk();
  void mOnLineDown();
  void mOnLineUp();
  void mOnScoreBox();

  tMJBreakdown fLines;
  int32_t fSelected;

 private:
  template <int kButton>
  static uint32_t mOn(tMJScoreBreakdownDialog* dialog, intptr_t, intptr_t);
  tAction<tMJScoreBreakdownDialog> fOk, fDown, fUp, fHide;
};

class tMJScoreBox : public tMJChainDialog {
 public:
  using tMJChainDialog::tMJChainDialog;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dMJScoreBox"); }
  void mAfterLoad(tVisObject* group) override;
  void mDefault() override { mOnShow(); }
  void mIdle() override;
  void mOnOK();
  void mOnShow();

 private:
  template <int kButton>
  static uint32_t mOn(tMJScoreBox* dialog, intptr_t, intptr_t);
  tAction<tMJScoreBox> fOk, fShow;
};

// Chinese and Western (`japanese` false) or Japanese.
class tMJScoreDialog : public tMJChainDialog {
 public:
  tMJScoreDialog(tMJManager& table, tScore* score, bool japanese = false);
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup(fJapanese ? "dMJJapaneseScore" : "dMJScore"); }
  void mAfterLoad(tVisObject* group) override;
  void mDefault() override { mOnOk(); }
  void mFillColumn(tScore* score);
  void mOnOk();
  void mOnClose();
  void mOnNext();
  void mOnPrevious();
  void mOpenBreakdown(int32_t player);

 private:
  template <int kButton>
  static uint32_t mOn(tMJScoreDialog* dialog, intptr_t, intptr_t);
  bool fJapanese;
  tAction<tMJScoreDialog> fOk, fCancel, fNext, fPrevious, fPlayers[4];
};

class tMJJapaneseScoreDialog : public tMJScoreDialog {
 public:
  tMJJapaneseScoreDialog(tMJManager& table, tScore* score) : tMJScoreDialog(table, score, true) {}
};

class tMJAmericanScoreBreakdownDialog : public tMJChainDialog {
 public:
  using tMJChainDialog::tMJChainDialog;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dMJAmericanScore"); }
  void mAfterLoad(tVisObject* group) override;
  void mDefault() override { mOnContinue(); }
  void mShowPage(tScore* score);
  void mOnContinue();
  void mOnSave();
  void mOnExit();
  void mOnNext();
  void mOnPrevious();
  void mOnScoreBox();

 private:
  template <int kButton>
  static uint32_t mOn(tMJAmericanScoreBreakdownDialog* dialog, intptr_t, intptr_t);
  tAction<tMJAmericanScoreBreakdownDialog> fButtons[6];
};

// The final standings (Japanese: in thousands); OK offers the user's result to the wall of fame.
class tMJFinalResultsDialog : public tMJChainDialog {
 public:
  using tMJChainDialog::tMJChainDialog;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dMJJapaneseResults"); }
  void mAfterLoad(tVisObject* group) override;
  void mDefault() override { mOnOk(); }
  void mOnOk();

  int32_t fUserResult = 0;
  // The score and page the wall of fame was offered (-1 before OK).
  int32_t fOffered = -1;
  uint32_t fOfferedPage = 0;

 private:
  static uint32_t mOk(tMJFinalResultsDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnOk();
    return 0;
  }
  tAction<tMJFinalResultsDialog> fNewGame;
};
class tMJJapaneseResultsDialog : public tMJFinalResultsDialog {
 public:
  using tMJFinalResultsDialog::tMJFinalResultsDialog;
};

// Games finished since the program started.
extern int32_t gMJGamesFinished;

// The table's dialogs on the stage: the breakdown (or the American page) after each hand, the
// results after the game.
class tStageMJDialogs : public tMJTableDialogs {
 public:
  bool mIsDialogOpen() override;
  void mOpenScore(tMJManager& table, tScore& score) override;
  void mOpenResults(tMJManager& table, tScore* scores) override;
};
tStageMJDialogs& gStageMJDialogs();
// What the wall of fame was last offered by a mah-jongg game (page 0 before any).
struct tMJWallOfFameOffer {
  uint32_t fPage = 0;
  int32_t fScore = 0;
};
extern tMJWallOfFameOffer gLastMJWallOfFameOffer;
