// The script instruction set keeps the numbers and names that compiled scripts and their sources
// use: each opcode and sub-operation by name, and the undefined codes stay undefined.
#include "engine/script/tOpcodes.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// One expected row: the constant from the header, the number written out by hand, and the script
// name. Keeping the number as a separate literal is what makes a renumbered constant show up as a
// failure.
struct tPinned {
  int fNamed, fNumber;
  const char* fName;
};

// Checks the table from both sides: each listed opcode must be found by code and by name, and each
// byte value not listed must find nothing. Adding an opcode therefore needs a new row here as well
// as in kOpcodes.
TEST(tOpcodes, EveryOpcodeKeepsItsNumberAndName) {
  // The order of these rows does not matter, since each one is looked up by its code.
  const tPinned opcodes[] = {{kOpAdd, 0x00, "add"},
                             {kOpSub, 0x01, "sub"},
                             {kOpMul, 0x02, "mul"},
                             {kOpDiv, 0x03, "div"},
                             {kOpEq, 0x04, "eq"},
                             {kOpLt, 0x05, "lt"},
                             {kOpGt, 0x06, "gt"},
                             {kOpLoad, 0x07, "load"},
                             {kOpPush, 0x08, "push"},
                             {kOpStore, 0x09, "store"},
                             {kOpJump, 0x0d, "jump"},
                             {kOpJumpIfZero, 0x0e, "jz"},
                             {kOpEnd, 0x0f, "end"},
                             {kOpNeg, 0x10, "neg"},
                             {kOpPushLong, 0x11, "pushl"},
                             {kOpPrint, 0x12, "print"},
                             {kOpLoadStr, 0x13, "loadstr"},
                             {kOpStoreStr, 0x14, "storestr"},
                             {kOpStr, 0x15, "str"},
                             {kOpSay, 0x16, "say"},
                             {kOpStrOp, 0x17, "strop"},
                             {kOpNop, 0x19, "nop"},
                             {kOpVar, 0x1a, "var"},
                             {kOpValueOp, 0x1b, "valueop"},
                             {kOpNot, 0x1c, "not"},
                             {kOpAnd, 0x1d, "and"},
                             {kOpOr, 0x1e, "or"},
                             {kOpObject, 0x20, "object"},
                             {kOpMy, 0x21, "my"},
                             {kOpParent, 0x22, "parent"},
                             {kOpMoveTo, 0x23, "moveto"},
                             {kOpMoveTo2, 0x24, "moveto2"},
                             {kOpHide, 0x25, "hide"},
                             {kOpShow, 0x26, "show"},
                             {kOpStartId, 0x27, "startid"},
                             {kOpDisposeId, 0x2a, "disposeid"},
                             {kOpDisposeAllBut, 0x2b, "disposeallbut"},
                             {kOpOpen, 0x2c, "open"},
                             {kOpStopMedia, 0x2d, "stopmedia"},
                             {kOpStartChild, 0x2e, "startchild"},
                             {kOpAssetId, 0x2f, "assetid"},
                             {kOpMyId, 0x30, "myid"},
                             {kOpParentId, 0x31, "parentid"},
                             {kOpScrollTo, 0x32, "scrollto"},
                             {kOpScrollBy, 0x33, "scrollby"},
                             {kOpWaitCue, 0x34, "waitcue"},
                             {kOpPauseMedia, 0x35, "pausemedia"},
                             {kOpResumeMedia, 0x36, "resumemedia"},
                             {kOpAction, 0x37, "action"},
                             {kOpFadeIn, 0x38, "fadein"},
                             {kOpFadeOut, 0x39, "fadeout"},
                             {kOpFade, 0x3a, "fade"},
                             {kOpNamed, 0x3b, "named"},
                             {kOpNamedId, 0x3c, "namedid"},
                             {kOpQuit, 0x3d, "quit"},
                             {kOpDisable, 0x3e, "disable"},
                             {kOpEnable, 0x3f, "enable"},
                             {kOpBefore, 0x40, "before"},
                             {kOpAfter, 0x41, "after"},
                             {kOpWait, 0x42, "wait"},
                             {kOpLine, 0x43, "line"},
                             {kOpDisposeChildren, 0x44, "disposechildren"},
                             {kOpCreate, 0x45, "create"},
                             {kOpCreate3, 0x46, "create3"},
                             {kOpFocus, 0x47, "focus"},
                             {kOpForceMatch, 0x4b, "forcematch"},
                             {kOpForceInt, 0x4c, "forceint"},
                             {kOpNotify, 0x4d, "notify"},
                             {kOpNotifyTo, 0x4e, "notifyto"},
                             {kOpSimulate, 0x4f, "simulate"},
                             {kOpConvert, 0x50, "convert"},
                             {kOpAppend, 0x51, "append"}};
  // Equal sizes mean an opcode added to kOpcodes but not listed here stops the test at once.
  ASSERT_EQ(std::size(opcodes), std::size(kOpcodes));
  // Filled by the first loop and read by the second, which needs the complete set.
  std::set<int> defined;
  for (const tPinned& c : opcodes) {
    EXPECT_EQ(c.fNamed, c.fNumber) << c.fName;
    // The lookup takes one code byte; the numbers above end at 0x51, so the cast loses nothing.
    const tOpcodeInfo* info = gFindOpcode(uint8_t(c.fNumber));
    // An assertion rather than an expectation, because the next line reads through info.
    ASSERT_NE(info, nullptr) << c.fName;
    EXPECT_EQ(info->fName, c.fName);
    // Looking up by name must give the very same table entry as looking up by code, not just an
    // equal one.
    EXPECT_EQ(gFindOpcode(c.fName), info);
    defined.insert(c.fNumber);
  }
  // Goes through all 256 values of a code byte. For example, 0x0a lies between store (0x09) and
  // jump (0x0d) and is not listed, so its lookup must return null.
  for (int code = 0; code < 256; ++code) {
    if (defined.count(code) == 0) {
      EXPECT_EQ(gFindOpcode(uint8_t(code)), nullptr) << code;
    }
  }
  // Both jumps count, the conditional one included, while line (0x43) does not.
  EXPECT_TRUE(gIsJumpOpcode(0x0d) && gIsJumpOpcode(0x0e) && !gIsJumpOpcode(0x43));
}

// Each table numbers its operations separately: 4 is eq for values and strings but substr for
// conversions. So the rows are kept per table and not in one shared list.
TEST(tOpcodes, EverySubOperationKeepsItsNumberAndName) {
  // The arrays differ in length, and a plain pointer forgets it, so the size travels beside the
  // pointer.
  struct tTable {
    const tSubOpInfo* fBegin;
    size_t fSize;
    // Must be in the same order as the table, because the two are compared by position.
    std::vector<tPinned> fPinned;
  };
  const tTable tables[] = {
      {kValueOps,
       std::size(kValueOps),
       {{kValueAdd, 0, "add"},
        {kValueSub, 1, "sub"},
        {kValueMul, 2, "mul"},
        {kValueDiv, 3, "div"},
        {kValueEq, 4, "eq"},
        {kValueLt, 5, "lt"},
        {kValueGt, 6, "gt"},
        {kValueGetInt, 7, "getint"},
        {kValueSetInt, 9, "setint"},
        {kValueGetStr, 0x13, "getstr"},
        {kValueSetStr, 0x14, "setstr"},
        {kValueGet, 0x48, "get"},
        {kValueSet, 0x49, "set"},
        {kValuePrint, 0x4a, "print"}}},
      {kStringOps,
       std::size(kStringOps),
       {{kStringOpCat, 0, "cat"}, {kStringOpEq, 4, "eq"}, {kStringOpLt, 5, "lt"}, {kStringOpGt, 6, "gt"}}},
      {kConvertOps,
       std::size(kConvertOps),
       {{kConvertToString, 1, "str"},
        {kConvertAbs, 2, "abs"},
        {kConvertToInteger, 3, "int"},
        {kConvertSubstr, 4, "substr"},
        {kConvertLength, 5, "len"},
        {kConvertFind, 6, "find"}}},
  };
  for (const tTable& table : tables) {
    // The loop below indexes both lists with i, so unequal sizes must stop here. That ends the
    // whole test, leaving the later tables unchecked.
    ASSERT_EQ(table.fSize, table.fPinned.size());
    // The index is a position, not a code: in kValueOps, i = 8 is setint, whose code is 9.
    for (size_t i = 0; i < table.fSize; ++i) {
      // This compares the constant with the literal and the next line compares the table with it,
      // so together they hold constant and table to one number.
      EXPECT_EQ(table.fPinned[i].fNamed, table.fPinned[i].fNumber) << table.fPinned[i].fName;
      EXPECT_EQ(table.fBegin[i].fCode, table.fPinned[i].fNumber) << table.fPinned[i].fName;
      EXPECT_EQ(table.fBegin[i].fName, table.fPinned[i].fName);
    }
  }
}

}  // namespace
