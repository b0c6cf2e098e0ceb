// The script instruction set as data, listed once (J8_SCRIPT_OPCODES): each opcode's number, its
// name in the script assembler and the inline operands that follow its byte. The interpreter
// switches over the enumeration it gives (an opcode without a case fails the build), the assembler
// looks names up in kOpcodes and the disassembler prints from it; the interpreter decodes the
// operands itself.
//
// Name operands ("name") are inline strings in the dialect of asset versions below 0x98 and
// popped strings from 0x98 on. 0x50 with sub-operation 4 reads one further byte. The fades read
// one i16 count (0x38, 0x39) or two (0x3a). Opcodes without an entry are undefined.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

enum eOperand : uint8_t {
  kOperandNone = 0,
  kOperandU8,        // one byte
  kOperandU8U8,      // two bytes
  kOperandI16,       // big-endian
  kOperandU16,       // big-endian; a jump target for 0x0d and 0x0e
  kOperandU32,       // big-endian
  kOperandString,    // bytes up to and including a 0
  kOperandName,      // kOperandString in the old dialect, nothing in the new
  kOperandU8Name,    // a flags byte, then a name
  kOperandConvert,   // a sub-operation byte, and one more byte for sub-operation 4
  kOperandFadeIn,    // a flags byte, an i16 count
  kOperandFadeOut,   // a flags byte, an i16 count
  kOperandFadeBoth,  // a flags byte, two i16 counts
};

// X(code, assembler name, enumerator, inline operands), one line per opcode.
#define J8_SCRIPT_OPCODES(X)                                   \
  X(0x00, "add", kOpAdd, kOperandNone)                         \
  X(0x01, "sub", kOpSub, kOperandNone)                         \
  X(0x02, "mul", kOpMul, kOperandNone)                         \
  X(0x03, "div", kOpDiv, kOperandNone)                         \
  X(0x04, "eq", kOpEq, kOperandNone)                           \
  X(0x05, "lt", kOpLt, kOperandNone)                           \
  X(0x06, "gt", kOpGt, kOperandNone)                           \
  X(0x07, "load", kOpLoad, kOperandNone)                       \
  X(0x08, "push", kOpPush, kOperandI16)                        \
  X(0x09, "store", kOpStore, kOperandNone)                     \
  X(0x0d, "jump", kOpJump, kOperandU16)                        \
  X(0x0e, "jz", kOpJumpIfZero, kOperandU16)                    \
  X(0x0f, "end", kOpEnd, kOperandNone)                         \
  X(0x10, "neg", kOpNeg, kOperandNone)                         \
  X(0x11, "pushl", kOpPushLong, kOperandU32)                   \
  X(0x12, "print", kOpPrint, kOperandNone)                     \
  X(0x13, "loadstr", kOpLoadStr, kOperandNone)                 \
  X(0x14, "storestr", kOpStoreStr, kOperandNone)               \
  X(0x15, "str", kOpStr, kOperandString)                       \
  X(0x16, "say", kOpSay, kOperandName)                         \
  X(0x17, "strop", kOpStrOp, kOperandU8)                       \
  X(0x19, "nop", kOpNop, kOperandNone)                         \
  X(0x1a, "var", kOpVar, kOperandU16)                          \
  X(0x1b, "valueop", kOpValueOp, kOperandU8)                   \
  X(0x1c, "not", kOpNot, kOperandNone)                         \
  X(0x1d, "and", kOpAnd, kOperandNone)                         \
  X(0x1e, "or", kOpOr, kOperandNone)                           \
  X(0x20, "object", kOpObject, kOperandU32)                    \
  X(0x21, "my", kOpMy, kOperandNone)                           \
  X(0x22, "parent", kOpParent, kOperandNone)                   \
  X(0x23, "moveto", kOpMoveTo, kOperandNone)                   \
  X(0x24, "moveto2", kOpMoveTo2, kOperandNone)                 \
  X(0x25, "hide", kOpHide, kOperandNone)                       \
  X(0x26, "show", kOpShow, kOperandNone)                       \
  X(0x27, "startid", kOpStartId, kOperandNone)                 \
  X(0x2a, "disposeid", kOpDisposeId, kOperandNone)             \
  X(0x2b, "disposeallbut", kOpDisposeAllBut, kOperandNone)     \
  X(0x2c, "open", kOpOpen, kOperandU8Name)                     \
  X(0x2d, "stopmedia", kOpStopMedia, kOperandName)             \
  X(0x2e, "startchild", kOpStartChild, kOperandNone)           \
  X(0x2f, "assetid", kOpAssetId, kOperandU32)                  \
  X(0x30, "myid", kOpMyId, kOperandNone)                       \
  X(0x31, "parentid", kOpParentId, kOperandNone)               \
  X(0x32, "scrollto", kOpScrollTo, kOperandNone)               \
  X(0x33, "scrollby", kOpScrollBy, kOperandNone)               \
  X(0x34, "waitcue", kOpWaitCue, kOperandNone)                 \
  X(0x35, "pausemedia", kOpPauseMedia, kOperandName)           \
  X(0x36, "resumemedia", kOpResumeMedia, kOperandName)         \
  X(0x37, "action", kOpAction, kOperandNone)                   \
  X(0x38, "fadein", kOpFadeIn, kOperandFadeIn)                 \
  X(0x39, "fadeout", kOpFadeOut, kOperandFadeOut)              \
  X(0x3a, "fade", kOpFade, kOperandFadeBoth)                   \
  X(0x3b, "named", kOpNamed, kOperandName)                     \
  X(0x3c, "namedid", kOpNamedId, kOperandName)                 \
  X(0x3d, "quit", kOpQuit, kOperandNone)                       \
  X(0x3e, "disable", kOpDisable, kOperandNone)                 \
  X(0x3f, "enable", kOpEnable, kOperandNone)                   \
  X(0x40, "before", kOpBefore, kOperandNone)                   \
  X(0x41, "after", kOpAfter, kOperandNone)                     \
  X(0x42, "wait", kOpWait, kOperandNone)                       \
  X(0x43, "line", kOpLine, kOperandU16)                        \
  X(0x44, "disposechildren", kOpDisposeChildren, kOperandNone) \
  X(0x45, "create", kOpCreate, kOperandNone)                   \
  X(0x46, "create3", kOpCreate3, kOperandNone)                 \
  X(0x47, "focus", kOpFocus, kOperandNone)                     \
  X(0x4b, "forcematch", kOpForceMatch, kOperandU8)             \
  X(0x4c, "forceint", kOpForceInt, kOperandNone)               \
  X(0x4d, "notify", kOpNotify, kOperandU8)                     \
  X(0x4e, "notifyto", kOpNotifyTo, kOperandU8)                 \
  X(0x4f, "simulate", kOpSimulate, kOperandU8U8)               \
  X(0x50, "convert", kOpConvert, kOperandConvert)              \
  X(0x51, "append", kOpAppend, kOperandNone)

enum eOpcode : uint8_t {
#define J8_OPCODE_ENUMERATOR(code, name, id, operand) id = code,
  J8_SCRIPT_OPCODES(J8_OPCODE_ENUMERATOR)
#undef J8_OPCODE_ENUMERATOR
};

struct tOpcodeInfo {
  uint8_t fCode;
  std::string_view fName;
  eOperand fOperand;
};

inline constexpr tOpcodeInfo kOpcodes[] = {
#define J8_OPCODE_INFO(code, name, id, operand) {code, name, operand},
    J8_SCRIPT_OPCODES(J8_OPCODE_INFO)
#undef J8_OPCODE_INFO
};

// The position of each code in kOpcodes, -1 for the undefined ones: the interpreter asks once per
// instruction.
inline constexpr std::array<int8_t, 256> kOpcodeSlots = [] {
  std::array<int8_t, 256> slots{};
  slots.fill(-1);
  for (size_t i = 0; i < std::size(kOpcodes); ++i) slots[kOpcodes[i].fCode] = int8_t(i);
  return slots;
}();

// The entry of an opcode, or null when it is undefined.
constexpr const tOpcodeInfo* gFindOpcode(uint8_t code) {
  const int8_t slot = kOpcodeSlots[code];
  return slot < 0 ? nullptr : &kOpcodes[slot];
}

// Whether the code's u16 operand is a jump target.
constexpr bool gIsJumpOpcode(uint8_t code) { return code == kOpJump || code == kOpJumpIfZero; }

constexpr const tOpcodeInfo* gFindOpcode(std::string_view name) {
  for (const tOpcodeInfo& info : kOpcodes) {
    if (info.fName == name) return &info;
  }
  return nullptr;
}

// The sub-operations of valueop (0x1b), strop (0x17) and convert (0x50), listed the same way:
// X(code, assembler name, enumerator). Value operations 0 to 6 and the string operations share
// their codes with the arithmetic opcodes.
#define J8_SCRIPT_VALUE_OPS(X)    \
  X(0, "add", kValueAdd)          \
  X(1, "sub", kValueSub)          \
  X(2, "mul", kValueMul)          \
  X(3, "div", kValueDiv)          \
  X(4, "eq", kValueEq)            \
  X(5, "lt", kValueLt)            \
  X(6, "gt", kValueGt)            \
  X(7, "getint", kValueGetInt)    \
  X(9, "setint", kValueSetInt)    \
  X(0x13, "getstr", kValueGetStr) \
  X(0x14, "setstr", kValueSetStr) \
  X(0x48, "get", kValueGet)       \
  X(0x49, "set", kValueSet)       \
  X(0x4a, "print", kValuePrint)
#define J8_SCRIPT_STRING_OPS(X) \
  X(0, "cat", kStringOpCat)     \
  X(4, "eq", kStringOpEq)       \
  X(5, "lt", kStringOpLt)       \
  X(6, "gt", kStringOpGt)
#define J8_SCRIPT_CONVERT_OPS(X) \
  X(1, "str", kConvertToString)  \
  X(2, "abs", kConvertAbs)       \
  X(3, "int", kConvertToInteger) \
  X(4, "substr", kConvertSubstr) \
  X(5, "len", kConvertLength)    \
  X(6, "find", kConvertFind)

#define J8_SUBOP_ENUMERATOR(code, name, id) id = code,
#define J8_SUBOP_INFO(code, name, id) {code, name},
enum eValueOp : uint8_t { J8_SCRIPT_VALUE_OPS(J8_SUBOP_ENUMERATOR) };
enum eStringOp : uint8_t { J8_SCRIPT_STRING_OPS(J8_SUBOP_ENUMERATOR) };
enum eConvertOp : uint8_t { J8_SCRIPT_CONVERT_OPS(J8_SUBOP_ENUMERATOR) };

struct tSubOpInfo {
  uint8_t fCode;
  std::string_view fName;
};
inline constexpr tSubOpInfo kValueOps[] = {J8_SCRIPT_VALUE_OPS(J8_SUBOP_INFO)};
inline constexpr tSubOpInfo kStringOps[] = {J8_SCRIPT_STRING_OPS(J8_SUBOP_INFO)};
inline constexpr tSubOpInfo kConvertOps[] = {J8_SCRIPT_CONVERT_OPS(J8_SUBOP_INFO)};
#undef J8_SUBOP_ENUMERATOR
#undef J8_SUBOP_INFO

// The sub-operations that name the first operand of valueop, strop and convert; none for the others.
constexpr std::span<const tSubOpInfo> gSubOpsOf(uint8_t code) {
  switch (code) {
    case kOpValueOp: return kValueOps;
    case kOpStrOp: return kStringOps;
    case kOpConvert: return kConvertOps;
    default: return {};
  }
}

// The names of the asset versions where the dialects change.
inline constexpr int32_t kScriptNewNamesVersion = 0x98;  // names popped from here on
inline constexpr int32_t kScriptNewTableVersion = 0x99;  // highest-handler table from here on
