// The script assembler: exact bytes, both table forms and name dialects, the round trip through
// the disassembler for every opcode and for arbitrary bytes, and errors by line.
#include "tools/scriptasm/tScriptAssembler.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/script/tOpcodes.h"

namespace {

// Narrows each tString character to its low byte, so bytecode can be compared with plain byte
// lists and gtest can print both sides.
std::vector<uint8_t> gBytes(const tString& text) {
  std::vector<uint8_t> bytes;
  for (int32_t i = 0; i < text.mGetLength(); ++i) bytes.push_back(uint8_t(text[i]));
  return bytes;
}

// Uses EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
// After a failure the script is still returned as the assembler left it, so later checks in the
// same test may fail as a consequence.
tAssembledScript gAssemble(const std::string& text) {
  tAssembledScript script;
  std::string error;
  EXPECT_TRUE(gAssembleScript(text, script, error)) << error << "\n" << text;
  return script;
}

// Goes through the record's own writer, so two records count as equal when everything it writes
// agrees, not just the code.
std::vector<uint8_t> gRecordBytes(const tScriptData& record) {
  tCastMemStream stream;
  record.mWrite(stream);
  return stream.mBytes();
}

TEST(tScriptAssemblerTest, NewTableFormAndPoppedNames) {
  const tAssembledScript script = gAssemble(R"(
    .var score int
    .var "label" string
    .header 0x01020304
    .handler 0 start
    .handler 2 start
    .connector onClick click   # entry of a notification
  start:
    push -2
    pushl 256
    var label
    say
    jz start
  click:
    valueop sub
    end
  )");
  EXPECT_EQ(script.fVersion, 0x99);
  EXPECT_EQ(script.fRecord.fHeaderWord, 0x01020304u);
  ASSERT_EQ(script.fRecord.fVariables.size(), 2u);
  EXPECT_EQ(script.fRecord.fVariables[1].fName, tString("label"));
  // Type 7 is what `.var ... string` stores; the random round trip below declares its variable
  // with the same number.
  EXPECT_EQ(script.fRecord.fVariables[1].fType, 7u);
  // With a connector the table runs to handler 9 at least: 24 bytes, entries 0 and 2 at 24.
  std::vector<uint8_t> expected = {0, 9, 0, 1, 0, 24, 0, 0, 0, 24};
  expected.resize(24, 0);
  // Operands are stored high byte first: -2 becomes FF FE, and `jz start` holds 0, 24. `label` is
  // the second declaration and numbering starts at 1, so `var label` holds 2.
  for (uint8_t byte : std::initializer_list<uint8_t>{0x08, 0xFF, 0xFE, 0x11, 0, 0, 1, 0,  // push, pushl
                                                     0x1a, 0, 2, 0x16, 0x0e, 0, 24,       // var, say, jz
                                                     0x1b, 1, 0x0f}) {                    // click
    expected.push_back(byte);
  }
  EXPECT_EQ(gBytes(script.fRecord.fBytecode), expected);
  // The code starts at 24, after 4 bytes of counts and ten 2-byte entries. Before `click` come
  // push (3 bytes), pushl (5), var (3), say (1) and jz (3), so 24 + 15 = 39.
  EXPECT_EQ(script.fRecord.fConnectors.at("onClick"), 39u);
  // This count is read back from the table in the bytecode, so it checks the stored count apart
  // from the fConnectors map.
  EXPECT_EQ(gScriptConnectorCount(script.fRecord.fBytecode), 1);
}

TEST(tScriptAssemblerTest, NineEntryTableAndInlineNames) {
  const tAssembledScript script = gAssemble(R"(
    .version 0x97
    .handler 8 movie
  movie:
    say "hi\x01"
    open 9 "a.mpg"
    end
  )");
  // Below 0x99 the table has no counts, just nine 2-byte entries for handlers 0 to 8. Handler 8
  // therefore sits in bytes 16 and 17, and the code starts at 18.
  std::vector<uint8_t> expected(18, 0);
  expected[17] = 18;
  // In this dialect the names follow their opcode in the code and end with a 0 byte; `open` puts
  // its number, 9, before the name.
  for (uint8_t byte : std::initializer_list<uint8_t>{0x16, 'h', 'i', 1, 0, 0x2c, 9, 'a', '.', 'm', 'p', 'g', 0, 0x0f})
    expected.push_back(byte);
  EXPECT_EQ(gBytes(script.fRecord.fBytecode), expected);
}

// Text for every opcode with operands of its kind, in the given dialect.
std::string gEveryOpcode(int32_t version) {
  const bool oldNames = version < kScriptNewNamesVersion;
  std::string text = ".version " + std::to_string(version) + "\n.var n int\n.var s string\n.handler 0 top\n";
  // Handler 12 lies past the default minimum of 9, so the table length has to follow the highest
  // handler given.
  if (version >= kScriptNewTableVersion) text += ".handler 12 top\n.connector go top\n";
  text += "top:\n";
  for (const tOpcodeInfo& info : kOpcodes) {
    text += "  " + std::string(info.fName);
    switch (info.fOperand) {
      case kOperandNone: break;
      // 0x1b is `valueop`, whose operand is written as an operator's name; the other one-byte
      // operands are plain numbers.
      case kOperandU8: text += info.fCode == 0x1b ? " setstr" : " 7"; break;
      case kOperandU8U8: text += " 6 8"; break;
      case kOperandI16: text += " -300"; break;
      // 0x1a takes a declared variable by name and 0x43 a plain number. The rest take a label,
      // which also makes the disassembler produce labels.
      case kOperandU16: text += info.fCode == 0x1a ? " s" : info.fCode == 0x43 ? " 77" : " top"; break;
      // Above the signed 32-bit maximum, so the value must stay unsigned in both directions.
      case kOperandU32: text += " 4000000000"; break;
      // Covers escaped quotes inside a string and a byte above 0x7F.
      case kOperandString: text += " \"a \\\"b\\\"\\x80\""; break;
      case kOperandName: text += oldNames ? " \"name\"" : ""; break;
      case kOperandU8Name: text += oldNames ? " 15 \"m.mpg\"" : " 15"; break;
      case kOperandConvert: text += " substr 3"; break;
      case kOperandFadeIn:
      case kOperandFadeOut: text += " 0xE1 2"; break;
      case kOperandFadeBoth: text += " 0x21 1 -1"; break;
    }
    text += "\n";
  }
  // Ends with bytes given without a mnemonic and a jump to offset 3, which is inside the handler
  // table, where no instruction starts.
  return text + "  .byte 0x0a 0x48\n  jump 3\n";
}

TEST(tScriptAssemblerTest, EveryOpcodeRoundTripsThroughTheDisassembler) {
  // The three versions cover the combinations in use: old table with inline names, old table with
  // popped names, and new table with popped names.
  for (int32_t version : {0x97, 0x98, 0x99}) {
    const tAssembledScript first = gAssemble(gEveryOpcode(version));
    const std::string text = gDisassembleScript(first.fRecord, version);
    const tAssembledScript second = gAssemble(text);
    // gAssemble gets nothing but the text, so the disassembly itself has to carry the version.
    EXPECT_EQ(second.fVersion, version);
    EXPECT_EQ(gRecordBytes(second.fRecord), gRecordBytes(first.fRecord)) << text;
    // The text must also settle: disassembling the reassembled record gives the same text again.
    EXPECT_EQ(gDisassembleScript(second.fRecord, version), text);
  }
}

// Whatever the bytes, the disassembly assembles back to them: broken tables come out raw and
// what does not decode as .byte lines.
TEST(tScriptAssemblerTest, ArbitraryBytecodeRoundTrips) {
  std::mt19937 generator(20240611);  // fixed seed
  for (int round = 0; round < 300; ++round) {
    tScriptData record;
    // Lengths run from 0 to 79, so empty code and code too short for a table occur too.
    const size_t length = generator() % 80;
    for (size_t i = 0; i < length; ++i) {
      // Mostly small numbers, so that tables and jumps often fit.
      const uint32_t pick = generator();
      // A third of the picks give 0 to 0x51. Of the others, one in five gives any byte value and
      // the rest give 0 to 23.
      record.fBytecode.mAppendChar(char16_t(pick % 3 == 0 ? pick % 0x52 : pick % 5 == 0 ? pick >> 24 : pick % 24));
    }
    // Offsets reach 89 while the code has at most 79 bytes, so some connectors point past its end.
    if (generator() % 2 == 0) record.mAddConnector("c", generator() % 90);
    if (generator() % 2 == 0) record.fVariables.push_back({"v", 7, nullptr});
    const int32_t version = generator() % 2 == 0 ? 0x97 : 0x99;
    const std::string text = gDisassembleScript(record, version);
    tAssembledScript back;
    std::string error;
    // ASSERT stops at the first failing round, since comparing a record that did not assemble
    // would only add noise.
    ASSERT_TRUE(gAssembleScript(text, back, error)) << error << "\n" << text;
    EXPECT_EQ(gRecordBytes(back.fRecord), gRecordBytes(record)) << text;
  }
}

TEST(tScriptAssemblerTest, ErrorsNameTheLine) {
  // Each case pairs a source text with its complete message, so rewording an error in the
  // assembler means changing it here too. Blank lines count towards the line number, as the second
  // case shows.
  struct tCase {
    const char* fText;
    const char* fError;
  } cases[] = {
      {"push", "line 1: an operand is missing"},
      {"\npush 40000", "line 2: '40000' is not a number from -32768 to 32767"},
      {"frobnicate", "line 1: unknown mnemonic 'frobnicate'"},
      {"jump nowhere", "line 1: no label 'nowhere'"},
      {"a:\na:", "line 2: label 'a' is defined twice"},
      {"end 3", "line 1: end takes 0 operands"},
      {"str \"open", "line 1: a string is not closed"},
      {"str \"a\\x00\"", "line 1: names hold no 0 byte"},
      {".version 0x97\nsay", "line 2: a name is missing"},
      {".handler 9 x\nx: end\n.version 0x97", "line 3: '.version' comes before the code"},
      {".version 0x97\n.handler 9 x\nx:", "line 2: handler 9 is beyond the table"},
      {".handlers 2\n.handler 3 x\nx:", "line 2: handler 3 is beyond the table"},
      {".raw\n.handler 0 x\nx:", "line 2: a raw script has no handler table"},
      {".bogus", "line 1: unknown directive '.bogus'"},
      {"var missing", "line 1: 'missing' is not a number from 0 to 65535"},
  };
  for (const tCase& c : cases) {
    tAssembledScript script;
    std::string error;
    EXPECT_FALSE(gAssembleScript(c.fText, script, error)) << c.fText;
    EXPECT_EQ(error, c.fError) << c.fText;
  }
}

}  // namespace
