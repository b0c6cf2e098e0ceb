// The instruction set as a table of cases (each prints what it leaves), the string dialects,
// and every way a malformed script is stopped.
#include "engine/script/tInterpreter.h"

#include <gtest/gtest.h>

#include "engine/script/tOpcodes.h"
#include "engine/script/tests/tScriptFixture.h"

namespace {

struct tCase {
  const char* fBody;
  const char* fPrinted;
};

class tInterpreterTest : public tScriptTest {};

TEST_F(tInterpreterTest, OpcodeTable) {
  const tCase cases[] = {
      // Arithmetic on 32-bit words, A pushed first.
      {"push 7\npush 2\nsub\nprint", "5"},
      {"push 3\npush 10\nsub\nprint", "-7"},
      {"push -6\npush 4\nmul\nprint", "-24"},
      {"push -7\npush 2\ndiv\nprint", "-3"},
      {"pushl 0x7fffffff\npush 1\nadd\nprint", "-2147483648"},
      {"pushl 0x80000000\nneg\nprint", "-2147483648"},
      {"push 5\npush 0\ndiv\nprint", "division by zero\n0"},
      {"pushl 0x80000000\npush -1\ndiv\nprint", "0"},
      {"push 4\npush 4\neq\npush 3\npush 4\nlt\npush 3\npush 4\ngt\nprint\nprint\nprint", "011"},
      {"push 0\npush 5\nand\npush 0\npush 5\nor\nprint\nprint", "10"},
      {"push 0\nnot\npush 9\nnot\nprint\nprint", "01"},
      // Immediates: 0xFF 0xFE is -2; 0x00 0x00 0x01 0x00 is 256.
      {".byte 0x08 0xFF 0xFE\nprint\n.byte 0x11 0 0 1 0\nprint", "-2256"},
      // Jumps; the conditional jump pops its word even when it does not jump.
      {"push 9\npush 1\njz skip\nprint\nskip:", "9"},
      {"push 9\npush 0\njz skip\nprint\nskip:", ""},
      {"jump over\npush 1\nprint\nover:\npush 2\nprint", "2"},
      // Variables: the address of declaration n's value.
      {"var n\npush 41\nstore\nvar n\nload\nprint", "41"},
      {"var s\nstr \"kept\"\nstorestr\nvar s\nloadstr\nsay", "kept"},
      {"push 0\nload\nprint\npush 0\nloadstr\nsay", "0"},
      // Strings: 0x17 passes X = B, Y = A.
      {"str \"ab\"\nstr \"cd\"\nstrop cat\nsay", "abcd"},
      {"str \"ab\"\nstr \"cd\"\nstrop lt\nstr \"ab\"\nstr \"ab\"\nstrop eq\nprint\nprint", "11"},
      {"str \"ab\"\npush 0\nstrop gt\nprint", "0"},
      {"str \"ab\"\nstr \"cd\"\nstrop 9\nsay", "bad string op: 9\ncd"},
      // Typed operations: A's value and tag, then B's; subtraction is B - A, concatenation B A.
      {"push 3\npush 1\npush 10\npush 1\nvalueop sub\nprint\nprint", "17"},
      {"push 3\npush 1\npush 10\npush 1\nvalueop div\nvalueop print", "0"},
      {"str \"ab\"\npush 7\nstr \"cd\"\npush 7\nvalueop add\nvalueop print", "cdab"},
      {"str \"ab\"\npush 7\nstr \"cd\"\npush 7\nvalueop lt\nvalueop print", "0"},
      {"push 3\npush 1\nstr \"cd\"\npush 7\nvalueop add\nprint\nprint", "opValueOp: type mismatch 1 != 7 (op: 0)\n10"},
      {"push 5\npush 3\nvalueop print\npush 8\nprint", "8"},
      // Coercion strips the tag; a mismatch gives 0 or an empty string.
      {"push 5\npush 1\nforceint\nprint", "5"},
      {"str \"x\"\npush 7\nforceint\nprint", "ForceMatch: type mismatch!\n0"},
      {"push 5\npush 1\npush 99\nforcematch 7\nprint\nsay", "ForceMatch: type mismatch!\n99"},
      // Conversions.
      {"push -12\nconvert str\nsay", "-12"},
      {"push 0\nconvert str\nsay", "0"},
      {"push -12\nconvert abs\nprint", "12"},
      {"str \"  -42xyz\"\nconvert int\nprint", "-42"},
      // Past 32 bits the value saturates.
      {"str \"4294967295\"\nconvert int\nprint", "2147483647"},
      {"str \"4294967296\"\nconvert int\nprint", "2147483647"},
      {"str \"-2147483649\"\nconvert int\nprint", "-2147483648"},
      {"str \"-2147483648\"\nconvert int\nprint", "-2147483648"},
      {"str \"99999999999999999999999\"\nconvert int\nprint", "2147483647"},
      {"str \"abcdef\"\npush 2\npush 3\nconvert substr 0\nsay", "cde"},
      {"str \"abcdef\"\npush -5\npush 100\nconvert substr 0\nsay", "abcdef"},
      {"str \"abcdef\"\nconvert len\nprint\npush 0\nconvert len\nprint", "60"},
      {"str \"abcabc\"\nstr \"bc\"\npush 2\nconvert find\nprint", "4"},
      {"str \"abc\"\nstr \"bc\"\npushl 0x7fffffff\nconvert find\nprint", "-1"},
      {"push 1\nconvert 9\nprint", "1"},
      // Undefined opcodes are skipped one byte at a time; 0x19 does nothing.
      {".byte 0x0a 0x48\nnop\nline 12", "UNDEFINED OP CODE 10\nUNDEFINED OP CODE 72\n"},
      {"push 0\nsay", "???"},
  };
  for (const tCase& c : cases) {
    EXPECT_EQ(mRunBody(c.fBody), c.fPrinted) << c.fBody;
    EXPECT_EQ(fOwner->fMachine.mLiveCount(), 0u) << c.fBody;
  }
}

// Names are inline strings below version 0x98 and popped strings from it on.
TEST_F(tInterpreterTest, NameDialectFollowsTheOwnersVersion) {
  fDirectory.fVersions[kOwnerId] = 0x97;
  mRun(fOwner, ".version 0x97\n.handler 0 go\ngo:\n  say \"inline\"\n  named \"nobody\"\n  print\n  end\n");
  EXPECT_EQ(mDebug(), "inline0");  // and no message for the old dialect
  fDirectory.fVersions[kOwnerId] = 0x98;
  mRun(fOwner,
       ".version 0x98\n.handler 0 go\ngo:\n  str \"popped\"\n  say\n  str \"nobody\"\n  named\n  print\n  end\n");
  EXPECT_EQ(mDebug(), "poppedcould not find object named 'nobody'\n0");
}

// A malformed run stops with result 0 and a line, keeps nothing, and leaves memory alone.
TEST_F(tInterpreterTest, MalformedScriptsStopCleanly) {
  const tCase cases[] = {
      {"add", "stack underflow"},
      {"loop:\npush 1\njump loop", "stack overflow"},
      {"jump 60000", "jump outside the code"},
      {"loop:\njump loop", "instruction budget spent"},
      {"str \"x\"\npush 1\npush 3\nvalueop set", "typed set of a tag"},
      {".byte 0x11 0", "past the end of the code"},
      {"var n\npush 1\nstore\nstr \"left\"\nstr \"on the stack\"\nadd\nadd", "stack underflow"},
  };
  for (const tCase& c : cases) {
    const std::string body = c.fBody;
    const std::string printed = mRunBody(body);
    EXPECT_NE(printed.find("malformed script stopped at"), std::string::npos) << body << "\n" << printed;
    EXPECT_NE(printed.find(c.fPrinted), std::string::npos) << body << "\n" << printed;
    EXPECT_EQ(fOwner->fMachine.mLiveCount(), 0u) << body;
  }
}

// A string that doubles itself stops at the string bound, long before the instruction budget, and
// the stack's strings together stop at the run's bound; the line goes to the debug channel.
TEST_F(tInterpreterTest, StringsAndTheirMemoryAreBounded) {
  const char* doubling =
      "var s\nstr \"ab\"\nstorestr\nagain:\nvar s\nvar s\nloadstr\nvar s\nloadstr\nstrop cat\n"
      "storestr\njump again";
  // Twelve doublings of ten characters, then copies of the result onto the stack.
  const char* piling =
      "var s\nstr \"0123456789\"\nstorestr\nvar n\npush 12\nstore\ngrow:\nvar s\nvar s\nloadstr\n"
      "var s\nloadstr\nstrop cat\nstorestr\nvar n\nvar n\nload\npush 1\nsub\nstore\nvar n\nload\n"
      "jz pile\njump grow\npile:\nvar s\nloadstr\njump pile";
  const tCase cases[] = {
      {doubling, "script string of 64000 characters or more"},
      {piling, "script strings past the run's memory"},
  };
  for (const tCase& c : cases) {
    testing::internal::CaptureStdout();
    const std::string printed = mRunBody(c.fBody);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.fBody;
    EXPECT_NE(printed.find("malformed script stopped at"), std::string::npos) << printed;
    EXPECT_NE(printed.find(c.fPrinted), std::string::npos) << printed;
    EXPECT_LT(gGetScriptVariable("s", 7).fString.mGetLength(), tString::kMaxStringClassLength);
    EXPECT_EQ(fOwner->fMachine.mLiveCount(), 0u);
  }
}

// Integers are no addresses, objects or strings: they read as 0 or null and store nothing.
TEST_F(tInterpreterTest, IntegersReachNoMemory) {
  const tCase cases[] = {
      {"push 1234\nload\nprint", "script: read through something that is no integer address\n0"},
      {"push 1234\npush 5\nstore\nvar n\nload\nprint", "script: store through something that is no integer address\n0"},
      {"push 1234\nloadstr\nconvert len\nprint", "script: read through something that is no string address\n0"},
      {"var n\nloadstr\nconvert len\nprint", "script: read through something that is no string address\n0"},
      {"var s\npush 5\nstore\nvar s\nloadstr\nconvert len\nprint",
       "script: store through something that is no integer address\n0"},
      {"push 1234\nhide", "script: not an object\n"},
      {"push 1234\nsay", "script: not a string\n???"},
      {"str \"t\"\npush 3\npush 4\nmoveto", "script: not an object\n"},
      {"var n\npush 20\npush 30\nmoveto", "script: not an object\n"},
  };
  for (const tCase& c : cases) EXPECT_EQ(mRunBody(c.fBody), c.fPrinted) << c.fBody;
  EXPECT_EQ(fOwner->mGetX(), 0);
  EXPECT_EQ(gGetScriptVariable("n", 1).fInteger, 0);
}

// Objects and strings compare as themselves; 0 stands for null.
TEST_F(tInterpreterTest, EqualityByKind) {
  const tCase cases[] = {
      {"my\nmy\neq\nprint", "1"},
      {"my\nparent\neq\nprint", "0"},
      {"my\npush 0\neq\nprint", "0"},
      {"str \"lonely\"\nnamed\npush 0\neq\nprint", "could not find object named 'lonely'\n1"},
      {"var n\nvar n\neq\nprint", "1"},
      {"str \"a\"\nstr \"a\"\neq\nprint", "0"},
  };
  for (const tCase& c : cases) EXPECT_EQ(mRunBody(std::string(c.fBody)), c.fPrinted) << c.fBody;
}

// Runs inside runs (a notification to itself) stop at a fixed depth.
TEST_F(tInterpreterTest, RecursionStopsAtTheNestingLimit) {
  mRun(fOwner, R"(
    .var depth int
    .handler 0 start
    .connector again start
  start:
    var depth
    var depth
    load
    push 1
    add
    store
    str "again"
    push 0
    my
    notifyto 1
    end
  )");
  EXPECT_EQ(gGetScriptVariable("depth", 1).fInteger, tInterpreter::kMaxNesting);
  EXPECT_NE(mDebug().find("script stopped: runs nested 32 deep"), std::string::npos);
  EXPECT_EQ(fOwner->fMachine.mLiveCount(), 0u);
}

// The table of opcodes agrees with the interpreter on how many operand bytes each one takes:
// a run of each instruction followed by an end finishes cleanly, whatever it did.
TEST_F(tInterpreterTest, OpcodeTableMatchesTheOperandsTheInterpreterReads) {
  for (const tOpcodeInfo& info : kOpcodes) {
    if (info.fCode == 0x0d || info.fCode == 0x0e || info.fCode == 0x0f || info.fCode == 0x34 || info.fCode == 0x3d ||
        info.fCode == 0x42 || (info.fCode >= 0x38 && info.fCode <= 0x3a)) {
      continue;  // jumps, ends and suspensions
    }
    // Enough zeros below for any pops, then the instruction with zero operands.
    std::string body;
    for (int i = 0; i < 6; ++i) body += "push 0\n";
    body += ".byte " + std::to_string(info.fCode);
    const int operands[] = {0, 1, 2, 2, 2, 4, -1, 0, 1, 2, 3, 3, 5};
    int count = operands[info.fOperand];
    if (info.fOperand == kOperandString) body += " 0";
    if (info.fOperand == kOperandU8Name) count = 1;
    for (int i = 0; i < count; ++i) body += " 0";
    body += "\npush 0\npush 3\nnot\nprint";  // a wrong length would run into these bytes
    const std::string printed = mRunBody(body);
    EXPECT_EQ(printed.find("malformed"), std::string::npos) << info.fName << ": " << printed;
    EXPECT_NE(printed.find("0"), std::string::npos) << info.fName << ": " << printed;
  }
}

}  // namespace
