// Scripts of cast descriptions assembled from text beside the description and given to groups
// by name.
#include "tools/castc/tCastScripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/cast/tGroupAsset.h"
#include "tools/castc/tCastDescription.h"
#include "tools/scriptasm/tScriptAssembler.h"

namespace fs = std::filesystem;

namespace {

// Script sources live in a folder named after the running test, so tests that run side by side
// don't write into one another's files. The descriptions name the sources relative to that folder,
// which mBuild passes to the builder.
class tCastScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fFolder = fs::temp_directory_path() / ("j8_castscripts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since TearDown doesn't run then.
    fs::remove_all(fFolder);
    fs::create_directories(fFolder);
    mWrite("hover.jsa", ".handler 9 enter\nenter:\n  str \"tIntro.mHover\"\n  action\n  end\n");
    mWrite("old.jsa", ".version 0x97\n.handler 0 go\ngo:\n  end\n");
    mWrite("broken.jsa", "\n  frobnicate\n");
  }
  void TearDown() override { fs::remove_all(fFolder); }
  void mWrite(const std::string& name, const std::string& text) { std::ofstream(fFolder / name) << text; }
  bool mBuild(const std::string& description, tCastWriter& writer, std::string& error) {
    return gBuildCastFromDescription(description, fFolder.string(), writer, error);
  }
  fs::path fFolder;
};

TEST_F(tCastScriptsTest, GroupsTakeNamedScripts) {
  tCastWriter writer;
  std::string error;
  ASSERT_TRUE(mBuild("file test\nscript hover source=hover.jsa\nsprite a rect 2 2 1\ngroup g a@0,0 script=hover\n", writer, error))
      << error;
  const auto* group = dynamic_cast<const tVisGroupAsset*>(writer.mGetLocal(writer.mFindLocal("g")));
  ASSERT_NE(group, nullptr);
  tAssembledScript expected;
  // This is the text SetUp writes to hover.jsa, assembled directly, so the two must change
  // together. The comparison covers the whole record and not just its bytecode.
  ASSERT_TRUE(gAssembleScript(".handler 9 enter\nenter:\n  str \"tIntro.mHover\"\n  action\n  end\n", expected, error));
  EXPECT_EQ(group->fScript, expected.fRecord);
  EXPECT_EQ(group->fCells.size(), 1u);
}

TEST_F(tCastScriptsTest, ErrorsNameTheLineAndTheScript) {
  // The first line number counts lines of the description; a fault inside a script adds the
  // script's name and its own line. The 0x97 of old.jsa is reported in decimal, 9 * 16 + 7 = 151.
  struct tCase {
    const char* fDescription;
    const char* fError;
  } cases[] = {
      {"file test\nscript s source=missing.jsa\n", "line 2: cannot read missing.jsa"},
      {"file test\nscript s source=broken.jsa\n", "line 2: broken.jsa: line 2: unknown mnemonic 'frobnicate'"},
      {"file test\nscript s source=old.jsa\n", "line 2: old.jsa: written for version 151, the cast's assets have 153"},
      {"file test\nscript s source=hover.jsa code=0f\n", "line 2: a script from source= has no other options"},
      {"file test\nscript s source=hover.jsa\nscript s source=hover.jsa\n", "line 3: script 's' is defined twice"},
  };
  // A new writer and error string for each case keep one failed build from affecting the next.
  for (const tCase& c : cases) {
    tCastWriter writer;
    std::string error;
    EXPECT_FALSE(mBuild(c.fDescription, writer, error)) << c.fDescription;
    EXPECT_EQ(error, c.fError) << c.fDescription;
  }
}

}  // namespace
