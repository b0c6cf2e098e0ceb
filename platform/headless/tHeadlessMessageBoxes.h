#pragma once

#include <string>

#include "platform/tMessageBoxBackend.h"

// The headless backend: scripted answers, logged boxes.
class tHeadlessMessageBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string& title, const std::string& text, int kind) override;
  // Replaces the scripted answers (a J8_ANSWERS-style list); tests use it instead of the environment.
  void mSetAnswers(const std::string& answers);
  void mSetLogging(bool on) { fLogging = on; }

 private:
  void mLoadFromEnvironment();
  bool fLoaded = false;
  bool fLogging = true;
  std::string fAnswers;  // what remains of the list
};

tHeadlessMessageBoxes& gHeadlessMessageBoxes();
