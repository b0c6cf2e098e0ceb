#include "engine/script/tMachine.h"

// The interpreter comes with the instruction set; until then the machine keeps its record and
// runs nothing.
class tInterpreter {};

tMachine::tMachine() = default;
tMachine::~tMachine() = default;

void tMachine::mCopyScript(const tScriptData& script) {
  fScript = script;
  fCode.clear();
  const int32_t length = fScript.fBytecode.mGetLength();
  if (length == 0) return;
  fCode.resize(size_t(length) + 1);
  for (int32_t i = 0; i < length; ++i) fCode[size_t(i)] = uint8_t(fScript.fBytecode[i] & 0xFF);
  fCode[size_t(length)] = 0;
}

void tMachine::mRunHandler(tObjBase*, int32_t, uint32_t, bool) {}

bool tMachine::mRunConnector(tObjBase*, const tEvtRecord&) { return false; }

void tMachine::mResumeWaiting(tObjBase*) {}

void gScriptCallback(uint32_t, uint32_t) {}
