// Message boxes as SDL's own dialogs, over the window when there is one; the main thread's timer
// work goes on while one is open (gRunModalBox). With J8_ANSWERS set the boxes are answered from
// it, logged, as the headless ones are, so that a scripted run under a display never waits.
#pragma once

#include <string>

#include "platform/tMessageBoxBackend.h"

class tSdlWindow;

class tSdlMessageBoxes : public tMessageBoxBackend {
 public:
  explicit tSdlMessageBoxes(tSdlWindow& window) : fWindow(window) {}
  int mShow(const std::string& title, const std::string& text, int kind) override;

 private:
  tSdlWindow& fWindow;
};
