#pragma once

#include <deque>
#include <string>

#include "platform/tFileDialogBackend.h"

// Headless chooser: answers are taken one per dialog, in order; an empty answer cancels.
class tHeadlessFileDialogs : public tFileDialogBackend {
 public:
  bool mChoose(bool forSaving, const std::string& name, const std::string& extension, const std::string& folder,
               std::string& chosen) override;
  void mPushAnswer(const std::string& path) { fAnswers.push_back(path); }
  void mClear() { fAnswers.clear(); }
  int mAsked() const { return fAsked; }

 private:
  std::deque<std::string> fAnswers;
  int fAsked = 0;
};

tHeadlessFileDialogs& gHeadlessFileDialogs();
