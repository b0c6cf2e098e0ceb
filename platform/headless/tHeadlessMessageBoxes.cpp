/*
 * Answers message boxes without a player, from a comma-separated list of words. The list comes
 * from mSetAnswers or, failing that, from the environment at the first box. Each box takes one
 * word off the front, and falls back to a default when the word does not suit it or none is left.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/tEnvironment.h"
#include "platform/tMessageBoxBackend.h"
#include "platform/headless/tHeadlessMessageBoxes.h"

namespace {

tMessageBoxBackend* gInstalledBackend = nullptr;

bool gKindAllows(int kind, int answer) {
  switch (kind) {
    case 1: return answer == kAnswerOk || answer == kAnswerCancel;
    case 2: return answer == kAnswerYes || answer == kAnswerNo;
    case 3: return answer == kAnswerYes || answer == kAnswerNo || answer == kAnswerCancel;
    default: return answer == kAnswerOk;
  }
}

int gDefaultAnswer(int kind) { return (kind == 2 || kind == 3) ? kAnswerYes : kAnswerOk; }

// Words must match exactly: in "yes,  no" the second word keeps its spaces and is not recognised.
int gParseAnswer(const std::string& word) {
  if (word == "ok") return kAnswerOk;
  if (word == "cancel") return kAnswerCancel;
  if (word == "yes") return kAnswerYes;
  if (word == "no") return kAnswerNo;
  return -1;
}

const char* gAnswerName(int answer) {
  // The order must follow the values of the kAnswer constants, which index this table.
  static const char* const kNames[4] = {"ok", "cancel", "yes", "no"};
  return (answer >= 0 && answer < 4) ? kNames[answer] : "?";
}

}  // namespace

tHeadlessMessageBoxes& gHeadlessMessageBoxes() {
  static tHeadlessMessageBoxes sBoxes;
  return sBoxes;
}

tMessageBoxBackend& gMessageBoxBackend() {
  return gInstalledBackend != nullptr ? *gInstalledBackend : gHeadlessMessageBoxes();
}

void gSetMessageBoxBackend(tMessageBoxBackend* backend) { gInstalledBackend = backend; }

void tHeadlessMessageBoxes::mSetAnswers(const std::string& answers) {
  fAnswers = answers;
  // Marks the list as loaded even when it is empty, so the environment cannot replace a test's
  // answers later.
  fLoaded = true;
}

void tHeadlessMessageBoxes::mLoadFromEnvironment() {
  if (fLoaded) return;
  fLoaded = true;
  fAnswers = gMessageBoxAnswersFromEnvironment();
}

int tHeadlessMessageBoxes::mShow(const std::string& title, const std::string& text, int kind) {
  mLoadFromEnvironment();
  int answer = gDefaultAnswer(kind);
  if (!fAnswers.empty()) {
    const size_t comma = fAnswers.find(',');
    const std::string word = fAnswers.substr(0, comma);
    // The word is removed before it is checked, so a bad one still uses up its turn. With "no,ok",
    // a box of kind 2 gets no; a following box of kind 3 does not allow ok and gets yes. An empty
    // word, as in ",no", gives one box its default.
    fAnswers = (comma == std::string::npos) ? std::string() : fAnswers.substr(comma + 1);
    const int scripted = gParseAnswer(word);
    if (scripted >= 0 && gKindAllows(kind, scripted)) answer = scripted;
  }
  if (fLogging) std::fprintf(stderr, "[message box] %s: %s -> %s\n", title.c_str(), text.c_str(), gAnswerName(answer));
  return answer;
}
