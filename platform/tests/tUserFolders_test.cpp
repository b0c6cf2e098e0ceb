/*
 * Checks that the writable folder is worked out afresh from the environment at each call, and that
 * the program's folder is an existing directory.
 */
#include "platform/tUserFolders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

namespace {

TEST(tUserFolders, WritableFolderFollowsTheEnvironment) {
  const std::string base = testing::TempDir() + "j8-folders";
  // The trailing slash is dropped from the result, and the folder exists once the call returns.
  setenv("J8_HOME", (base + "/home/").c_str(), 1);
  EXPECT_EQ(gWritableFolder(), base + "/home");
  struct stat info {};
  EXPECT_EQ(stat((base + "/home").c_str(), &info), 0);

  unsetenv("J8_HOME");
  setenv("XDG_DATA_HOME", (base + "/xdg").c_str(), 1);
  EXPECT_EQ(gWritableFolder(), base + "/xdg/pairlock");
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  setenv("HOME", (base + "/user").c_str(), 1);
  EXPECT_EQ(gWritableFolder(), base + "/user/.local/share/pairlock");
  unsetenv("XDG_DATA_HOME");
}

TEST(tUserFolders, ProgramFolderHoldsTheExecutable) {
  const std::string folder = gProgramFolder();
  // An empty path ends the test here, before stat is asked about it.
  ASSERT_FALSE(folder.empty());
  struct stat info {};
  EXPECT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

}  // namespace
