// A broken rule (tAssertFailure) raised below a place that handles the failures it expects, a
// short read, a refused write or a damaged cast, reaches that place's caller unchanged: nothing
// on the way turns it into a data error, a false answer or a log line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tCastStream.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tgPrefs.h"
#include "testsupport/tFileSystemFixture.h"

namespace {

// The POSIX backend whose reads and writes break a rule while fBreak is set.
class tBrokenTransfers : public tPosixFileSystem {
 public:
  tBrokenTransfers(const std::filesystem::path& program, const std::filesystem::path& current) {
    mSetProgramFile(program.string());
    mSetCurrentFolder(current.string());
    gSetFileSystemBackend(this);
  }
  ~tBrokenTransfers() override { gSetFileSystemBackend(nullptr); }
  int64_t mRead(int64_t handle, uint64_t offset, void* buffer, uint32_t count) override {
    if (fBreak) J8_UNREACHABLE("a read's rule");
    return tPosixFileSystem::mRead(handle, offset, buffer, count);
  }
  int64_t mWrite(int64_t handle, uint64_t offset, const void* buffer, uint32_t count) override {
    if (fBreak) J8_UNREACHABLE("a write's rule");
    return tPosixFileSystem::mWrite(handle, offset, buffer, count);
  }
  bool fBreak = false;
};

// The text of the broken rule that reached the test, or what came instead.
template <class tCall>
std::string gBrokenRule(tCall call) {
  try {
    call();
  } catch (const tAssertFailure& failure) {
    return failure.what();
  } catch (const std::exception& other) {
    return std::string("another failure: ") + other.what();
  }
  return "(swallowed)";
}

class tBrokenRulesTest : public tFileSystemTest {};

TEST_F(tBrokenRulesTest, AStreamReadOrWritePassesABrokenRuleOn) {
  tBrokenTransfers backend(fProgram / "pairlock", fHome);
  mWrite("prog/data.bin", "0123456789");
  mStart();
  std::unique_ptr<tCastFileStream> stream = tCastFileStream::mOpenRead((fProgram / "data.bin").string());
  ASSERT_NE(stream, nullptr);
  backend.fBreak = true;
  char bytes[4] = {};
  EXPECT_EQ(gBrokenRule([&] { stream->mReadBytes(bytes, 4); }), "a read's rule");
  backend.fBreak = false;

  std::unique_ptr<tCastFileStream> written = tCastFileStream::mCreate((fProgram / "out.bin").string());
  ASSERT_NE(written, nullptr);
  backend.fBreak = true;
  EXPECT_EQ(gBrokenRule([&] {
              written->mWriteBytes("0123", 4);
              written->mFlush();
            }),
            "a write's rule");
  backend.fBreak = false;
}

TEST_F(tBrokenRulesTest, ThePreferencesPassABrokenRuleOn) {
  tBrokenTransfers backend(fProgram / "pairlock", fHome);
  auto prefsPart = std::make_unique<tgPrefsPart>();
  mWrite("home/Prefs", "a=1\r\n");
  mStart();
  backend.fBreak = true;
  EXPECT_EQ(gBrokenRule([&] { gGetPrefsPart()->mOpenPrefs(tPath()); }), "a read's rule");
  backend.fBreak = false;
  gPartsShutdown();
}

TEST(tBrokenRules, ACastLoadPassesABrokenRuleOnAndKeepsNothing) {
  class tBrokenStream : public tCastMemStream {
   public:
    tBrokenStream() : tCastMemStream(std::vector<uint8_t>(64, 0)) {}
    void mReadBytes(void*, uint32_t) override { J8_UNREACHABLE("a cast read's rule"); }
  };
  gGetCastMgr().mSetFileOpener([](const std::string&) { return std::make_unique<tBrokenStream>(); });
  EXPECT_EQ(gBrokenRule([] { gGetCastMgr().mLoadCast("main.jdx"); }), "a cast read's rule");
  gGetCastMgr().mRelease();
  gGetCastMgr().mSetFileOpener(nullptr);
}

}  // namespace
