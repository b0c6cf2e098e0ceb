/*
 * Checks where debug text goes, through two routes: the outputs chosen by the MLDEBUG environment
 * variable, and the channel bits of a sayer or the debug part, filtered by MLDEBUG.INI. Captured
 * devices record what would reach the debugger, the serial port and the standard streams, and log
 * files are read back from a temporary folder. Most of this state is global, so the fixture resets
 * it around each test. The last tests cover the settings parser and the engine error on their own.
 */
#include "engine/foundation/tDebug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/foundation/tDebugPart.h"
#include "engine/foundation/tIniFile.h"
#include "engine/foundation/tPart.h"
#include "engine/foundation/tSay.h"
#include "testsupport/tDebugCapture.h"

namespace {

std::string gReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A started debug part, captured devices, and a fresh writable folder.
class tDebugTest : public testing::Test {
 protected:
  // The registry is emptied before the new part is made, and J8_HOME points at the fresh folder
  // before the parts start, so no settings or logs of the user's own take part.
  void SetUp() override {
    tPartRegistry::mGet().mResetForTests();
    tSay::mResetClassStateForTests();
    char pattern[] = "/tmp/j8debugXXXXXX";
    // mkdtemp replaces the six X in place, which is why the pattern is a writable array.
    fFolder = mkdtemp(pattern);
    setenv("J8_HOME", fFolder.c_str(), 1);
    fPart = std::make_unique<twDebugPart>();
    gPartsCheckAvailable();
    gPartsInit();
  }
  // Outputs are closed before their folder is deleted, and the registry is emptied before the part
  // it refers to is destroyed. The level of gDebugSay goes back to 0, as that sayer is shared by
  // all tests.
  void TearDown() override {
    gCloseDebugOutputs();
    unsetenv("MLDEBUG");
    tPartRegistry::mGet().mResetForTests();
    fPart.reset();
    tSay::mResetClassStateForTests();
    gDebugSay.mSetLevel(0);
    std::filesystem::remove_all(fFolder);
    unsetenv("J8_HOME");
  }
  void mWriteSettings(const std::string& text) { std::ofstream(fFolder / "MLDEBUG.INI") << text; }

  tCaptureDebugDevices fDevices;
  std::filesystem::path fFolder;
  std::unique_ptr<twDebugPart> fPart;
};

TEST_F(tDebugTest, EnvironmentDebuggerAndLogFile) {
  setenv("MLDEBUG", "DBWIN&FILE", 1);
  gParseDebugOptions();
  EXPECT_EQ(gDebugOptions(), kDebugOptionDebugger | kDebugOptionFile);
  // Once through the environment path, once through the debug channel on the debugger bit.
  EXPECT_EQ(fDevices.fDebugger, "Debug Output On\n(        )<    0> Debug Output On\n");
  gParseDebugOptions();  // the log is already open: no second header
  gDebugPrintf("%s %d\n", "value", 7);
  gCloseDebugOutputs();
  // The file holds the greeting twice because both routes delivered it, but "value 7" once:
  // gDebugPrintf takes the environment route alone.
  EXPECT_EQ(gReadAll(fFolder / "j8.log"),
            "== Log file opened at 09:05:07 on 3/4/2024 ==\nDebug Output On\nDebug Output On\nvalue 7\n");
}

// Under "DBWIN" a report's channel line comes to the debugger as a copy, which the system's
// stream drops; without it, or for a channel line that is no report, as an ordinary line.
TEST_F(tDebugTest, AReportsChannelLineIsTheDebuggersCopyUnderDbwin) {
  // Keeps copies apart from ordinary debugger lines. The fixture's own capture puts both into
  // fDebugger, so it could not tell them apart.
  struct tCopies : tCaptureDebugDevices {
    void mWriteDebuggerCopy(const char* text) override { fCopies += text; }
    std::string fCopies;
  } devices;
  const struct {
    const char* fEnvironment;
    const char* fDebugger;
    const char* fCopies;
  } cases[] = {{"DBWIN", "tile 5 refused\n", "(        )<    0> tile 5 refused\n"},
               {"FILE", "(        )<    0> tile 5 refused\n", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fEnvironment);
    setenv("MLDEBUG", c.fEnvironment, 1);
    gParseDebugOptions();
    devices.fDebugger.clear();
    devices.fCopies.clear();
    gDebugReport("tile %d refused\n", 5);
    EXPECT_EQ(devices.fDebugger, c.fDebugger);
    EXPECT_EQ(devices.fCopies, c.fCopies);
  }
  setenv("MLDEBUG", "DBWIN", 1);
  gParseDebugOptions();
  devices.fDebugger.clear();
  // A direct say is no report, so it stays an ordinary line although DBWIN is set.
  gDebugSay.mSay(0, "said\n");
  EXPECT_EQ(devices.fDebugger, "(        )<    0> said\n");
}

TEST_F(tDebugTest, TheDebuggerStreamIsListenedToOnlyWhenAskedFor) {
  setenv("MLDEBUG", "FILE&dbwin", 1);
  gParseDebugOptions();
  EXPECT_TRUE(fDevices.fListening);
  // Each parse decides anew: a value without the token switches listening off again, as does an
  // unset variable.
  setenv("MLDEBUG", "FILE", 1);
  gParseDebugOptions();
  EXPECT_FALSE(fDevices.fListening);
  unsetenv("MLDEBUG");
  gParseDebugOptions();
  EXPECT_FALSE(fDevices.fListening);
  EXPECT_EQ(fDevices.fStandardError, "");
}

TEST_F(tDebugTest, ReportsTakeBothPathsUnlessQuiet) {
  setenv("MLDEBUG", "DBWIN", 1);
  gParseDebugOptions();
  fDevices.fDebugger.clear();
  // The first line is the environment route's plain text, the second the channel's, with its name
  // and level prefix.
  gDebugReport("tile %d refused\n", 5);
  EXPECT_EQ(fDevices.fDebugger, "tile 5 refused\n(        )<    0> tile 5 refused\n");
  fDevices.fDebugger.clear();
  gDebugQuiet = 1;
  gDebugReport("held back\n");
  gDebugQuiet = 0;
  EXPECT_EQ(fDevices.fDebugger, "");
  // Without a debug part the environment path alone carries the text.
  tPartRegistry::mGet().mResetForTests();
  gDebugReport("alone\n");
  EXPECT_EQ(fDevices.fDebugger, "alone\n");
}

TEST_F(tDebugTest, EnvironmentTokens) {
  struct tCase {
    const char* fValue;
    uint16_t fOptions;
    int32_t fSerialOpens;
  } cases[] = {
      {"dbwin&com2&File", kDebugOptionDebugger | kDebugOptionComPort | kDebugOptionFile, 1},
      {"COM5&COM12&COM0&DBWINX", 0, 0},
      {"", 0, 0},
      {"WINDOW&MONO", 0, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.fValue);
    fDevices.fSerialOpens = 0;
    setenv("MLDEBUG", c.fValue, 1);
    gParseDebugOptions();
    EXPECT_EQ(gDebugOptions(), c.fOptions);
    EXPECT_EQ(fDevices.fSerialOpens, c.fSerialOpens);
    // Closes the serial port and the log, so that the next case counts its own opens from nothing.
    gCloseDebugOutputs();
  }
  // Still the values of the first case, as no later one opened a port.
  EXPECT_EQ(fDevices.fSerialPort, 2);
  EXPECT_EQ(fDevices.fSerialBaud, 57600);
}

TEST_F(tDebugTest, UnavailableDevicesGiveOneLine) {
  setenv("MLDEBUG", "WINDOW&DBWIN&MONO", 1);
  gParseDebugOptions();
  EXPECT_EQ(gDebugOptions(), kDebugOptionDebugger);
  // WINDOW stands before DBWIN in the variable, yet its notice reaches the debugger, and at offset
  // 0, ahead of the greeting.
  EXPECT_EQ(fDevices.fDebugger.find("MLDEBUG: WINDOW has no device here and is ignored\n"), 0u);
  EXPECT_NE(fDevices.fDebugger.find("MLDEBUG: MONO has no device here and is ignored\n"), std::string::npos);
}

TEST_F(tDebugTest, QuietFlagHoldsTheGreetingBack) {
  setenv("MLDEBUG", "DBWIN", 1);
  gDebugQuiet = 1;
  gParseDebugOptions();
  gDebugQuiet = 0;
  EXPECT_EQ(fDevices.fDebugger, "");
}

TEST_F(tDebugTest, SerialChannelEndsWithCrLfAndLongTextIsCut) {
  setenv("MLDEBUG", "COM1", 1);
  gParseDebugOptions();
  fDevices.fSerial.clear();
  gDebugPrintf("line\n");
  // Only a newline gains a carriage return; text without one is sent as it is.
  gDebugPrintf("no newline");
  EXPECT_EQ(fDevices.fSerial, "line\r\nno newline");
  fDevices.fSerial.clear();
  const std::string longText(5000, 'x');
  gDebugPrintf("%s\n", longText.c_str());
  // Of the 5001 characters 998 are left. The newline is lost with the rest, so no line end
  // follows.
  EXPECT_EQ(fDevices.fSerial, std::string(998, 'x'));
}

TEST_F(tDebugTest, SayPrefixes) {
  gDebugSay.mSay(0, "text\n");
  // The name is right-aligned in 8 places and the level in 5; this sayer has an empty name.
  EXPECT_EQ(fDevices.fDebugger, "(        )<    0> text\n");
  fDevices.fDebugger.clear();
  // Channel 2 is the debugger. "Sayer" fills 5 of the 8 places, and the indent of 3 becomes three
  // dots after the prefix.
  tSay named("Sayer", 2);
  named.mSetIndent(3);
  named.mSetIndentChar('.');
  gDebugPrintfToSayAtLevel(named, 42, "%s", "hi");
  EXPECT_EQ(fDevices.fDebugger, "(   Sayer)<   42> ...hi");
  fDevices.fDebugger.clear();
  tSay::mSetShowNames(false);
  tSay::mSetShowLevels(false);
  named.mSetIndent(0);
  named.mSay(1, "bare");
  EXPECT_EQ(fDevices.fDebugger, "bare");
  // The indent stops at 0 and does not go negative.
  EXPECT_EQ(named.mAddIndent(-5), 0);
}

TEST_F(tDebugTest, SayTestsLevelSkipAndSwitches) {
  tSay::mSetShowNames(false);
  tSay::mSetShowLevels(false);
  tSay say("s", 2);
  say.mSetSkipCount(2);
  for (int i = 1; i <= 9; ++i) say.mSay(0, std::to_string(i).c_str());
  // A skip count of 2 drops two messages and lets the third through, over and over: 3, 6 and 9.
  EXPECT_EQ(fDevices.fDebugger, "369");
  fDevices.fDebugger.clear();
  say.mSetSkipCount(0);
  say.mSetLevel(5);
  say.mSay(4, "low");
  // A message passes when its level is at least the sayer's, so 5 passes at 5 and 4 does not.
  say.mSay(5, "high");
  say.mSetOnOff(false);
  say.mSay(9, "off");
  EXPECT_EQ(fDevices.fDebugger, "high");
  say.mSetOnOff(true);
  tSay::mSetMasterOnOff(false);
  tSay::mSetMasterOnOff(true);  // refused
  say.mSay(9, "master off");
  // The refusal is written although the master switch is off, while the ordinary message after it
  // is dropped.
  EXPECT_EQ(fDevices.fDebugger, "hightSay::mSetMasterOnOff(): Can only be called once\n");
}

TEST_F(tDebugTest, SayNeedsAStartedDebugPart) {
  tPartRegistry::mGet().mResetForTests();
  tSay say("x", 2);
  EXPECT_THROW(say.mSay(0, "x"), tPart::tPartBindingException);
  // The raw call does not need the part; it falls back on standard output where mSay throws.
  gDebugPrintfToSayRaw(say, "raw %d", 1);
  EXPECT_EQ(fDevices.fStandardOutput, "raw 1");
}

TEST_F(tDebugTest, LogFilesOpenOnceWithOneHeader) {
  tSay::mSetShowNames(false);
  tSay::mSetShowLevels(false);
  tSay first("a", 0);
  tSay second("b", 0);
  ASSERT_TRUE(first.mOpenLogFile("trace.log", true, true));
  // Names match without regard to case, so both sayers share one file, one bit and one header.
  ASSERT_TRUE(second.mOpenLogFile("TRACE.LOG", true, true));
  EXPECT_EQ(first.mGetLogBit(), 128u);
  EXPECT_EQ(second.mGetLogBit(), 128u);
  first.mSay(0, "one\ntwo\n");
  // A sayer that opened no log has nothing to close, and the attempt leaves the shared file open
  // for the others.
  EXPECT_FALSE(tSay("c", 0).mCloseLogFile());
  EXPECT_TRUE(first.mCloseLogFile());
  EXPECT_EQ(first.mGetChannels() & 128u, 128u);  // the bit stays
  EXPECT_EQ(gReadAll(fFolder / "trace.log"), "== Log file opened at 09:05:07 on 3/4/2024 ==\r\none\r\ntwo\r\n");
  // With the last argument false, a file that does not exist is not made and the answer is 0, no
  // bit.
  EXPECT_EQ(fPart->mOpenLogFile("missing.log", true, false), 0u);
  EXPECT_EQ(fPart->mOpenLogFile("other.log", false, true), 128u);
  fPart->mCloseLogFileByName("OTHER.log");
  // Closing frees the bit for the next file: other.log got 128 after trace.log was closed, and
  // third.log gets it after other.log.
  EXPECT_EQ(fPart->mOpenLogFile("third.log", false, true), 128u);
}

TEST_F(tDebugTest, SettingsFile) {
  struct tCase {
    const char* fText;
    uint32_t fEnable;
    uint32_t fDefault;
    int32_t fPort;
    int32_t fBaud;
  } cases[] = {
      {"", 0xFFFFFF83u, 0, 0, 19200},
      {"[debug]\nprintfenabled=1\nwindowEnabled=0\nMonoEnabled=-1\n", 0xFFFFFFC3u, 0, 0, 19200},
      {"[DEBUG]\nComPortEnabled=1\nComPortNumber=3\nComPortBaud=50000\n", 0xFFFFFF87u, 0, 3, 56000},
      {"[DEBUG]\nComPortEnabled=1\nComPortNumber=5\n", 0xFFFFFF83u, 0, 0, 19200},
      {"[DEBUG]\nComPortEnabled=1\nComPortNumber=0\n", 0xFFFFFF83u, 0, 0, 19200},
      {"[OTHER]\nPrintfEnabled=1\n[DEBUG]\nDefault = Window\n2ndMonitorEnabled=1\n", 0xFFFFFF93u, 8, 0, 19200},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.fText);
    mWriteSettings(c.fText);
    twDebugPart part;
    part.mReadConfig();
    EXPECT_EQ(part.mGetEnableMask(), c.fEnable);
    EXPECT_EQ(part.mGetDefaultChannel(), c.fDefault);
    EXPECT_EQ(part.mGetComPortNumber(), c.fPort);
    EXPECT_EQ(part.mGetComBaud(), c.fBaud);
  }
}

TEST_F(tDebugTest, SettingsComeFromTheWritableFolderNotTheCurrentOne) {
  const std::filesystem::path elsewhere = fFolder / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::ofstream(elsewhere / "MLDEBUG.INI") << "[DEBUG]\nPrintfEnabled=1\n";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere);
  twDebugPart ignored;
  ignored.mReadConfig();
  std::filesystem::current_path(before);
  // Had the file in the current folder been read, printf would have added 64 and the mask would
  // end in C3.
  EXPECT_EQ(ignored.mGetEnableMask(), 0xFFFFFF83u);

  mWriteSettings("[DEBUG]\nWindowEnabled=1\n");
  twDebugPart read;
  read.mReadConfig();
  // 0x83 plus 8 for the window is 0x8B.
  EXPECT_EQ(read.mGetEnableMask(), 0xFFFFFF8Bu);
}

TEST_F(tDebugTest, RoutingByChannelBits) {
  mWriteSettings(
      "[DEBUG]\nPrintfEnabled=1\nComPortEnabled=1\nComPortNumber=2\nComPortBaud=9600\nDefault=printf\n\nWindowEnabled="
      "1\nMonoEnabled=1\n");
  // The part was started before this file was written, so the settings are read at the first
  // output and not at the start. Bit 1 stands for the default channel, 4 for the serial port and
  // 64 for printf.
  fPart->mOutput("a\n", 1 | 4 | 64);
  // The default channel is printf, which is also named: written twice.
  EXPECT_EQ(fDevices.fStandardOutput, "a\na\n");
  EXPECT_EQ(fDevices.fSerial, "a\r\n");
  EXPECT_EQ(fDevices.fSerialBaud, 9600);
  EXPECT_TRUE(fDevices.fSerialFlow);
  fPart->mOutput("w", 8 | 16 | 32);
  // The second call adds nothing: each notice about a missing device is given once. The second
  // monitor, bit 16, is not enabled and gives none at all.
  fPart->mOutput("w", 8 | 32);
  EXPECT_EQ(fDevices.fDebugger,
            "Debug window output has no device here and is dropped.\n"
            "Mono screen output has no device here and is dropped.\n");
}

TEST_F(tDebugTest, DefaultWindowNotEnabledSendsNothing) {
  mWriteSettings("[DEBUG]\nDefault=Window\n");
  // Bit 1 leads to the window, but the enable mask stops it before the missing device is noticed,
  // so not even the notice appears.
  fPart->mOutput("x", 1);
  EXPECT_EQ(fDevices.fDebugger, "");
}

TEST(tDebugPartTest, BaudRounding) {
  // A rate goes up to the next standard one and an exact match stays: 57600 is kept, 57601 becomes
  // 115200.
  const int32_t cases[][2] = {{0, 110},       {110, 110},      {111, 300},       {14000, 14400},
                              {57600, 57600}, {57601, 115200}, {128000, 128000}, {128001, 256000}};
  for (const auto& c : cases) EXPECT_EQ(twDebugPart::mRoundBaudRate(c[0]), c[1]) << c[0];
}

TEST(tDebugPartTest, ChannelNames) {
  EXPECT_EQ(twDebugPart::mChannelForName("DEBUGGER"), 2u);
  EXPECT_EQ(twDebugPart::mChannelForName("Mono"), 32u);
  EXPECT_EQ(twDebugPart::mChannelForName("2ndmonitor"), 16u);
  // An unknown name gives 0, which is no channel.
  EXPECT_EQ(twDebugPart::mChannelForName("serial"), 0u);
}

TEST(tIniFileTest, SectionsKeysAndDamage) {
  tIniFile ini;
  ini.mParse(
      "; comment\r\n[Debug]\r\n  Key = 12abc "
      "\r\nneg=-7\nbig=99999999999\nnoequals\n=x\n[broken\nkey=2\n[debug]\nKEY=3\n");
  // The number ends at the first non-digit, so "12abc" reads as 12. The later [debug] section
  // joins the first one, and its KEY=3 does not replace the earlier value.
  EXPECT_EQ(ini.mGetInt("DEBUG", "key", -1), 12);
  EXPECT_EQ(ini.mGetInt("debug", "NEG", -1), -7);
  // A number too large for 32 bits is held at the largest value.
  EXPECT_EQ(ini.mGetInt("debug", "big", -1), INT32_MAX);
  EXPECT_EQ(ini.mGetInt("debug", "missing", -1), -1);
  EXPECT_EQ(ini.mGetString("DEBUG", "key", ""), "12abc");
  EXPECT_FALSE(ini.mHasKey("other", "key"));
  EXPECT_FALSE(ini.mLoad("/nonexistent/MLDEBUG.INI"));
}

// A settings file as large as the reader takes: every key is kept, the first of duplicates wins,
// and reading it is linear (a rescan per line took over 20 seconds for this one).
TEST(tIniFileTest, AFileOfAMegabyte) {
  std::string text = "[DEBUG]\n";
  int32_t keys = 0;
  // Stops 64 bytes short of a megabyte, which leaves room for the last key line and the 34 bytes
  // added after the loop.
  for (; text.size() < (1u << 20) - 64; ++keys)
    text += "Key" + std::to_string(keys) + "=" + std::to_string(keys + 1) + "\n";
  text += "KEY0=duplicate\n[Other]\nkey0=other\n";
  tIniFile ini;
  ini.mParse(text);
  EXPECT_GT(keys, 60000);
  // Key n holds n + 1, so key 0 reads 1 and the duplicate at the end has not replaced it; the last
  // key, keys - 1, reads keys.
  EXPECT_EQ(ini.mGetInt("debug", "key0", -1), 1);
  EXPECT_EQ(ini.mGetInt("Debug", "KEY" + std::to_string(keys - 1), -1), keys);
  EXPECT_EQ(ini.mGetString("other", "Key0", ""), "other");
  EXPECT_FALSE(ini.mHasKey("debug", "key" + std::to_string(keys)));
}

TEST(tJ8EngineErrTest, Defaults) {
  const tJ8EngineErr generic;
  EXPECT_STREQ(generic.what(), "Generic J8 Engine Error.");
  EXPECT_EQ(generic.mGetCode(), 2);
}

}  // namespace
