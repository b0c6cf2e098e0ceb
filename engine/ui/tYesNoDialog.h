// tYesNoDialog: the question dialog ("dYesNoDialog", scope "tYesNoDialog"): a text and the Yes
// and No buttons, which close it and store the answer in the caller's word: 0 yes, 1 no, and 2
// while unanswered (set at construction, and again by mSetUnanswered). Callers poll the word,
// which must outlive the dialog, or are called with the answer. Every key is swallowed, unless
// the keys answer (the quit question): Enter yes, Escape no. The game is paused while it is open
// (tDialogPause.h). While the mah-jongg table plays fast (gMJFastPlayFlag), a question left
// unanswered for 50 seconds of the tick clock answers yes by itself, so that a table of computer
// players never stalls on it. Opened on the game's dialog layer with tDialogObj::mOpen, which
// owns it from then on.
#pragma once

#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/tDialogPause.h"

// Set and cleared by the mah-jongg table manager.
extern uint8_t gMJFastPlayFlag;

class tYesNoDialog : public tCorvaneDialogHandler {
 public:
  static constexpr uint32_t kFastPlayAnswerMilliseconds = 50000;
  static constexpr int32_t kYes = 0;
  static constexpr int32_t kNo = 1;
  static constexpr int32_t kUnanswered = 2;

  tYesNoDialog(const tString& text, int32_t* result, bool literal);

  bool mHandleEvent(tEvtRecord& event) override;
  void mIdle() override;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dYesNoDialog"); }
  void mAfterLoad(tVisObject* group) override {
    mCentreOnStage(group);
    fPause.mHold();
  }
  void mSetUnanswered();
  // Enter answers yes and Escape no.
  void mSetKeysAnswer() { fKeysAnswer = true; }
  // Called with the answer once the dialog has closed.
  using tOnAnswer = void (*)(int32_t answer, intptr_t data);
  void mSetOnAnswer(tOnAnswer onAnswer, intptr_t data) {
    fOnAnswer = onAnswer;
    fOnAnswerData = data;
  }

 private:
  static uint32_t mOnYes(tYesNoDialog* dialog, intptr_t a, intptr_t b);
  static uint32_t mOnNo(tYesNoDialog* dialog, intptr_t a, intptr_t b);
  void mAnswer(int32_t answer);

  tAction<tYesNoDialog> fYes;
  tAction<tYesNoDialog> fNo;
  tString fText;
  tValueI<tString> fTextValue;
  bool fLiteral;
  int32_t* fResult;
  bool fKeysAnswer = false;
  tOnAnswer fOnAnswer = nullptr;
  intptr_t fOnAnswerData = 0;
  bool fThought = false;
  uint32_t fFirstThink = 0;  // tick clock of the first think
  tDialogPauseHold fPause;
};
