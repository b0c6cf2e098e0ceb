/*
 * Checks how parts are registered, grouped, started, stopped and looked up by type. Constructing a
 * part registers it; after that the calls go in the order gPartsCheckAvailable, gPartsInit,
 * gPartsShutdown. The parts write their starts and stops to one global journal, which the tests
 * compare with the expected order. Registry and journal outlive a single test, so the fixture
 * resets them.
 */
#include "engine/foundation/tPart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gJournal;

// A part that records its starts and stops and can wait for another kind of part.
class tRecordingPart : public tPart {
 public:
  explicit tRecordingPart(std::string name) : fName(std::move(name)) {}
  bool mIsAvailable() override { return fAvailable; }
  // Without a condition the part can start in the first pass.
  bool mCanStartNow() override { return fWaitFor == nullptr || (*fWaitFor)(); }
  void mStart() override { gJournal.push_back("start " + fName); }
  void mStop() override { gJournal.push_back("stop " + fName); }

  std::string fName;
  bool fAvailable = true;
  bool (*fWaitFor)() = nullptr;
};

class tServiceA : public tRecordingPart {
 public:
  using tRecordingPart::tRecordingPart;
};
class tServiceB : public tRecordingPart {
 public:
  using tRecordingPart::tRecordingPart;
  // Parts that call each other the same are put in one group, as alternatives.
  bool mIsSame(const tPart* other) const override { return dynamic_cast<const tServiceB*>(other) != nullptr; }
};

bool gServiceAStarted() { return tPart::mFindPart<tServiceA>() != nullptr; }
bool gNever() { return false; }

class tPartsTest : public testing::Test {
 protected:
  void SetUp() override {
    tPartRegistry::mGet().mResetForTests();
    gJournal.clear();
  }
  void TearDown() override { tPartRegistry::mGet().mResetForTests(); }
};

TEST_F(tPartsTest, NoPartsIsFine) {
  EXPECT_NO_THROW(gPartsCheckAvailable());
  EXPECT_NO_THROW(gPartsInit());
  EXPECT_NO_THROW(gPartsShutdown());
}

TEST_F(tPartsTest, StartsInPassesAndStopsInReverse) {
  tRecordingPart first("first");
  tRecordingPart waiting("waiting");
  waiting.fWaitFor = gServiceAStarted;
  tServiceA a("a");
  tRecordingPart missing("missing");
  missing.fAvailable = false;
  tRecordingPart last("last");

  gPartsRegister(&first);  // a second registration is ignored
  // The five constructors have registered their parts already, so registering first again leaves
  // the count at 5.
  EXPECT_EQ(tPartRegistry::mGet().mRegistered().size(), 5u);

  gPartsCheckAvailable();
  EXPECT_EQ(tPartRegistry::mGet().mAvailable().size(), 4u);
  // Group numbers start at 100 and follow the order of registration.
  EXPECT_EQ(first.mGetGroupId(), 100);
  EXPECT_EQ(waiting.mGetGroupId(), 101);
  EXPECT_EQ(missing.mGetState(), tPart::kRegistered);

  gPartsInit();
  // The first pass skips waiting, because a has not started when its turn comes; the second pass
  // starts it. Stopping reverses this order of starts, not the order of registration.
  EXPECT_EQ(gJournal, (std::vector<std::string>{"start first", "start a", "start last", "start waiting"}));
  EXPECT_EQ(waiting.mGetState(), tPart::kStarted);

  gJournal.clear();
  gPartsShutdown();
  EXPECT_EQ(gJournal, (std::vector<std::string>{"stop waiting", "stop last", "stop a", "stop first"}));
  EXPECT_EQ(a.mGetState(), tPart::kStarted);  // states stay as they were
}

TEST_F(tPartsTest, AlternativesShareAGroup) {
  tServiceB one("b1");
  tRecordingPart other("other");
  tServiceB two("b2");
  gPartsCheckAvailable();
  EXPECT_EQ(one.mGetGroupId(), 100);
  EXPECT_EQ(other.mGetGroupId(), 101);
  // The second tServiceB joins the group of the first, even though another part was registered
  // between them.
  EXPECT_EQ(two.mGetGroupId(), 100);
}

TEST_F(tPartsTest, AStartThatNeverBecomesPossibleThrows) {
  tRecordingPart ok("ok");
  tRecordingPart stuck("stuck");
  stuck.fWaitFor = gNever;
  gPartsCheckAvailable();
  // Once ok runs, no further pass can start anything while stuck still waits, so the start gives
  // up.
  EXPECT_THROW(gPartsInit(), tPart::tPartStartupException);
  EXPECT_EQ(ok.mGetState(), tPart::kStarted);  // what started stays started until shut-down
  gPartsShutdown();
  EXPECT_EQ(gJournal.back(), "stop ok");
}

TEST_F(tPartsTest, GettersThrowUntilStartedThenCache) {
  tServiceA a("a");
  EXPECT_THROW(tPart::mGetPart<tServiceA>(), tPart::tPartBindingException);
  gPartsCheckAvailable();
  gPartsInit();
  EXPECT_EQ(tPart::mGetPart<tServiceA>(), &a);
  EXPECT_EQ(tPart::mGetPart<tRecordingPart>(), &a);  // any started part of the type
  gPartsShutdown();
  EXPECT_THROW(tPart::mGetPart<tServiceA>(), tPart::tPartBindingException);  // the cache was cleared
}

TEST_F(tPartsTest, ResetClearsCachedPointers) {
  {
    tServiceA a("a");
    gPartsCheckAvailable();
    gPartsInit();
    EXPECT_EQ(tPart::mGetPart<tServiceA>(), &a);
    // The reset comes while the part still exists. The lookup after the block would otherwise find
    // a cached pointer to a destroyed object.
    tPartRegistry::mGet().mResetForTests();
  }
  EXPECT_EQ(tPart::mFindPart<tServiceA>(), nullptr);
}

}  // namespace
