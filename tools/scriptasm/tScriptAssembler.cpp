/*
 * Turns script text into a bytecode record and prints a record back as text in the same syntax.
 * Assembly takes two stages: each line is split into tokens and appended to a code body while
 * labels and references are collected, then the handler table is sized, references are resolved
 * against it, and table and body are joined. Disassembly sweeps the code once to find instruction
 * starts and referenced offsets, then prints with labels where they are needed. The script version
 * steers both directions, since it decides the shape of the table and whether some instructions
 * carry names inline.
 */
#include "tools/scriptasm/tScriptAssembler.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <vector>

#include "engine/script/tOpcodes.h"
#include "engine/core/tByteOrder.h"

namespace {

// A bare token holds at least one character, while a quoted one may be empty. fQuoted keeps a
// string such as "int" from being taken for a keyword, number or label.
struct tToken {
  std::string fText;  // the bytes of a quoted string, unescaped
  bool fQuoted = false;
};

int gHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits a line at blanks, tabs, commas and carriage returns, so commas are optional and CRLF text
// reads too. '#' and ';' start a comment outside quotes only. A quote also ends a bare token, so
// ab"c" gives two tokens.
bool gTokenize(const std::string& line, std::vector<tToken>& tokens, std::string& why) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '#' || c == ';') break;
    if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
      ++i;
      continue;
    }
    tToken token;
    if (c == '"') {
      token.fQuoted = true;
      for (++i;; ++i) {
        if (i >= line.size()) {
          why = "a string is not closed";
          return false;
        }
        char d = line[i];
        if (d == '"') break;
        if (d == '\\') {
          if (++i >= line.size()) {
            why = "a string is not closed";
            return false;
          }
          d = line[i];
          if (d == 'n') {
            d = '\n';
          } else if (d == 't') {
            d = '\t';
          } else if (d == 'x') {
            // Digits past the end of the line count as -1, so a cut-off escape is refused without
            // reading beyond the text.
            const int high = i + 1 < line.size() ? gHexDigit(line[i + 1]) : -1;
            const int low = i + 2 < line.size() ? gHexDigit(line[i + 2]) : -1;
            if (high < 0 || low < 0) {
              why = "\\x takes two hex digits";
              return false;
            }
            // "\x41" gives 4 * 16 + 1 = 65. The index then moves to the second digit, and the
            // loop's own step passes it.
            d = char(high * 16 + low);
            i += 2;
          } else if (d != '"' && d != '\\') {
            why = std::string("unknown escape \\") + d;
            return false;
          }
        }
        token.fText += d;
      }
      // The string loop stops on the closing quote, which is stepped over here so that it does not
      // open a new string.
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',' && line[i] != '\r' &&
             line[i] != '"' && line[i] != '#' && line[i] != ';') {
        token.fText += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

// Base 0 lets strtoull read decimal, 0x hex and leading-zero octal, so "010" is 8. The minus sign
// is taken off by hand and a second one refused, because strtoull would accept it. The magnitude
// is held to 32 bits, which also catches overflow, and callers narrow the range further.
bool gNumber(const tToken& token, int64_t& value) {
  if (token.fQuoted || token.fText.empty()) return false;
  const char* start = token.fText.c_str();
  char* end = nullptr;
  const bool negative = *start == '-';
  const unsigned long long magnitude = std::strtoull(negative ? start + 1 : start, &end, 0);
  if (end == start || *end != '\0' || (negative && start[1] == '-') || magnitude > 0xFFFFFFFFull) return false;
  value = negative ? -int64_t(magnitude) : int64_t(magnitude);
  return true;
}

// A name cannot start with a digit, so a label is not mistaken for a number.
bool gIsIdentifier(const std::string& text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Stores one character per byte. The cast through uint8_t keeps byte 0xE9 as character 0x00E9
// where a signed char would extend to 0xFFE9.
tString gBytesToString(const std::string& bytes) {
  tString text;
  for (char c : bytes) text.mAppendChar(char16_t(uint8_t(c)));
  return text;
}

// Reverses gBytesToString by keeping the low eight bits of each character; anything above 0xFF
// loses its high part.
std::string gStringToBytes(const tString& text) {
  std::string bytes;
  for (int32_t i = 0; i < text.mGetLength(); ++i) bytes += char(text[i] & 0xFF);
  return bytes;
}

// Writes a string that gTokenize reads back to the same bytes. Hex escapes have exactly two
// digits, so a digit that follows in the text is not swallowed.
std::string gQuote(const std::string& bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const auto byte = uint8_t(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(byte));
      out += hex;
    }
  }
  return out + "\"";
}

const tSubOpInfo* gFindSubOp(std::span<const tSubOpInfo> table, std::string_view name) {
  for (const tSubOpInfo& info : table) {
    if (info.fName == name) return &info;
  }
  return nullptr;
}

// A code without a name is printed as a decimal number, which the assembler accepts in the same
// place.
std::string gSubOpName(std::span<const tSubOpInfo> table, uint8_t code) {
  for (const tSubOpInfo& info : table) {
    if (info.fCode == code) return std::string(info.fName);
  }
  return std::to_string(code);
}

// A table entry or jump operand: a label, or an offset as it stands.
struct tTarget {
  // When empty, the target is the number in fOffset, counted from the start of the finished code,
  // table included.
  std::string fLabel;
  uint32_t fOffset = 0;
  // The line that used the target, kept so that an error found after the last line was read can
  // still name it.
  int fLine = 0;
};

// Holds the state of a single run. Labels may be used before they are defined because every target
// is resolved only after the whole text is read. An object serves one run: nothing is reset, and
// success moves the result out.
class tAssembler {
 public:
  bool mRun(const std::string& text, tAssembledScript& out, std::string& error);

 private:
  bool mLine(const std::vector<tToken>& tokens);
  bool mDirective(const std::vector<tToken>& tokens);
  bool mInstruction(const tOpcodeInfo& info, const std::vector<tToken>& operands);
  // Returns false every time, so a caller can record the reason and give up in one statement.
  bool mFail(const std::string& why) {
    fWhy = why;
    return false;
  }
  bool mValue(const std::vector<tToken>& operands, size_t at, int64_t low, int64_t high, int64_t& value);
  bool mTarget(const tToken& token, tTarget& target);
  bool mResolve(const tTarget& target, uint32_t tableSize, uint32_t& offset);
  void mEmit16(uint32_t value) { gAppendBE16(fBody, value); }
  void mEmit32(uint32_t value) { gAppendBE32(fBody, value); }

  tAssembledScript fOut;
  std::vector<uint8_t> fBody;                      // the code after the handler table
  std::map<std::string, uint32_t> fLabels;         // offsets into fBody
  std::vector<std::pair<size_t, tTarget>> fJumps;  // u16 operands in fBody
  // Ordered by handler number, so the last entry is the highest handler given.
  std::map<int32_t, tTarget> fHandlers;
  std::vector<std::pair<std::string, tTarget>> fConnectors;
  // Numbers count from 1, in the order of the .var lines.
  std::map<std::string, uint16_t> fVariables;
  // Here and in fConnectorCount, -1 means that no directive gave a number and mRun works it out.
  int64_t fHighest = -1;
  int64_t fConnectorCount = -1;
  bool fRaw = false;
  bool fVersionSet = false;
  int fLine = 0;
  std::string fWhy;
};

// Both limits are inclusive. An index past the operands is reported as missing, so callers need
// not check the count first.
bool tAssembler::mValue(const std::vector<tToken>& operands, size_t at, int64_t low, int64_t high, int64_t& value) {
  if (at >= operands.size()) return mFail("an operand is missing");
  if (!gNumber(operands[at], value) || value < low || value > high) {
    return mFail("'" + operands[at].fText + "' is not a number from " + std::to_string(low) + " to " +
                 std::to_string(high));
  }
  return true;
}

// A number is tried before a label. For a label fOffset stays 0, which serves as the placeholder
// in the code until mResolve supplies the offset.
bool tAssembler::mTarget(const tToken& token, tTarget& target) {
  target = tTarget();
  target.fLine = fLine;
  int64_t value = 0;
  if (gNumber(token, value)) {
    if (value < 0 || value > 0xFFFF) return mFail("offsets run from 0 to 65535");
    target.fOffset = uint32_t(value);
    return true;
  }
  if (!gIsIdentifier(token.fText) || token.fQuoted) return mFail("'" + token.fText + "' is no label");
  target.fLabel = token.fText;
  return true;
}

// Labels are recorded relative to the body, so the table's size is added: body offset 6 behind a
// 24-byte table becomes 30. Plain numbers already count from the start of the code and pass
// unchanged.
bool tAssembler::mResolve(const tTarget& target, uint32_t tableSize, uint32_t& offset) {
  // Makes the failure message name the line of the reference instead of the last line read.
  fLine = target.fLine;
  if (target.fLabel.empty()) {
    offset = target.fOffset;
    return true;
  }
  const auto found = fLabels.find(target.fLabel);
  if (found == fLabels.end()) return mFail("no label '" + target.fLabel + "'");
  offset = found->second + tableSize;
  if (offset > 0xFFFF) return mFail("label '" + target.fLabel + "' lies past offset 65535");
  return true;
}

bool tAssembler::mDirective(const std::vector<tToken>& tokens) {
  const std::string& name = tokens[0].fText;
  const std::vector<tToken> args(tokens.begin() + 1, tokens.end());
  int64_t value = 0;
  if (name == ".version") {
    // The version decides which instructions carry inline names, so changing it after code was
    // emitted would mix two encodings in one body.
    if (!fBody.empty()) return mFail("'.version' comes before the code");
    if (!mValue(args, 0, 0, 0xFFFF, value)) return false;
    fOut.fVersion = int32_t(value);
    fVersionSet = true;
  } else if (name == ".header") {
    // Takes signed or unsigned 32-bit spelling: -1 and 0xFFFFFFFF store the same word.
    if (!mValue(args, 0, INT32_MIN, UINT32_MAX, value)) return false;
    fOut.fRecord.fHeaderWord = uint32_t(value);
  } else if (name == ".var") {
    if (args.size() != 2) return mFail(".var NAME int|string|TYPE");
    uint32_t type = 0;
    if (args[1].fText == "int" && !args[1].fQuoted) {
      type = 1;
    } else if (args[1].fText == "string" && !args[1].fQuoted) {
      type = 7;
    } else if (!mValue(args, 1, 0, UINT32_MAX, value)) {
      return false;
    } else {
      type = uint32_t(value);
    }
    // Keeps every variable number within the 16-bit operand that refers to it.
    if (fOut.fRecord.fVariables.size() >= 0xFFFF) return mFail("too many variables");
    fOut.fRecord.fVariables.push_back({gBytesToString(args[0].fText), type, nullptr});
    // The size after the push is the new variable's number. emplace keeps an earlier entry, so a
    // repeated name goes on meaning the first variable, while the record holds both.
    fVariables.emplace(args[0].fText, uint16_t(fOut.fRecord.fVariables.size()));
  } else if (name == ".handlers" || name == ".connectors") {
    // The .handlers value is the highest handler number, not a count: 9 makes a table of ten
    // entries.
    if (!mValue(args, 0, 0, 0xFFFF, value)) return false;
    (name == ".handlers" ? fHighest : fConnectorCount) = value;
  } else if (name == ".handler") {
    if (args.size() != 2 || !mValue(args, 0, 0, 0xFFFF, value)) return mFail(".handler NUMBER TARGET");
    tTarget target;
    if (!mTarget(args[1], target)) return false;
    if (!fHandlers.emplace(int32_t(value), target).second)
      return mFail("handler " + std::to_string(value) + " is given twice");
  } else if (name == ".connector") {
    if (args.size() != 2) return mFail(".connector NAME TARGET");
    tTarget target;
    if (!mTarget(args[1], target)) return false;
    for (const auto& [existing, unused] : fConnectors) {
      if (existing == args[0].fText) return mFail("connector '" + existing + "' is given twice");
    }
    fConnectors.emplace_back(args[0].fText, target);
  } else if (name == ".raw") {
    fRaw = true;
  } else if (name == ".byte") {
    if (args.empty()) return mFail(".byte takes bytes");
    for (size_t i = 0; i < args.size(); ++i) {
      // Signed and unsigned spellings are both accepted, so -1 and 255 each emit 0xFF.
      if (!mValue(args, i, -128, 255, value)) return false;
      fBody.push_back(uint8_t(value));
    }
  } else {
    return mFail("unknown directive '" + name + "'");
  }
  return true;
}

// Emits the opcode and then its operands, checking for surplus operands only at the end. A refused
// instruction can leave bytes in the body, which does not matter because mRun stops at the first
// failure.
bool tAssembler::mInstruction(const tOpcodeInfo& info, const std::vector<tToken>& operands) {
  const bool oldNames = fOut.fVersion < kScriptNewNamesVersion;
  size_t wanted = 0;
  int64_t value = 0;
  fBody.push_back(info.fCode);
  // A sub-operation byte by name or number.
  const auto subOp = [&](size_t at) {
    // Indexes the operands without a check, so callers first make sure there is one. A quoted word
    // is not taken as a sub-operation name.
    const std::string& text = operands[at].fText;
    const tSubOpInfo* known = gFindSubOp(gSubOpsOf(info.fCode), text);
    if (known != nullptr && !operands[at].fQuoted) {
      fBody.push_back(known->fCode);
      return true;
    }
    if (!mValue(operands, at, 0, 255, value)) return false;
    fBody.push_back(uint8_t(value));
    return true;
  };
  const auto name = [&](size_t at) {
    if (at >= operands.size()) return mFail("a name is missing");
    // The name is stored with a 0 byte as its end, so one inside it would cut it short and the
    // rest would be decoded as instructions.
    if (operands[at].fText.find('\0') != std::string::npos) return mFail("names hold no 0 byte");
    fBody.insert(fBody.end(), operands[at].fText.begin(), operands[at].fText.end());
    fBody.push_back(0);
    return true;
  };
  switch (info.fOperand) {
    case kOperandNone: break;
    case kOperandU8:
      wanted = 1;
      if (operands.empty() || !subOp(0)) return operands.empty() ? mFail("an operand is missing") : false;
      break;
    case kOperandU8U8:
      wanted = 2;
      for (size_t i = 0; i < 2; ++i) {
        if (!mValue(operands, i, 0, 255, value)) return false;
        fBody.push_back(uint8_t(value));
      }
      break;
    case kOperandI16:
      wanted = 1;
      if (!mValue(operands, 0, INT16_MIN, INT16_MAX, value)) return false;
      // Masking keeps the two's complement form: -2 is stored as 0xFFFE.
      mEmit16(uint32_t(value) & 0xFFFF);
      break;
    case kOperandU16:
      wanted = 1;
      if (operands.empty()) return mFail("an operand is missing");
      if (gIsJumpOpcode(info.fCode)) {
        tTarget target;
        if (!mTarget(operands[0], target)) return false;
        // The position is noted before the two bytes are emitted, so it points at the operand that
        // mRun overwrites later.
        fJumps.emplace_back(fBody.size(), target);
        mEmit16(target.fOffset);
      } else if (const auto found = fVariables.find(operands[0].fText);
                 info.fCode == kOpVar && found != fVariables.end()) {
        // Only variables declared on earlier lines are found. Quoted names match too, which allows
        // names that are not identifiers, and a declared name wins over a number spelled the same.
        mEmit16(found->second);
      } else {
        if (!mValue(operands, 0, 0, 0xFFFF, value)) return false;
        mEmit16(uint32_t(value));
      }
      break;
    case kOperandU32:
      wanted = 1;
      if (!mValue(operands, 0, INT32_MIN, UINT32_MAX, value)) return false;
      mEmit32(uint32_t(value));
      break;
    case kOperandString:
      wanted = 1;
      if (!name(0)) return false;
      break;
    case kOperandName:
      // From kScriptNewNamesVersion on, the name is not part of the code, so the instruction takes
      // no operand.
      wanted = oldNames ? 1 : 0;
      if (oldNames && !name(0)) return false;
      break;
    case kOperandU8Name:
      wanted = oldNames ? 2 : 1;
      if (!mValue(operands, 0, 0, 255, value)) return false;
      fBody.push_back(uint8_t(value));
      if (oldNames && !name(1)) return false;
      break;
    case kOperandConvert:
      if (operands.empty() || !subOp(0)) return operands.empty() ? mFail("an operand is missing") : false;
      wanted = 1;
      // Looks at the byte just emitted, so the test holds whether the sub-operation was given by
      // name or by number.
      if (fBody.back() == kConvertSubstr) {
        // The further byte may be left out and is then written as 0. With three operands this
        // gives 2, and the final count check refuses the line.
        wanted = operands.size() > 1 ? 2 : 1;
        value = 0;
        if (wanted == 2 && !mValue(operands, 1, 0, 255, value)) return false;
        fBody.push_back(uint8_t(value));
      }
      break;
    case kOperandFadeIn:
    case kOperandFadeOut:
    case kOperandFadeBoth:
      // One byte comes first, then one signed 16-bit value, or two for kOperandFadeBoth.
      wanted = info.fOperand == kOperandFadeBoth ? 3 : 2;
      if (!mValue(operands, 0, 0, 255, value)) return false;
      fBody.push_back(uint8_t(value));
      for (size_t i = 1; i < wanted; ++i) {
        if (!mValue(operands, i, INT16_MIN, INT16_MAX, value)) return false;
        mEmit16(uint32_t(value) & 0xFFFF);
      }
      break;
  }
  if (operands.size() != wanted) {
    return mFail(std::string(info.fName) + " takes " + std::to_string(wanted) + " operand" + (wanted == 1 ? "" : "s"));
  }
  return true;
}

// Expects at least one token. A leading bare word ending in ':' defines a label at the current end
// of the body, so it may stand alone and name whatever is emitted next. Only one label is taken
// per line.
bool tAssembler::mLine(const std::vector<tToken>& tokens) {
  size_t first = 0;
  if (!tokens[0].fQuoted && tokens[0].fText.size() > 1 && tokens[0].fText.back() == ':') {
    const std::string label = tokens[0].fText.substr(0, tokens[0].fText.size() - 1);
    if (!gIsIdentifier(label)) return mFail("'" + label + "' is no label");
    if (!fLabels.emplace(label, uint32_t(fBody.size())).second) return mFail("label '" + label + "' is defined twice");
    first = 1;
  }
  if (first == tokens.size()) return true;
  const std::vector<tToken> rest(tokens.begin() + std::ptrdiff_t(first), tokens.end());
  if (rest[0].fQuoted) return mFail("a line starts with a mnemonic or a directive");
  // Reading the first character is valid because a bare token is not empty.
  if (rest[0].fText[0] == '.') return mDirective(rest);
  const tOpcodeInfo* info = gFindOpcode(rest[0].fText);
  if (info == nullptr) return mFail("unknown mnemonic '" + rest[0].fText + "'");
  return mInstruction(*info, std::vector<tToken>(rest.begin() + 1, rest.end()));
}

// Writes to out only on success; a failure leaves it alone and sets error to the line and reason.
bool tAssembler::mRun(const std::string& text, tAssembledScript& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    ++fLine;
    std::vector<tToken> tokens;
    if (!gTokenize(line, tokens, fWhy) || (!tokens.empty() && !mLine(tokens))) {
      error = "line " + std::to_string(fLine) + ": " + fWhy;
      return false;
    }
  }
  const auto fail = [&]() {
    error = "line " + std::to_string(fLine) + ": " + fWhy;
    return false;
  };

  // The handler table.
  const bool newTable = fOut.fVersion >= kScriptNewTableVersion;
  int64_t highest = fHighest;
  if (highest < 0) {
    // Without .handlers the table reaches to the highest handler given, or holds handler 0 alone
    // when there is none.
    highest = fHandlers.empty() ? 0 : fHandlers.rbegin()->first;
    // A cast reader takes the connector map only after a table of at least nine handlers.
    if (!fConnectors.empty() && highest < 9) highest = 9;
  }
  uint32_t tableSize = 0;
  // The newer table has two 16-bit words and then one per handler: with highest 9 it takes 4 + 2 *
  // 10 = 24 bytes. The older one is always nine entries, 18 bytes. A raw script has none, so its
  // labels are offsets into the body itself.
  if (!fRaw) tableSize = newTable ? uint32_t(4 + 2 * (highest + 1)) : 18;
  std::vector<uint8_t> code;
  if (!fRaw) {
    // Handlers that were not given keep an entry of 0.
    code.assign(tableSize, 0);
    if (newTable) {
      gWriteBE16(&code[0], uint32_t(highest));
      // A count from .connectors wins over the number of .connector lines, so the word in the
      // table can differ from the list.
      const int64_t count = fConnectorCount >= 0 ? fConnectorCount : int64_t(fConnectors.size());
      if (count > 0xFFFF) {
        fWhy = "too many connectors";
        return fail();
      }
      gWriteBE16(&code[2], uint32_t(count));
    }
    for (const auto& [handler, target] : fHandlers) {
      // The older table ends at handler 8; the newer one ends at the highest number, which
      // .handlers may have set below a handler that was given.
      if (handler > (newTable ? highest : 8)) {
        fLine = target.fLine;
        fWhy = "handler " + std::to_string(handler) + " is beyond the table";
        return fail();
      }
      uint32_t offset = 0;
      if (!mResolve(target, tableSize, offset)) return fail();
      const size_t at = size_t(newTable ? 4 : 0) + size_t(handler) * 2;
      gWriteBE16(&code[at], offset);
    }
  } else if (!fHandlers.empty()) {
    fLine = fHandlers.begin()->second.fLine;
    fWhy = "a raw script has no handler table";
    return fail();
  }
  // Positions in fJumps count from the start of fBody, so the operands are filled in before the
  // body is placed behind the table.
  for (const auto& [at, target] : fJumps) {
    uint32_t offset = 0;
    if (!mResolve(target, tableSize, offset)) return fail();
    gWriteBE16(&fBody[at], offset);
  }
  code.insert(code.end(), fBody.begin(), fBody.end());
  for (const auto& [name, target] : fConnectors) {
    uint32_t offset = 0;
    if (!mResolve(target, tableSize, offset)) return fail();
    // Connector offsets go into the record's own list, not into the bytecode.
    fOut.fRecord.mAddConnector(gBytesToString(name), offset);
  }
  std::string bytes(code.begin(), code.end());
  fOut.fRecord.fBytecode = gBytesToString(bytes);
  out = std::move(fOut);
  return true;
}

// One decoded instruction.
struct tDecoded {
  // Null marks a byte that did not decode and is printed as .byte.
  const tOpcodeInfo* fInfo = nullptr;
  size_t fLength = 0;
  std::vector<uint32_t> fValues;    // numbers in operand order
  std::vector<std::string> fNames;  // inline strings
};

// Reads one instruction at a position that must lie inside the code. It returns false for an
// unknown opcode or one whose operands run past the end; what out holds then is not to be used.
bool gDecode(const std::vector<uint8_t>& code, size_t at, int32_t version, tDecoded& out) {
  out = tDecoded();
  out.fInfo = gFindOpcode(code[at]);
  if (out.fInfo == nullptr) return false;
  size_t pc = at + 1;
  const auto u8 = [&](uint32_t& value) {
    if (pc >= code.size()) return false;
    value = code[pc++];
    return true;
  };
  const auto u16 = [&](uint32_t& value) {
    uint32_t high = 0, low = 0;
    if (!u8(high) || !u8(low)) return false;
    value = (high << 8) | low;
    return true;
  };
  const auto take8 = [&]() {
    uint32_t value = 0;
    if (!u8(value)) return false;
    out.fValues.push_back(value);
    return true;
  };
  const auto take16 = [&]() {
    uint32_t value = 0;
    if (!u16(value)) return false;
    out.fValues.push_back(value);
    return true;
  };
  const auto text = [&]() {
    std::string name;
    while (pc < code.size() && code[pc] != 0) name += char(code[pc++]);
    // Reaching the end without a 0 byte means the name is cut off, so the instruction is refused.
    if (pc >= code.size()) return false;
    ++pc;
    out.fNames.push_back(name);
    return true;
  };
  const bool oldNames = version < kScriptNewNamesVersion;
  bool ok = true;
  switch (out.fInfo->fOperand) {
    case kOperandNone: break;
    case kOperandU8: ok = take8(); break;
    case kOperandU8U8: ok = take8() && take8(); break;
    case kOperandI16:
    case kOperandU16: ok = take16(); break;
    case kOperandU32:
      ok = take16() && take16();
      if (ok) {
        // Joins the two halves, high first, into one value: 0x0001 and 0x0002 become 0x00010002.
        out.fValues[0] = (out.fValues[0] << 16) | out.fValues[1];
        out.fValues.pop_back();
      }
      break;
    case kOperandString: ok = text(); break;
    case kOperandName: ok = !oldNames || text(); break;
    case kOperandU8Name: ok = take8() && (!oldNames || text()); break;
    case kOperandConvert: ok = take8() && (out.fValues[0] != kConvertSubstr || take8()); break;
    case kOperandFadeIn:
    case kOperandFadeOut: ok = take8() && take16(); break;
    case kOperandFadeBoth: ok = take8() && take16() && take16(); break;
  }
  out.fLength = pc - at;
  return ok;
}

}  // namespace

bool gAssembleScript(const std::string& text, tAssembledScript& out, std::string& error) {
  // Each call gets a fresh assembler, since labels and tables of an earlier run would otherwise
  // remain.
  tAssembler assembler;
  return assembler.mRun(text, out, error);
}

std::string gDisassembleScript(const tScriptData& record, int32_t version) {
  const std::string bytes = gStringToBytes(record.fBytecode);
  const std::vector<uint8_t> code(bytes.begin(), bytes.end());
  const auto word = [&](size_t at) { return uint32_t(gReadBE16(&code[at])); };
  const bool newTable = version >= kScriptNewTableVersion;
  // Under four bytes the newer table's header cannot be read, so the size is set one past the
  // code, which makes the script raw.
  size_t tableSize = newTable ? (code.size() >= 4 ? 4 + 2 * (size_t(word(0)) + 1) : code.size() + 1) : 18;
  // A table that does not fit means the bytes are shown from offset 0 as a raw script. One that
  // fills the code exactly is accepted and leaves no instructions.
  const bool raw = tableSize > code.size();
  if (raw) tableSize = 0;

  // Instruction starts and the offsets something refers to.
  std::set<size_t> starts;
  std::set<size_t> referred;
  std::vector<std::pair<int32_t, uint32_t>> handlers;
  if (!raw) {
    const size_t count = newTable ? size_t(word(0)) + 1 : 9;
    for (size_t h = 0; h < count; ++h) {
      const uint32_t entry = word((newTable ? 4 : 0) + 2 * h);
      // An entry of 0 is an empty slot and gets no .handler line. Adding 0 to the referred offsets
      // is harmless, because it lies inside the table where no instruction starts.
      if (entry != 0) handlers.emplace_back(int32_t(h), entry);
      referred.insert(entry);
    }
  }
  for (const auto& [name, offset] : record.fConnectors) referred.insert(offset);
  std::vector<std::pair<size_t, tDecoded>> lines;
  // Sweeps in order from the end of the table. A byte that does not decode is kept as a single
  // .byte and decoding resumes at the next one, so no byte is lost.
  for (size_t at = tableSize; at < code.size();) {
    tDecoded decoded;
    if (!gDecode(code, at, version, decoded)) {
      lines.emplace_back(at, tDecoded());  // one .byte
      starts.insert(at);
      ++at;
      continue;
    }
    if (gIsJumpOpcode(decoded.fInfo->fCode)) referred.insert(decoded.fValues[0]);
    starts.insert(at);
    lines.emplace_back(at, decoded);
    at += decoded.fLength;
  }
  // The end counts as a start, so a target just behind the last instruction can have a label too.
  starts.insert(code.size());
  // Names a label after its absolute offset in hex: offset 24 becomes L0018.
  const auto label = [&](size_t offset) {
    char text[16];
    std::snprintf(text, sizeof text, "L%04zx", offset);
    return std::string(text);
  };
  // Only an offset where a printed line starts can be a label. Others, such as one in the middle
  // of an instruction, stay plain numbers, which the assembler takes unchanged.
  const auto target = [&](uint32_t offset) {
    return offset >= tableSize && starts.count(offset) != 0 ? label(offset) : std::to_string(offset);
  };

  std::ostringstream out;
  char number[32];
  std::snprintf(number, sizeof number, "0x%x", unsigned(version));
  out << ".version " << number << "\n";
  if (record.fHeaderWord != 0) {
    std::snprintf(number, sizeof number, "0x%x", unsigned(record.fHeaderWord));
    out << ".header " << number << "\n";
  }
  // Counts how often each name occurs, since a repeated name would read back as the first variable
  // that has it.
  std::map<std::string, int> nameCounts;
  for (const tScriptData::tVariable& variable : record.fVariables) ++nameCounts[gStringToBytes(variable.fName)];
  for (const tScriptData::tVariable& variable : record.fVariables) {
    out << ".var " << gQuote(gStringToBytes(variable.fName)) << " "
        << (variable.fType == 1   ? "int"
            : variable.fType == 7 ? "string"
                                  : std::to_string(variable.fType))
        << "\n";
  }
  if (raw) {
    out << ".raw\n";
  } else if (newTable) {
    out << ".handlers " << word(0) << "\n";
    // Written only when the word in the table differs from the list, as the assembler otherwise
    // counts the connectors itself.
    if (word(2) != record.fConnectors.size()) out << ".connectors " << word(2) << "\n";
  }
  for (const auto& [handler, entry] : handlers) out << ".handler " << handler << " " << target(entry) << "\n";
  for (const auto& [name, offset] : record.fConnectors) {
    out << ".connector " << gQuote(gStringToBytes(name)) << " " << target(offset) << "\n";
  }
  // Variable numbers count from 1. Zero, a number past the list, a repeated name or one that is no
  // identifier is printed as the number.
  const auto variableName = [&](uint32_t n) {
    if (n >= 1 && n <= record.fVariables.size()) {
      const std::string name = gStringToBytes(record.fVariables[n - 1].fName);
      if (gIsIdentifier(name) && nameCounts[name] == 1) return name;
    }
    return std::to_string(n);
  };
  for (const auto& [at, decoded] : lines) {
    if (referred.count(at) != 0) out << label(at) << ":\n";
    if (decoded.fInfo == nullptr) {
      out << "  .byte " << unsigned(code[at]) << "\n";
      continue;
    }
    const uint8_t op = decoded.fInfo->fCode;
    out << "  " << decoded.fInfo->fName;
    const std::vector<uint32_t>& v = decoded.fValues;
    switch (decoded.fInfo->fOperand) {
      // Restores the sign: 0xFFFE prints as -2.
      case kOperandI16: out << " " << int16_t(v[0]); break;
      case kOperandU16:
        out << " " << (gIsJumpOpcode(op) ? target(v[0]) : op == kOpVar ? variableName(v[0]) : std::to_string(v[0]));
        break;
      case kOperandU8:
      case kOperandConvert:  // the sub-operation by name, and convert's further byte
        out << " " << gSubOpName(gSubOpsOf(op), uint8_t(v[0]));
        if (v.size() > 1) out << " " << v[1];
        break;
      case kOperandFadeIn:
      case kOperandFadeOut:
      case kOperandFadeBoth:
        out << " " << v[0];
        for (size_t i = 1; i < v.size(); ++i) out << " " << int16_t(v[i]);
        break;
      default:
        for (uint32_t value : v) out << " " << value;
        break;
    }
    // Inline names come after the numbers, the order in which mInstruction expects them.
    for (const std::string& name : decoded.fNames) out << " " << gQuote(name);
    out << "\n";
  }
  // The loop prints labels only in front of a line, so one at the very end of the code is added
  // here.
  if (referred.count(code.size()) != 0 && code.size() >= tableSize) out << label(code.size()) << ":\n";
  return out.str();
}
