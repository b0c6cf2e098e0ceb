/*
 * Runs a yes/no question whose answer may come from a button, a key or the fast-play timer. All
 * three meet in mAnswer, which closes the dialog, stores the result and calls the callback.
 */
#include "engine/ui/tYesNoDialog.h"

#include "engine/foundation/tClock.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tOkDialog.h"

// Nonzero makes waiting dialogs answer yes by themselves after a delay.
uint8_t gMJFastPlayFlag = 0;

tYesNoDialog::tYesNoDialog(const tString& text, int32_t* result, bool literal)
    : fText(text), fLiteral(literal), fResult(result) {
  mSetUnanswered();
  mSetWantsIdle(true);
}

void tYesNoDialog::mIdle() {
  const uint32_t now = gGetTicks();
  if (!fThought) {
    fThought = true;
    fFirstThink = now;
  }
  // The unsigned difference stays right when the tick counter wraps round.
  if (gMJFastPlayFlag != 0 && now - fFirstThink > kFastPlayAnswerMilliseconds) {
    mAnswer(kYes);
    return;
  }
  tCorvaneDialogHandler::mIdle();
}

void tYesNoDialog::mSetUnanswered() {
  // The caller's integer must outlive the dialog, as the answer is written there later.
  if (fResult != nullptr) *fResult = kUnanswered;
}

void tYesNoDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fYes.mSet(&tYesNoDialog::mOnYes, this);
  fNo.mSet(&tYesNoDialog::mOnNo, this);
  mPublishScope("tYesNoDialog");
  mPublish(fTextValue, "mText");
  mPublish(fYes, "mYes");
  mPublish(fNo, "mNo");
  fTextValue.mSet(gDialogText(fText, fLiteral));
}

bool tYesNoDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (event.fType != kEvtKey) return false;
  if (fKeysAnswer) {
    const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
    if (key == kKeyEnter) mAnswer(kYes);
    if (key == kKeyEscape) mAnswer(kNo);
  }
  // Key events are consumed even when keys may not answer.
  return true;
}

uint32_t tYesNoDialog::mOnYes(tYesNoDialog* dialog, intptr_t, intptr_t) {
  dialog->mAnswer(kYes);
  return 0;
}

uint32_t tYesNoDialog::mOnNo(tYesNoDialog* dialog, intptr_t, intptr_t) {
  dialog->mAnswer(kNo);
  return 0;
}

void tYesNoDialog::mAnswer(int32_t answer) {
  tDialogObj* dialog = mGetDialog();
  // Once the handler is detached, a second answer does nothing.
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  // Copied before the handler is removed, so the steps after that need no member. The result is
  // stored before the callback, which can already read it.
  int32_t* result = fResult;
  const tOnAnswer onAnswer = fOnAnswer;
  const intptr_t data = fOnAnswerData;
  // The pause ends with the answer, before it is acted on; the handler goes at the frame's end.
  fPause.mRelease();
  dialog->mClose();
  dialog->mRemoveHandler();
  if (result != nullptr) *result = answer;
  if (onAnswer != nullptr) onAnswer(answer, data);
}
