// The script machine: code bytes, both handler-table forms, waits on a fake clock, connector
// entries, the movie handler, cues and the callback, and scripts copied while one waits.
#include "engine/script/tMachine.h"

#include <gtest/gtest.h>

#include "engine/script/tMPEGPart.h"
#include "engine/script/tNamedMedia.h"
#include "engine/script/tests/tScriptFixture.h"

namespace {

class tMachineTest : public tScriptTest {};

TEST_F(tMachineTest, CopiesTheRecordAndItsCodeBytes) {
  tScriptData script;
  script.fVariables = {{"n", 1, nullptr}};
  script.fBytecode.mAppendChar(char16_t(0x0F));
  script.fBytecode.mAppendChar(char16_t(0x1FF));  // only the low byte counts
  tMachine machine;
  EXPECT_FALSE(machine.mHasCode());
  machine.mCopyScript(script);
  EXPECT_EQ(machine.mGetScript(), script);
  EXPECT_EQ(machine.mGetCode(), (std::vector<uint8_t>{0x0F, 0xFF, 0x00}));
  machine.mCopyScript(tScriptData());
  EXPECT_FALSE(machine.mHasCode());
  machine.mRunHandler(fOwner, 0, 0, false);  // nothing to run
  EXPECT_EQ(machine.mGetNextId(), 1u);
}

// Which handlers run, by the owner's version and the table's highest handler.
TEST_F(tMachineTest, HandlerTablesOfBothForms) {
  struct tCase {
    uint16_t fVersion;
    const char* fTable;  // directives
    int32_t fHandler;
    bool fRuns;
  } cases[] = {
      {0x98, ".version 0x98\n.handler 8 go", 8, true},
      {0x98, ".version 0x98\n.handler 8 go", 9, false},  // nine entries whatever follows
      {0x98, ".version 0x98\n.handler 0 go", 1, false},  // entry 0: no handler
      {0x99, ".handlers 8\n.handler 8 go", 8, true},
      {0x99, ".handlers 8\n.handler 8 go", 9, false},  // beyond the highest
      {0x99, ".handlers 12\n.handler 11 go\n.handler 12 go", 11, true},
      {0x99, ".handlers 12\n.handler 11 go\n.handler 12 go", 12, true},
      {0x99, ".handlers 12\n.handler 11 go", 10, false},
      {0x99, ".handlers 12\n.handler 11 go", -3, false},
  };
  for (const tCase& c : cases) {
    fDirectory.fVersions[kOwnerId] = c.fVersion;
    fOwner->fMachine.mCopyScript(mAssemble(std::string(c.fTable) + "\ngo:\n  push 1\n  print\n  end\n"));
    const uint32_t next = fOwner->fMachine.mGetNextId();
    fOwner->fMachine.mRunHandler(fOwner, c.fHandler, 0, false);
    EXPECT_EQ(mDebug(), c.fRuns ? "1" : "") << c.fTable << " handler " << c.fHandler;
    // A handler that does not run takes no interpreter id.
    EXPECT_EQ(fOwner->fMachine.mGetNextId(), next + (c.fRuns ? 1 : 0)) << c.fTable;
  }
}

// The argument of a numbered handler is added to its entry offset.
TEST_F(tMachineTest, TheArgumentIsTheBase) {
  fOwner->fMachine.mCopyScript(mAssemble(".handler 2 go\ngo:\n  push 1\n  print\n  push 2\n  print\n  end\n"));
  fOwner->fMachine.mRunHandler(fOwner, 2, 4, false);  // past the first push and print
  EXPECT_EQ(mDebug(), "2");
}

// A wait keeps the interpreter until the clock reaches its wake time; the stack starts empty.
TEST_F(tMachineTest, WaitsResumeOnTheClock) {
  mRun(fOwner, R"(
    .handler 0 go
  go:
    push 1
    print
    push 7
    push 500
    wait
    push 2
    print
    print      # the 7 did not survive the wait
    end
  )");
  EXPECT_EQ(mDebug(), "1");
  EXPECT_EQ(fOwner->fMachine.mLiveCount(), 1u);
  fClock.mAdvanceMilliseconds(499);
  fOwner->fMachine.mResumeWaiting(fOwner);
  EXPECT_EQ(mDebug(), "");
  fClock.mAdvanceMilliseconds(1);
  fOwner->fMachine.mResumeWaiting(fOwner);
  const std::string printed = mDebug();
  EXPECT_EQ(printed.substr(0, 1), "2");
  EXPECT_NE(printed.find("stack underflow"), std::string::npos);
  EXPECT_EQ(fOwner->fMachine.mLiveCount(), 0u);
  // Ids keep counting: the resumed run kept its own.
  EXPECT_EQ(fOwner->fMachine.mGetNextId(), 2u);
}

// Waiting runs each keep a stack: past the cap a new run does not start, resumes still do.
TEST_F(tMachineTest, NoMoreThanTheCapOfRunsWait) {
  fOwner->fMachine.mCopyScript(mAssemble(".handler 0 go\ngo:\n  push 100\n  wait\n  push 1\n  print\n  end\n"));
  for (size_t i = 0; i < tMachine::kMaxLiveRuns + 6; ++i) fOwner->fMachine.mRunHandler(fOwner, 0, 0, false);
  EXPECT_EQ(fOwner->fMachine.mLiveCount(), tMachine::kMaxLiveRuns);
  EXPECT_NE(mDebug().find("not started"), std::string::npos);
  fClock.mAdvanceMilliseconds(100);
  fOwner->fMachine.mResumeWaiting(fOwner);
  EXPECT_EQ(mDebug(), std::string(tMachine::kMaxLiveRuns, '1'));
  EXPECT_EQ(fOwner->fMachine.mLiveCount(), 0u);
}

TEST_F(tMachineTest, WaitsOfNoTimeGoOnAtOnce) {
  EXPECT_EQ(mRunBody("push 0\nwait\npush -5\nwait\npush 3\nprint"), "3");
  EXPECT_EQ(fOwner->fMachine.mLiveCount(), 0u);
}

TEST_F(tMachineTest, SeveralWaitersWakeInTheirOwnTime) {
  fOwner->fMachine.mCopyScript(mAssemble(R"(
    .handler 0 short
    .handler 1 long
  short:
    push 100
    wait
    push 1
    print
    end
  long:
    push 300
    wait
    push 2
    print
    end
  )"));
  fOwner->fMachine.mRunHandler(fOwner, 1, 0, false);
  fOwner->fMachine.mRunHandler(fOwner, 0, 0, false);
  EXPECT_EQ(fOwner->fMachine.mLiveCount(), 2u);
  fClock.mAdvanceMilliseconds(200);
  fOwner->fMachine.mResumeWaiting(fOwner);
  EXPECT_EQ(mDebug(), "1");
  fClock.mAdvanceMilliseconds(200);
  fOwner->fMachine.mResumeWaiting(fOwner);
  EXPECT_EQ(mDebug(), "2");
  EXPECT_EQ(fOwner->fMachine.mLiveCount(), 0u);
  // Every resume was a notified run.
  EXPECT_EQ(fHost.fNotifiedRuns, (std::vector<int32_t>{tMachine::kResume, tMachine::kResume}));
}

// A new script copied while a handler waits leaves that handler its own code.
TEST_F(tMachineTest, AWaitingRunKeepsItsCodeWhenTheScriptChanges) {
  mRun(fOwner, ".handler 0 go\ngo:\n  push 10\n  wait\n  push 5\n  print\n  end\n");
  fOwner->fMachine.mCopyScript(mAssemble(".handler 0 go\ngo:\n  end\n"));
  fClock.mAdvanceMilliseconds(10);
  fOwner->fMachine.mResumeWaiting(fOwner);
  EXPECT_EQ(mDebug(), "5");
}

TEST_F(tMachineTest, AResumeOfAnIdNoRunHasDoesNothing) {
  mRun(fOwner, ".handler 0 go\ngo:\n  push 1\n  print\n  end\n");
  mDebug();
  fOwner->fMachine.mRunHandler(fOwner, tMachine::kResume, 1, false);
  EXPECT_EQ(mDebug(), "");
}

// Notifications reach the connector entry of their name, for the owner or for everyone.
TEST_F(tMachineTest, ConnectorEntries) {
  fOwner->fMachine.mCopyScript(mAssemble(R"(
    .connector "press" pressed
  pressed:
    push 6
    print
    end
  )"));
  tScripted* other = mAdd(60, &fStage);
  tString press("press"), nothing("nothing");
  const auto notice = [](tString& name, tObjBase* target) {
    return tNotificationEvent{&name, 0, 0, target, 0}.mRecord();
  };
  EXPECT_TRUE(fOwner->fMachine.mRunConnector(fOwner, notice(press, fOwner)));
  EXPECT_EQ(mDebug(), "6");
  EXPECT_TRUE(fOwner->fMachine.mRunConnector(fOwner, notice(press, nullptr)));
  EXPECT_EQ(mDebug(), "6");
  EXPECT_FALSE(fOwner->fMachine.mRunConnector(fOwner, notice(press, other)));
  EXPECT_FALSE(fOwner->fMachine.mRunConnector(fOwner, notice(nothing, fOwner)));
  tEvtRecord wrongType = notice(press, fOwner);
  wrongType.fType = kEvtControl;
  EXPECT_FALSE(fOwner->fMachine.mRunConnector(fOwner, wrongType));
  EXPECT_EQ(mDebug(), "");
}

TEST_F(tMachineTest, CallbackForAMissingObjectIsReported) {
  gScriptCallback(4242, 1);
  EXPECT_EQ(mDebug(), "CallBack: object 4242 not found\n");
}

// A movie part of the test's own: movies record what is done to them.
class tFakeMovie : public tMovie {
 public:
  explicit tFakeMovie(std::vector<std::string>& log, std::string name) : fLog(log), fName(std::move(name)) {}
  void mSetFrame(int16_t l, int16_t t, int16_t r, int16_t b) override {
    fLog.push_back(fName + " frame " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " +
                   std::to_string(b));
  }
  void mPlay(const tMovieBlock& a, const tMovieBlock& b) override {
    fLog.push_back(fName + " play " + std::to_string(a[0]) + std::to_string(a[1]) + std::to_string(a[2]) + " " +
                   std::to_string(b[0]) + std::to_string(b[1]) + std::to_string(b[2]));
  }
  void mPause() override { fLog.push_back(fName + " pause"); }
  void mResume() override { fLog.push_back(fName + " resume"); }
  void mRegisterCue(const tMovieBlock& cue, uint32_t objectId, uint32_t interpreterId,
                    tMovieCueCallback callback) override {
    fLog.push_back(fName + " cue " + std::to_string(cue[0]) + std::to_string(cue[1]) + std::to_string(cue[2]) + " " +
                   std::to_string(objectId) + " " + std::to_string(interpreterId));
    fCueObject = objectId;
    fCueInterpreter = interpreterId;
    fCallback = callback;
  }
  std::vector<std::string>& fLog;
  std::string fName;
  uint32_t fCueObject = 0, fCueInterpreter = 0;
  tMovieCueCallback fCallback = nullptr;
};

class tFakeMoviePart : public tMPEGPart {
 public:
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  void mStart() override {}
  void mStop() override {}
  tMovie* mOpenMovie(const tString& name) override {
    if (name == "missing.mpg") return nullptr;
    fMovies.push_back(std::make_unique<tFakeMovie>(fLog, name.mToUTF8()));
    return fMovies.back().get();
  }
  void mCloseMovie(tMovie* movie) override { fLog.push_back(static_cast<tFakeMovie*>(movie)->fName + " closed"); }
  std::vector<std::unique_ptr<tFakeMovie>> fMovies;
  std::vector<std::string> fLog;
};

class tMovieTest : public tMachineTest {
 protected:
  void SetUp() override {
    tMachineTest::SetUp();
    tPartRegistry::mGet().mResetForTests();
    fPart = std::make_unique<tFakeMoviePart>();
    gPartsCheckAvailable();
    gPartsInit();
  }
  void TearDown() override {
    gStopNamedMedia(nullptr, "any.mpg");  // no current movie survives the test
    gPartsShutdown();
    tPartRegistry::mGet().mResetForTests();
    fPart.reset();
    tMachineTest::TearDown();
  }
  std::unique_ptr<tFakeMoviePart> fPart;
};

// Opening with flag 8 hands the movie to handler 8, which runs at once.
TEST_F(tMovieTest, AMovieOpenedWithFlag8RunsHandler8) {
  mRun(fOwner, R"(
    .handlers 9
    .handler 0 go
    .handler 8 movie
  go:
    str "intro.mpg"
    open 8
    push 1
    print
    end
  movie:
    push 8
    print
    end
  )");
  EXPECT_EQ(mDebug(), "18");
  EXPECT_EQ(fPart->fLog, (std::vector<std::string>{"intro.mpg frame 112 60 432 300", "intro.mpg play 000 000"}));
  EXPECT_EQ(fOwner->fMachine.mGetHandler8Movie(), nullptr);  // cleared when handler 8 finished
  EXPECT_EQ(gGetCurrentMovie(), fPart->fMovies[0].get());
}

TEST_F(tMovieTest, WithoutHandler8TheMachineForgetsTheMovie) {
  mRun(fOwner, ".handler 0 go\ngo:\n  str \"intro.mpg\"\n  open 8\n  end\n");
  EXPECT_EQ(fOwner->fMachine.mGetHandler8Movie(), nullptr);
  EXPECT_NE(gGetCurrentMovie(), nullptr);  // it keeps playing
}

// Blocks and a frame: flag 4 pops block B, 2 block A, 1 the frame, then the name.
TEST_F(tMovieTest, BlocksAndFrameReachTheMovie) {
  mAdd(161, &fStage, tRect(1, 2, 3, 4));  // local asset 61
  mRun(fOwner, R"(
    .handler 0 go
  go:
    str "clip.mpeg"
    object 61
    push 1
    push 2
    push 3
    push 4
    push 5
    push 6
    open 7
    str "second.mp2"
    open 0
    end
  )");
  EXPECT_EQ(fPart->fLog,
            (std::vector<std::string>{"clip.mpeg frame 1 2 3 4", "clip.mpeg play 213 546", "clip.mpeg closed",
                                      "second.mp2 frame 112 60 432 300", "second.mp2 play 000 000"}));
}

TEST_F(tMovieTest, NamedMediaByExtension) {
  struct tCase {
    const char* fName;
    bool fMovie;
  } cases[] = {{"a.mpg", true},  {"a.mpeg", true}, {"a.mp2", true},  {"a.mpa", true},       {"a.MPG", false},
               {"a.snd", false}, {"a", false},     {"a.avi", false}, {"missing.mpg", false}};
  for (const tCase& c : cases) {
    EXPECT_EQ(gOpenNamedFile(fOwner, c.fName, nullptr, nullptr, nullptr) != nullptr, c.fMovie) << c.fName;
  }
  fPart->fLog.clear();
  gOpenNamedFile(fOwner, "manual.htm", fOwner, nullptr, nullptr);
  gOpenNamedFile(fOwner, "rules.html", nullptr, nullptr, nullptr);
  EXPECT_EQ(fHost.fCalls, (std::vector<std::string>{"page manual.htm framed", "page rules.html"}));
  gOpenNamedFile(fOwner, "b.mpg", nullptr, nullptr, nullptr);
  gPauseNamedMedia(fOwner, "x.mpg");
  gResumeNamedMedia(fOwner, "x.mpa");
  gPauseNamedMedia(fOwner, "x.htm");
  gStopNamedMedia(fOwner, "x.mp2");
  gStopNamedMedia(fOwner, "x.mp2");  // nothing current any more
  EXPECT_EQ(fPart->fLog, (std::vector<std::string>{"b.mpg frame 112 60 432 300", "b.mpg play 000 000", "b.mpg pause",
                                                   "b.mpg resume", "b.mpg closed"}));
  EXPECT_EQ(gGetCurrentMovie(), nullptr);
}

// A wait for a cue registers it with the current movie; the cue's callback resumes the run.
TEST_F(tMovieTest, CuesResumeThroughTheCallback) {
  mRun(fOwner, R"(
    .handlers 9
    .handler 0 go
    .handler 8 movie
  go:
    str "intro.mpg"
    open 8
    end
  movie:
    push 1
    push 2
    push 3
    waitcue
    push 9
    print
    end
  )");
  // Handler 8 waits; its movie was still set when it asked for the cue.
  ASSERT_EQ(fOwner->fMachine.mLiveCount(), 1u);
  tFakeMovie& movie = *fPart->fMovies[0];
  EXPECT_EQ(fPart->fLog.back(), "intro.mpg cue 213 50 2");
  movie.fCallback(movie.fCueObject, movie.fCueInterpreter);
  EXPECT_EQ(mDebug(), "9");
  EXPECT_EQ(fOwner->fMachine.mLiveCount(), 0u);
}

TEST_F(tMovieTest, WithoutAMoviePartMoviesAreNull) {
  gPartsShutdown();
  tPartRegistry::mGet().mResetForTests();
  EXPECT_EQ(gGetMPEGPart(), nullptr);
  EXPECT_EQ(gOpenNamedFile(fOwner, "intro.mpg", nullptr, nullptr, nullptr), nullptr);
  gStopNamedMedia(fOwner, "intro.mpg");
  EXPECT_EQ(mRunBody("str \"intro.mpg\"\nopen 8\npush 1\nprint"), "1");
}

// Names without an extension are sequence scenes, by their asset name.
TEST_F(tMachineTest, SequenceScenesByName) {
  mAdd(3, &fStage);  // "scene"
  mAdd(2, &fStage);  // "beta", no scene
  gStopNamedMedia(fOwner, "scene");
  gPauseNamedMedia(fOwner, "scene");
  gResumeNamedMedia(fOwner, "scene");
  gStopNamedMedia(fOwner, "beta");
  gStopNamedMedia(fOwner, "alpha");  // no live object
  EXPECT_EQ(fHost.fCalls, (std::vector<std::string>{"scene 0", "scene 1", "scene 2"}));
  EXPECT_EQ(mRunBody("str \"scene\"\nstopmedia\npush 0\nstopmedia"), "");
  EXPECT_EQ(fHost.fCalls.back(), "scene 0");
}

TEST_F(tMachineTest, VariablesAreSharedAndTyped) {
  tScriptVariable& first = gGetScriptVariable("shared", 5);  // counts as an integer
  EXPECT_EQ(first.fType, 1u);
  EXPECT_EQ(mDebug(), "");
  tScriptVariable& second = gGetScriptVariable("shared", 7);
  tScriptVariable& third = gGetScriptVariable("shared", 7);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(&first, &third);
  EXPECT_EQ(mDebug(), "variable 'shared' has type 1 not 7!\nvariable 'shared' has type 1 not 7!\n");
  // Two scripts declaring one name share its value.
  mRun(fOwner, ".var shared int\n.handler 0 go\ngo:\n  var shared\n  push 12\n  store\n  end\n");
  tScripted* other = mAdd(60, &fStage);
  mRun(other, ".var shared int\n.handler 0 go\ngo:\n  var shared\n  load\n  print\n  end\n");
  EXPECT_EQ(mDebug(), "12");
}

}  // namespace
