// Message boxes as the platform shows them.
//
// Kinds: 0 OK, 1 OK and Cancel, 2 Yes and No, 3 Yes, No and Cancel (any other kind acts as 0).
// Answers: OK 0, Cancel 1, Yes 2, No 3. Texts are UTF-8.
//
// Until a display backend installs itself, boxes are answered headless: from the environment
// variable J8_ANSWERS (a comma-separated list of ok, cancel, yes, no, used one per box in order),
// else with the box's default (its first button), and every box is logged to standard error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum eMessageBoxAnswer : int { kAnswerOk = 0, kAnswerCancel = 1, kAnswerYes = 2, kAnswerNo = 3 };

class tMessageBoxBackend {
 public:
  virtual ~tMessageBoxBackend() = default;
  virtual int mShow(const std::string& title, const std::string& text, int kind) = 0;
};

// Timer work of the main thread that must go on while a box is open: the mixer's refill, so
// that sound does not cut out. A backend whose box blocks the main thread shows it through
// gRunModalBox, which runs the work every `periodMs` on a thread of its own until the box has
// closed. The main thread waits inside the box meanwhile, so the work never runs beside other
// engine code. A failure the work throws stops it and is thrown again from gRunModalBox once the
// box has closed. Main thread only; null work (or a period of 0) runs nothing.
using tModalTimerWork = void (*)();
void gSetModalTimerWork(tModalTimerWork work, uint32_t periodMs);
int gRunModalBox(const std::function<int()>& box);

tMessageBoxBackend& gMessageBoxBackend();
// Installs a backend (the SDL window, or a test's); null puts the headless one back.
void gSetMessageBoxBackend(tMessageBoxBackend* backend);
