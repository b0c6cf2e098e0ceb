/*
 * Answers file dialogs from a queue that a test fills, and logs each request to stderr. An
 * installed backend takes the place of this one until null is set again.
 */
#include <cstdio>

#include "platform/tFileDialogBackend.h"
#include "platform/headless/tHeadlessFileDialogs.h"

namespace {
tFileDialogBackend* gInstalled = nullptr;
}

tFileDialogBackend& gFileDialogBackend() { return gInstalled != nullptr ? *gInstalled : gHeadlessFileDialogs(); }
void gSetFileDialogBackend(tFileDialogBackend* backend) { gInstalled = backend; }

tHeadlessFileDialogs& gHeadlessFileDialogs() {
  static tHeadlessFileDialogs sDialogs;
  return sDialogs;
}

bool tHeadlessFileDialogs::mChoose(bool forSaving, const std::string& name, const std::string& extension,
                                   const std::string& folder, std::string& chosen) {
  ++fAsked;
  // Stays empty when the queue has run out, so an unscripted dialog counts as cancelled instead of
  // waiting.
  std::string answer;
  if (!fAnswers.empty()) {
    answer = fAnswers.front();
    fAnswers.pop_front();
  }
  std::fprintf(stderr, "[file chooser] %s name=\"%s\" extension=\"%s\" folder=\"%s\" -> %s\n",
               forSaving ? "save" : "open", name.c_str(), extension.c_str(), folder.c_str(),
               answer.empty() ? "cancel" : answer.c_str());
  // On cancel, chosen keeps the caller's value.
  if (answer.empty()) return false;
  chosen = answer;
  return true;
}
