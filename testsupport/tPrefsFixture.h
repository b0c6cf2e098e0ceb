// Preference-file tests: the file system fixture with the preference service made (the test
// starts the parts), and the paths of files in the writable folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/foundation/tgPrefs.h"
#include "testsupport/tFileSystemFixture.h"

class tPrefsPartTest : public tFileSystemTest {
 protected:
  void SetUp() override {
    tFileSystemTest::SetUp();
    fPrefsPart = std::make_unique<tgPrefsPart>();
  }
  void TearDown() override {
    gPartsShutdown();
    fPrefsPart.reset();
    tFileSystemTest::TearDown();
  }
  tgPrefsPart& mPart() { return *gGetPrefsPart(); }
  tPath mHomePath(const char* name) { return mSession().mGetOSDirectory(6).mGetChildPath(name); }
  bool mExists(const std::string& relative) { return std::filesystem::exists(fRoot / relative); }

  std::unique_ptr<tgPrefsPart> fPrefsPart;
};
