// Script variables: one program-wide map from name to entry, shared by every script.
//
// Entries are made on first lookup and never removed, so their addresses stay valid for the life
// of the program; the declarations of script records cache them (tScriptData::tVariable::fEntry).
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

struct tScriptVariable {
  static constexpr uint32_t kInteger = 1;
  static constexpr uint32_t kString = 7;

  tString fName;
  uint32_t fType = kInteger;  // kInteger or kString
  int32_t fInteger = 0;
  tString fString;
};

// The entry of that name, made with the type when it is new (any type but 7 counts as 1). A type
// that differs from the entry's is reported; the entry is returned in any case.
tScriptVariable& gGetScriptVariable(const tString& name, uint32_t type);
// Forgets every entry: only while no script record holds a cached entry (program exit, tests).
void gClearScriptVariables();
