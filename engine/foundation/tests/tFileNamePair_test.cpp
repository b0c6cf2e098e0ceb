/*
 * Turns names written in data files into session paths, relative to a given folder or from the
 * root, and checks which names pass as plain file names. Results are compared as paths of the
 * operating system, so the tests see where a name really leads.
 */
#include "engine/foundation/tFileNamePair.h"

#include <gtest/gtest.h>

#include "testsupport/tFileSystemFixture.h"

namespace {

using tFileNamePairTest = tFileSystemTest;

TEST_F(tFileNamePairTest, ParsesRelativeAndRootedNames) {
  mMakeFolder("prog/Help");
  mMakeFolder("prog/Images");
  mStart();
  const tDir help = mFolder("prog/Help");
  const std::string program = fProgram.string();
  EXPECT_EQ(mOSPath(gMakeSessionPath("../Images/a.jpg", help)), program + "/Images/a.jpg");
  EXPECT_EQ(mOSPath(gMakeSessionPath("//C:/Games/x.txt", help)), "/Games/x.txt");
  EXPECT_EQ(mOSPath(gMakeSessionPath("/Games/x.txt", help)), "/Games/x.txt");
  EXPECT_EQ(mOSPath(gMakeSessionPath("c:/Games/x.txt", help)), "/Games/x.txt");
  EXPECT_FALSE(gMakeSessionPath("//NoSuchVolume/x.txt", help).mIsValid());
  // One step up per character of the program path is more than it has folders, so the name climbs
  // past the root and is refused.
  std::string tooFar;
  for (size_t i = 0; i < fProgram.string().size(); ++i) tooFar += "../";
  EXPECT_FALSE(gMakeSessionPath(tString::mFromUTF8(tooFar + "x.txt"), help).mIsValid());
  EXPECT_FALSE(gMakeSessionPath("a.txt", tDir()).mIsValid());

  const tFileNamePair& pair = gFileNamePair();
  EXPECT_EQ(mOSPath(pair.mMakeDir("Art/Tiles/", help)), program + "/Help/Art/Tiles");
  // Without the trailing slash the last part counts as a file name and is dropped, so Tiles is
  // missing here.
  EXPECT_EQ(mOSPath(pair.mMakeDir("Art/Tiles", help)), program + "/Help/Art");
  EXPECT_EQ(mOSPath(pair.mMakePathInCurrent("saved.sav")), fHome.string() + "/saved.sav");
  const tPath beside = pair.mMakePathBeside("b.txt", gMakeSessionPath("a.txt", help));
  EXPECT_EQ(mOSPath(beside), program + "/Help/b.txt");
  EXPECT_FALSE(pair.mMakePathBeside("b.txt", tPath()).mIsValid());
  EXPECT_EQ(gThrownText([&] { gMakeSessionPath("Art/", help); }),
            "Invalid named object requested for filesystem binding.");
}

TEST(tPlainFileNameTest, OnlyPlainNamesPass) {
  for (const char* name : {"layout.pat", "Saved Game 1", "a.b.c", "x"}) EXPECT_TRUE(gIsPlainFileName(name)) << name;
  for (const char* name : {"", ".", "..", ".hidden", "a/b", "a\\b", "C:x", "a..b", "../x", "tab\there"})
    EXPECT_FALSE(gIsPlainFileName(name)) << name;
  // 255 characters is the longest name accepted; 256 is refused.
  EXPECT_TRUE(gIsPlainFileName(tString(std::string(255, 'n').c_str())));
  EXPECT_FALSE(gIsPlainFileName(tString(std::string(256, 'n').c_str())));
}

}  // namespace
