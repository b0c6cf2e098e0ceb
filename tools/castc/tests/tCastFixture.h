// A cast manager that reads the builder's output from a folder of the test's own, so the tests
// never touch the program's data tree.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "tools/castc/tCastDescription.h"

namespace fs = std::filesystem;

// A file of the test's folder read whole, as the builder's output stands on disc; null when absent.
inline std::unique_ptr<tCastMemStream> gReadFolderFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::make_unique<tCastMemStream>(std::move(bytes));
}

struct tCastFixture : ::testing::Test {
  void SetUp() override {
    fFolder = fs::temp_directory_path() /
              ("j8_cast_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(fFolder);
    fs::create_directories(fFolder);
    fCast.mSetFileOpener(
        [this](const std::string& name) -> std::unique_ptr<tCastStream> { return gReadFolderFile(fFolder / name); });
  }
  void TearDown() override {
    fCast.mRelease();
    fs::remove_all(fFolder);
  }
  void mBuild(const std::string& description) {
    tCastWriter writer;
    std::string error;
    ASSERT_TRUE(gBuildCastFromDescription(description, fFolder.string(), writer, error)) << error;
    ASSERT_TRUE(gWriteCast(writer, fFolder.string(), "main.jdx", error)) << error;
  }
  std::string mTagOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const tJ8EngineErr& error) {
      EXPECT_EQ(error.mGetCode(), 1);
      return error.mGetMessage().mToUTF8();
    }
    return "no error";
  }

  fs::path fFolder;
  tCastMgr fCast;
};
