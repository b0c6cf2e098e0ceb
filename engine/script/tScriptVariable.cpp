/*
 * Finds or creates script variables by name in one shared map. A std::map keeps its entries in
 * place when others are added, which lets callers hold the returned references.
 */
#include "engine/script/tScriptVariable.h"

#include <map>

#include "engine/foundation/tDebug.h"

namespace {

std::map<tString, tScriptVariable>& gVariables() {
  static std::map<tString, tScriptVariable> sVariables;
  return sVariables;
}

}  // namespace

tScriptVariable& gGetScriptVariable(const tString& name, uint32_t type) {
  // Normalised first, so asking for type 3 matches an integer entry without a report.
  if (type != tScriptVariable::kString) type = tScriptVariable::kInteger;
  auto [at, added] = gVariables().try_emplace(name);
  tScriptVariable& entry = at->second;
  if (added) {
    entry.fName = name;
    entry.fType = type;
  } else if (entry.fType != type) {
    gDebugReport("variable '%s' has type %d not %d!\n", name.mToUTF8().c_str(), int(entry.fType), int(type));
  }
  return entry;
}

void gClearScriptVariables() { gVariables().clear(); }
