// A started file system (testsupport/tFileSystemFixture.h) with the preferences and the clock
// parts, a program folder that holds the game's string tables, and the game's stage, whose
// start-up the tests run and whose shut-down the fixture runs. Message boxes are recorded.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tgPrefs.h"
#include "game/app/tMyStage.h"
#include "platform/tMessageBoxBackend.h"
#include "testsupport/tFileSystemFixture.h"

// Boxes answered OK (Yes to a question), each recorded as "title|text".
class tStageTestBoxes : public tMessageBoxBackend {
 public:
  tStageTestBoxes() { gSetMessageBoxBackend(this); }
  ~tStageTestBoxes() override { gSetMessageBoxBackend(nullptr); }
  int mShow(const std::string& title, const std::string& text, int kind) override {
    fBoxes.push_back(title + "|" + text);
    return kind == 2 || kind == 3 ? kAnswerYes : kAnswerOk;
  }
  std::vector<std::string> fBoxes;
};

class tStageTest : public tFileSystemTest {
 protected:
  static constexpr const char* kTables[] = {"ustrings.txt", "ufortune.txt", "ufortune2.txt", "ukidsfort.txt",
                                            "uk2fort.txt",  "ucontext.txt", "uspecial.txt",  "uscoring.txt"};

  void SetUp() override {
    tFileSystemTest::SetUp();
    // A mah-jongg table started here has a computer player at the person's seat; a test of the
    // person's seat unsets it.
    setenv("J8_MJ_COMPUTER_SEAT", "1", 1);
    fQuiet = gDebugQuiet;
    fPrefs = std::make_unique<tgPrefsPart>();
    fClock = std::make_unique<twClock>();
    for (const char* table : kTables) mWriteTable(std::string("prog/Strings/") + table, {{"tFrom", table}});
    mWrite("prog/FONTID.NDX", "");  // no fonts: the start-up only needs the index to be there
  }
  void TearDown() override {
    if (fStage) {
      if (fStarted) fStage->mShutDown();
      fStage.reset();
    }
    gDebugQuiet = fQuiet;
    unsetenv("J8_MJ_COMPUTER_SEAT");
    tFileSystemTest::TearDown();
    fClock.reset();
    fPrefs.reset();
  }

  // A UTF-16 string-tag file of (tag, text) entries.
  void mWriteTable(const std::string& relative, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string bytes = "\xFF\xFE";
    for (const auto& [tag, text] : entries) {
      for (char c : "|" + tag + "|" + text + "\r\n") {
        bytes.push_back(c);
        bytes.push_back('\0');
      }
    }
    mWrite(relative, bytes);
  }

  // Starts the parts and runs the stage's start-up.
  bool mStartStage() {
    mStart();
    fStage = std::make_unique<tMyStage>();
    fStarted = true;
    return fStage->mStartUp();
  }

  std::vector<std::string> mSearchFolderNames() {
    std::vector<std::string> names;
    const std::string root = fRoot.string() + "/";
    for (const tDir& folder : gGetSearchFolders()) {
      std::string path = mOSPath(folder);
      if (path.rfind(root, 0) == 0) path = path.substr(root.size());
      names.push_back(path);
    }
    return names;
  }

  std::unique_ptr<tgPrefsPart> fPrefs;
  std::unique_ptr<twClock> fClock;
  std::unique_ptr<tMyStage> fStage;
  bool fStarted = false;
  uint8_t fQuiet = 0;
  tStageTestBoxes fBoxes;
};
