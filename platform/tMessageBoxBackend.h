// Message boxes as the platform shows them.
//
// Kinds: 0 OK, 1 OK and Cancel, 2 Yes and No, 3 Yes, No and Cancel (any other kind acts as 0).
// Answers: OK 0, Cancel 1, Yes 2, No 3. Texts are UTF-8.
//
// Until a display backend installs itself, boxes are answered headless: from the environment
// variable J8_ANSWERS (a comma-separated list of ok, cancel, yes, no, used one per box in order),
// else with the box's default (its first button), and every box is logged to standard error.
#pragma once

#include <string>

enum eMessageBoxAnswer : int { kAnswerOk = 0, kAnswerCancel = 1, kAnswerYes = 2, kAnswerNo = 3 };

class tMessageBoxBackend {
 public:
  virtual ~tMessageBoxBackend() = default;
  virtual int mShow(const std::string& title, const std::string& text, int kind) = 0;
};

tMessageBoxBackend& gMessageBoxBackend();
// Installs a backend (the SDL window, or a test's); null puts the headless one back.
void gSetMessageBoxBackend(tMessageBoxBackend* backend);
