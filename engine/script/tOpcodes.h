// The script instruction set as data: each opcode's name in the script assembler and the inline
// operands that follow its byte, for the assembler, the disassembler and the tests. The
// interpreter decodes the same operands itself.
//
// Name operands ("name") are inline strings in the dialect of asset versions below 0x98 and
// popped strings from 0x98 on. 0x50 with sub-operation 4 reads one further byte. The fades read
// one i16 count (0x38, 0x39) or two (0x3a). Opcodes without an entry are undefined.
#pragma once

#include <cstdint>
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

struct tOpcodeInfo {
  uint8_t fCode;
  std::string_view fName;
  eOperand fOperand;
};

inline constexpr tOpcodeInfo kOpcodes[] = {
    {0x00, "add", kOperandNone},
    {0x01, "sub", kOperandNone},
    {0x02, "mul", kOperandNone},
    {0x03, "div", kOperandNone},
    {0x04, "eq", kOperandNone},
    {0x05, "lt", kOperandNone},
    {0x06, "gt", kOperandNone},
    {0x07, "load", kOperandNone},
    {0x08, "push", kOperandI16},
    {0x09, "store", kOperandNone},
    {0x0d, "jump", kOperandU16},
    {0x0e, "jz", kOperandU16},
    {0x0f, "end", kOperandNone},
    {0x10, "neg", kOperandNone},
    {0x11, "pushl", kOperandU32},
    {0x12, "print", kOperandNone},
    {0x13, "loadstr", kOperandNone},
    {0x14, "storestr", kOperandNone},
    {0x15, "str", kOperandString},
    {0x16, "say", kOperandName},
    {0x17, "strop", kOperandU8},
    {0x19, "nop", kOperandNone},
    {0x1a, "var", kOperandU16},
    {0x1b, "valueop", kOperandU8},
    {0x1c, "not", kOperandNone},
    {0x1d, "and", kOperandNone},
    {0x1e, "or", kOperandNone},
    {0x20, "object", kOperandU32},
    {0x21, "my", kOperandNone},
    {0x22, "parent", kOperandNone},
    {0x23, "moveto", kOperandNone},
    {0x24, "moveto2", kOperandNone},
    {0x25, "hide", kOperandNone},
    {0x26, "show", kOperandNone},
    {0x27, "startid", kOperandNone},
    {0x2a, "disposeid", kOperandNone},
    {0x2b, "disposeallbut", kOperandNone},
    {0x2c, "open", kOperandU8Name},
    {0x2d, "stopmedia", kOperandName},
    {0x2e, "startchild", kOperandNone},
    {0x2f, "assetid", kOperandU32},
    {0x30, "myid", kOperandNone},
    {0x31, "parentid", kOperandNone},
    {0x32, "scrollto", kOperandNone},
    {0x33, "scrollby", kOperandNone},
    {0x34, "waitcue", kOperandNone},
    {0x35, "pausemedia", kOperandName},
    {0x36, "resumemedia", kOperandName},
    {0x37, "action", kOperandNone},
    {0x38, "fadein", kOperandFadeIn},
    {0x39, "fadeout", kOperandFadeOut},
    {0x3a, "fade", kOperandFadeBoth},
    {0x3b, "named", kOperandName},
    {0x3c, "namedid", kOperandName},
    {0x3d, "quit", kOperandNone},
    {0x3e, "disable", kOperandNone},
    {0x3f, "enable", kOperandNone},
    {0x40, "before", kOperandNone},
    {0x41, "after", kOperandNone},
    {0x42, "wait", kOperandNone},
    {0x43, "line", kOperandU16},
    {0x44, "disposechildren", kOperandNone},
    {0x45, "create", kOperandNone},
    {0x46, "create3", kOperandNone},
    {0x47, "focus", kOperandNone},
    {0x4b, "forcematch", kOperandU8},
    {0x4c, "forceint", kOperandNone},
    {0x4d, "notify", kOperandU8},
    {0x4e, "notifyto", kOperandU8},
    {0x4f, "simulate", kOperandU8U8},
    {0x50, "convert", kOperandConvert},
    {0x51, "append", kOperandNone},
};

// The entry of an opcode, or null when it is undefined.
constexpr const tOpcodeInfo* gFindOpcode(uint8_t code) {
  for (const tOpcodeInfo& info : kOpcodes) {
    if (info.fCode == code) return &info;
  }
  return nullptr;
}

constexpr const tOpcodeInfo* gFindOpcode(std::string_view name) {
  for (const tOpcodeInfo& info : kOpcodes) {
    if (info.fName == name) return &info;
  }
  return nullptr;
}

// Sub-operations of 0x1b (valueop), 0x17 (strop) and 0x50 (convert) by name.
struct tSubOpInfo {
  uint8_t fCode;
  std::string_view fName;
};
inline constexpr tSubOpInfo kValueOps[] = {
    {0, "add"},    {1, "sub"},    {2, "mul"},       {3, "div"},       {4, "eq"},     {5, "lt"},     {6, "gt"},
    {7, "getint"}, {9, "setint"}, {0x13, "getstr"}, {0x14, "setstr"}, {0x48, "get"}, {0x49, "set"}, {0x4a, "print"},
};
inline constexpr tSubOpInfo kStringOps[] = {{0, "cat"}, {4, "eq"}, {5, "lt"}, {6, "gt"}};
inline constexpr tSubOpInfo kConvertOps[] = {{1, "str"},    {2, "abs"}, {3, "int"},
                                             {4, "substr"}, {5, "len"}, {6, "find"}};

// The names of the asset versions where the dialects change.
inline constexpr int32_t kScriptNewNamesVersion = 0x98;  // names popped from here on
inline constexpr int32_t kScriptNewTableVersion = 0x99;  // highest-handler table from here on
