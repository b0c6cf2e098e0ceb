// The script machine's record and code bytes.
#include <gtest/gtest.h>

#include "engine/script/tMachine.h"

namespace {

TEST(tMachineTest, CopiesTheRecordAndItsCodeBytes) {
  tScriptData script;
  script.fVariables = {{"n", 1}};
  script.fBytecode.mAppendChar(char16_t(0x0F));
  script.fBytecode.mAppendChar(char16_t(0x1FF));  // only the low byte counts
  tMachine machine;
  EXPECT_FALSE(machine.mHasCode());
  machine.mCopyScript(script);
  EXPECT_EQ(machine.mGetScript(), script);
  EXPECT_EQ(machine.mGetCode(), (std::vector<uint8_t>{0x0F, 0xFF, 0x00}));
  machine.mCopyScript(tScriptData());
  EXPECT_FALSE(machine.mHasCode());
}

}  // namespace
