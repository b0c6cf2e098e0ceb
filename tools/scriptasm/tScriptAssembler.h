// The script assembler: script records written as text, and the disassembler that gives the text
// back, so that assembling, disassembling and assembling again yields the same bytes.
//
//   # or ; starts a comment
//   .version 0x99            the owner's asset version: table form and name dialect (default 0x99)
//   .header 0x12345678       the record's header word (default 0)
//   .var NAME int|string|N   a variable declaration; declarations are numbered from 1
//   .handlers N              from 0x99: the highest handler number (default: the highest given,
//                            at least 9 with connectors, since readers take the map only then)
//   .connectors N            from 0x99: the table's connector count (default: the connectors given)
//   .handler H TARGET        handler H starts at TARGET (a label or an offset)
//   .connector NAME TARGET   the notification NAME runs from TARGET
//   .raw                     no handler table: the code starts at byte 0
//   .byte B, B ...           bytes as they stand
//   LABEL:                   the offset of what follows
//   MNEMONIC OPERANDS        one instruction (tOpcodes.h), for example
//                              push -2   pushl 0x10000   jump LABEL   var NAME   str "text\x0d"
//                              valueop add   strop cat   convert substr   fade 0x20 1 2
//                            names are strings in the dialect below 0x98 (say "text", open 8 "m.mpg")
//
// Strings are in double quotes with \" \\ \n \t and \xHH; a name may also stand bare.
#pragma once

#include <cstdint>
#include <string>

#include "engine/castformat/tCastRecords.h"

struct tAssembledScript {
  tScriptData fRecord;
  int32_t fVersion = 0x99;
};

// False with "line N: reason" in `error`.
bool gAssembleScript(const std::string& text, tAssembledScript& out, std::string& error);
// Any record: what does not decode as instructions comes out as .byte lines.
std::string gDisassembleScript(const tScriptData& record, int32_t version);
