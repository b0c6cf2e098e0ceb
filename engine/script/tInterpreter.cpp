/*
 * Runs a script's bytecode on a small stack machine, one opcode at a time. mExecute resets the run
 * and calls mRun, which feeds mStep until an end, a suspension or a malformed script stops it;
 * mResume starts again at the saved offset with an empty stack. Operands come from the mFetch
 * methods or from the stack, whose slots carry a kind, so a wrong kind is reported instead of
 * being read as a pointer. Nested runs share the file's counters for depth, instructions and
 * string memory. Broken code throws tMalformed, which mExecute turns into an empty result.
 */
#include "engine/script/tInterpreter.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tClock.h"
#include "engine/gfx/tObjBase.h"
#include "engine/gfx/tVisObject.h"
#include "engine/script/tMachine.h"
#include "engine/script/tNamedMedia.h"
#include "engine/script/tOpcodes.h"
#include "engine/script/tScriptHost.h"
#include "engine/foundation/tDebug.h"
#include "engine/script/tScriptVariable.h"
#include "engine/shell/tMainStage.h"

namespace {

// Runs inside runs (a notification to a scripted object, the movie handler) share one budget.
int32_t gNesting = 0;
// Reset only when an outermost run starts, so a script cannot gain instructions by starting
// further runs.
uint32_t gInstructions = 0;
int64_t gStringUnits = 0;  // of the strings on the stacks of the runs under way

// Going through unsigned keeps the low 32 bits: 2147483647 + 1 becomes -2147483648.
int32_t gWrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

int32_t gDivide(int32_t a, int32_t b) {
  if (b == 0) {
    gDebugReport("division by zero\n");
    return 0;
  }
  // The quotient 2147483648 does not fit in 32 bits and the division would be undefined, so the
  // result is 0.
  if (a == INT_MIN && b == -1) return 0;
  return a / b;
}

// The C library's decimal conversion: blanks, a sign, digits; a value past 32 bits saturates.
int32_t gDecimal(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t value = 0;
  // Capping at 2^32 after each digit keeps the next value * 10 far inside 64 bits, while the cap
  // is still beyond the 32-bit range. So "99999999999" stays at 2^32 and the clamp below turns it
  // into 2147483647.
  for (; *text >= '0' && *text <= '9'; ++text) value = std::min<int64_t>(value * 10 + (*text - '0'), int64_t{1} << 32);
  return static_cast<int32_t>(std::clamp<int64_t>(negative ? -value : value, INT32_MIN, INT32_MAX));
}

int32_t gSlotUnits(const std::unique_ptr<tString>& text) { return text != nullptr ? text->mGetLength() : 0; }

std::string gNarrow(const tString& text) { return std::string(text.mGetCString()); }

// The stage gets this as the callback of a fade started in mFade. It carries the owner's object id
// and the run's id, not pointers to either.
void gFadeEnded(int32_t objectId, intptr_t interpreterId) {
  gScriptCallback(uint32_t(objectId), uint32_t(interpreterId));
}

}  // namespace

// Cuts "my.value" into "my" and "value". Without a dot the whole name is the object, the member is
// empty and the result is false. objectName must not be the same string as name, because it is
// written before the member part is read.
bool gSplitMemberName(const tString& name, tString& objectName, tString& memberName) {
  const int32_t dot = name.mFind(".");
  if (dot < 0) {
    objectName = name;
    memberName = tString();
    return false;
  }
  objectName = name.mSubString(0, dot);
  memberName = name.mSubStringFrom(dot + 1);
  return true;
}

// The shared pointer keeps the bytecode alive for as long as this interpreter may run or resume
// it. The owner's asset version is read once here and later decides where names are fetched from.
tInterpreter::tInterpreter(tObjBase* owner, tScriptData* record, std::shared_ptr<const std::vector<uint8_t>> code)
    : fCode(std::move(code)),
      fRecord(record),
      fVersion(owner != nullptr ? owner->mGetAssetVersion() : kScriptNewTableVersion),
      fStack(std::make_unique<std::array<tSlot, kStackWords>>()),
      fOwner(owner) {}

tInterpreter::~tInterpreter() = default;

tScriptVariable& tInterpreter::mGetVariable(const tString& name, uint32_t type) {
  return gGetScriptVariable(name, type);
}

// Script variable numbers start at 1, so number 1 is fVariables[0]; 0 and numbers past the end
// give null. The first use looks the variable up by name and type and stores the pointer in the
// record, so the entry must stay alive as long as the record is used.
tScriptVariable* tInterpreter::mGetVariableSlot(int32_t number) {
  if (fRecord == nullptr || number < 1 || size_t(number) > fRecord->fVariables.size()) return nullptr;
  tScriptData::tVariable& declaration = fRecord->fVariables[size_t(number) - 1];
  if (declaration.fEntry == nullptr) declaration.fEntry = &mGetVariable(declaration.fName, declaration.fType);
  return declaration.fEntry;
}

// Starts a run at entry + base with an empty stack and a fresh result. The result tells the caller
// whether the script finished, suspended or left a movie; a run refused for its nesting depth
// returns the empty result.
tScriptResult tInterpreter::mExecute(uint32_t entry, uint32_t base) {
  fEntry = entry + base;
  fPc = fEntry;
  fStackIndex = kStackStart;
  fResult = tScriptResult();
  fLine = 0;
  fWoken = false;
  if (gNesting >= kMaxNesting) {
    gDebugReport("script stopped: runs nested %d deep\n", int(gNesting));
    return fResult;
  }
  // Only the outermost run clears the counters. A nested one must keep them, since the strings of
  // the runs around it are still on their stacks and still counted.
  if (gNesting == 0) {
    gInstructions = 0;
    gStringUnits = 0;
  }
  // Whatever a host call throws, the run is over and the stack empty.
  struct tRunGuard {
    tInterpreter& fRun;
    explicit tRunGuard(tInterpreter& run) : fRun(run) {
      ++gNesting;
      fRun.fRunning = true;
    }
    // Runs on every way out, including an exception thrown by a host call. Clearing the stack
    // takes its strings off gStringUnits, so an outer run gets that allowance back.
    ~tRunGuard() {
      fRun.mClearStack();
      fRun.fRunning = false;
      --gNesting;
    }
  } guard(*this);
  try {
    mRun();
  } catch (const tMalformed& malformed) {
    // fPc and fLine still hold the place where the run stopped, since nothing resets them before
    // the next mExecute.
    gDebugReport("malformed script stopped at %u (line %u): %s\n", unsigned(fPc), unsigned(fLine), malformed.fWhy);
    fResult = tScriptResult();
    // A malformed run counts as finished: with the suspension cleared, mResume refuses to continue
    // it.
    fSuspended = false;
    fResumeOffset = 0;
    fWakeTime = 0;
  }
  return fResult;
}

tScriptResult tInterpreter::mResume() {
  if (!fSuspended) {
    gDebugReport("BAD RESUME\n");
    return tScriptResult();
  }
  fSuspended = false;
  // Copied before it is cleared. The saved offset already counts from the start of the code, so
  // the base passed below is 0.
  const uint32_t offset = fResumeOffset;
  fResumeOffset = 0;
  fWakeTime = 0;
  return mExecute(offset, 0);
}

void tInterpreter::mRun() {
  for (;;) {
    // The count goes up before the opcode is fetched, so a loop such as a jump to itself also ends
    // here.
    if (++gInstructions > kInstructionBudget) mMalformed("instruction budget spent");
    if (mStep(mFetchU8())) return;
  }
}

// Called once an opcode has read all its operands, so fPc already points at the next opcode and a
// resumed run does not repeat the wait. Values still on the stack are lost, because mExecute
// clears it on the way out.
void tInterpreter::mSuspend(int32_t code) {
  fSuspended = true;
  fResumeOffset = fPc;
  fResult.fCode = code;
  if (code == tScriptResult::kWaitForCue) fResult.fResumeOffset = fPc;
}

void tInterpreter::mClearStack() {
  for (int32_t i = kStackStart; i < fStackIndex; ++i) {
    gStringUnits -= gSlotUnits((*fStack)[size_t(i)].fString);
    (*fStack)[size_t(i)] = tSlot();
  }
  fStackIndex = kStackStart;
}

void tInterpreter::mMalformed(const char* why) { throw tMalformed{why}; }

// Operands. The code ends with a 0 byte past the bytecode, which the pc may reach but not pass.

uint8_t tInterpreter::mFetchU8() {
  // The wider fetches and the inline strings are all built on this one, so this check covers them
  // too.
  if (fPc >= fCode->size()) mMalformed("past the end of the code");
  return (*fCode)[fPc++];
}

uint16_t tInterpreter::mFetchU16() {
  // Operands are stored high byte first: 0x01 0x02 reads as 258. The first byte is fetched in its
  // own statement because C++ leaves the order of the two sides of | open.
  const uint16_t high = mFetchU8();
  return uint16_t((high << 8) | mFetchU8());
}

uint32_t tInterpreter::mFetchU32() {
  const uint32_t high = mFetchU16();
  return (high << 16) | mFetchU16();
}

// Reads one character per byte up to a 0 byte, which is consumed as well. A string without its 0
// runs into the end of the code and stops as malformed.
tString tInterpreter::mFetchInlineString() {
  tString text;
  for (uint8_t byte = mFetchU8(); byte != 0; byte = mFetchU8()) text.mAppendChar(char16_t(byte));
  return text;
}

// Older scripts keep a name in the code after the opcode, while newer ones push it as a string.
// The popped form can be null when the slot held no string, so callers check for that.
std::unique_ptr<tString> tInterpreter::mFetchName() {
  if (fVersion < kScriptNewNamesVersion) return std::make_unique<tString>(mFetchInlineString());
  return mPopString();
}

void tInterpreter::mJump(uint32_t target) {
  // Targets are absolute offsets from the start of the code. The check comes before the
  // assignment, so a bad jump is reported at the jump itself.
  if (target >= fCode->size()) mMalformed("jump outside the code");
  fPc = target;
}

// The stack.

void tInterpreter::mPush(tSlot slot) {
  if (fStackIndex >= kStackWords) mMalformed("stack overflow");
  // All checks come before the string is counted. A refused slot is freed with its parameter and
  // must not leave its length in gStringUnits.
  const int32_t units = gSlotUnits(slot.fString);
  if (units >= tString::kMaxStringClassLength) mMalformed("script string of 64000 characters or more");
  if (gStringUnits + units > kRunStringUnits) mMalformed("script strings past the run's memory");
  gStringUnits += units;
  (*fStack)[size_t(fStackIndex++)] = std::move(slot);
}

void tInterpreter::mPushInt(int32_t value) {
  tSlot slot;
  slot.fInteger = value;
  mPush(std::move(slot));
}

void tInterpreter::mPushObject(tObjBase* object) {
  tSlot slot;
  slot.fKind = tSlot::kObject;
  slot.fPointer = object;
  mPush(std::move(slot));
}

void tInterpreter::mPushString(std::unique_ptr<tString> text) {
  tSlot slot;
  slot.fKind = tSlot::kString;
  slot.fString = std::move(text);
  mPush(std::move(slot));
}

// A typed value takes two slots, the value below and its tag on top, so readers pop the tag first.
void tInterpreter::mPushTyped(int32_t value) {
  mPushInt(value);
  mPushInt(kTagInteger);
}

void tInterpreter::mPushTyped(std::unique_ptr<tString> text) {
  mPushString(std::move(text));
  mPushInt(kTagString);
}

tInterpreter::tSlot tInterpreter::mPop() {
  if (fStackIndex <= kStackStart) mMalformed("stack underflow");
  tSlot& top = (*fStack)[size_t(--fStackIndex)];
  // The length must come off the count before the move, which leaves the slot without its string.
  gStringUnits -= gSlotUnits(top.fString);
  return std::move(top);
}

// Objects, strings and addresses count as true when they are not null.
int32_t tInterpreter::mSlotInt(const tSlot& slot) {
  switch (slot.fKind) {
    case tSlot::kInteger: return slot.fInteger;
    case tSlot::kString: return slot.fString != nullptr ? 1 : 0;
    default: return slot.fPointer != nullptr ? 1 : 0;
  }
}

// An integer 0 is the null object and the null string; other integers read as null, reported.
std::unique_ptr<tString> tInterpreter::mSlotString(tSlot& slot) {
  if (slot.fKind == tSlot::kString) return std::move(slot.fString);
  if (slot.fKind != tSlot::kInteger || slot.fInteger != 0) gDebugReport("script: not a string\n");
  return nullptr;
}

int32_t tInterpreter::mPopInt() { return mSlotInt(mPop()); }

tObjBase* tInterpreter::mPopObject() {
  const tSlot slot = mPop();
  if (slot.fKind == tSlot::kObject) return static_cast<tObjBase*>(slot.fPointer);
  if (slot.fKind != tSlot::kInteger || slot.fInteger != 0) gDebugReport("script: not an object\n");
  return nullptr;
}

std::unique_ptr<tString> tInterpreter::mPopString() {
  tSlot slot = mPop();
  return mSlotString(slot);
}

// Popped as top, next and third; kept as next, third, top.
tInterpreter::tBlock tInterpreter::mPopBlock() {
  // Pushing 1, 2 and 3 gives top 3, next 2 and third 1, so the block is {2, 1, 3}.
  const uint32_t top = uint32_t(mPopInt());
  const uint32_t next = uint32_t(mPopInt());
  const uint32_t third = uint32_t(mPopInt());
  return {next, third, top};
}

// Carries out one opcode whose byte has already been fetched. True ends mRun's loop, because the
// script ended or was suspended; false goes on. An unknown code is reported and skipped as a
// single byte, so whatever follows it is read as the next opcode.
bool tInterpreter::mStep(uint8_t code) {
  if (gFindOpcode(code) == nullptr) {
    gDebugReport("UNDEFINED OP CODE %d\n", int(code));
    return false;
  }
  const eOpcode opcode = eOpcode(code);
  // Can be null, so the cases that use it check first, after their operands are off the stack.
  tMainStage* const stage = gGetMainStage();
  tScriptHost& host = *gGetScriptHost();
  switch (opcode) {  // every opcode of the list has its case (-Wswitch)
    case kOpAdd:
    case kOpSub:
    case kOpMul:
    case kOpDiv:
    case kOpLt:
    case kOpGt:
    case kOpAnd:
    case kOpOr: {
      // The right operand was pushed last and so comes off first: pushing 7 and then 3 makes
      // kOpSub give 4. Both are widened to 64 bits so that even a product cannot overflow before
      // gWrap cuts it.
      const int64_t b = mPopInt();
      const int64_t a = mPopInt();
      int32_t result = 0;
      switch (opcode) {
        case kOpAdd: result = gWrap(a + b); break;
        case kOpSub: result = gWrap(a - b); break;
        case kOpMul: result = gWrap(a * b); break;
        case kOpDiv: result = gDivide(int32_t(a), int32_t(b)); break;
        case kOpLt: result = a < b; break;
        case kOpGt: result = a > b; break;
        case kOpAnd: result = a != 0 && b != 0; break;
        default: result = a != 0 || b != 0; break;
      }
      mPushInt(result);
      return false;
    }
    case kOpEq: {
      // Two pointers of one kind compare as pointers; anything else as numbers.
      const tSlot b = mPop();
      const tSlot a = mPop();
      bool equal = false;
      if (a.fKind == b.fKind && a.fKind == tSlot::kString) {
        equal = a.fString == b.fString;  // two temporaries are never the same string
      } else if (a.fKind == b.fKind && a.fKind != tSlot::kInteger) {
        equal = a.fPointer == b.fPointer;
      } else {
        // Mixed kinds compare by mSlotInt, so a null object equals the integer 0 and any other
        // object equals 1.
        equal = mSlotInt(a) == mSlotInt(b);
      }
      mPushInt(equal);
      return false;
    }
    case kOpLoad: {
      const tSlot address = mPop();
      // kOpVar pushes the integer 0 for a variable it cannot find. That reads as 0 here without a
      // second report.
      int32_t value = 0;
      if (address.fKind == tSlot::kIntAddress) {
        value = static_cast<tScriptVariable*>(address.fPointer)->fInteger;
      } else if (address.fKind != tSlot::kInteger || address.fInteger != 0) {
        gDebugReport("script: read through something that is no integer address\n");
      }
      mPushInt(value);
      return false;
    }
    // The 16 bits are sign-extended, so 0xFFFF pushes -1. Larger numbers need kOpPushLong.
    case kOpPush: mPushInt(int16_t(mFetchU16())); return false;
    case kOpStore: {
      const int32_t value = mPopInt();
      const tSlot address = mPop();
      if (address.fKind == tSlot::kIntAddress) {
        static_cast<tScriptVariable*>(address.fPointer)->fInteger = value;
      } else if (address.fKind != tSlot::kInteger || address.fInteger != 0) {
        gDebugReport("script: store through something that is no integer address\n");
      }
      return false;
    }
    case kOpJump: mJump(mFetchU16()); return false;
    case kOpJumpIfZero: {
      // The target is fetched whether or not the jump is taken; otherwise its two bytes would run
      // as opcodes.
      const uint16_t target = mFetchU16();
      if (mPopInt() == 0) mJump(target);
      return false;
    }
    // fResult stays as it is, so a movie stored by an earlier mOpenFile reaches the caller.
    case kOpEnd: return true;
    case kOpNeg: mPushInt(gWrap(-int64_t(mPopInt()))); return false;
    case kOpPushLong: mPushInt(int32_t(mFetchU32())); return false;
    case kOpPrint: gDebugReport("%d", int(mPopInt())); return false;
    case kOpLoadStr: {
      const tSlot address = mPop();
      // The stack gets its own copy, so a later store to the variable does not change it. A bad
      // address still pushes an empty string, which keeps the stack level.
      auto copy = std::make_unique<tString>();
      if (address.fKind == tSlot::kStringAddress) {
        *copy = static_cast<tScriptVariable*>(address.fPointer)->fString;
      } else if (address.fKind != tSlot::kInteger || address.fInteger != 0) {
        gDebugReport("script: read through something that is no string address\n");
      }
      mPushString(std::move(copy));
      return false;
    }
    case kOpStoreStr: {
      std::unique_ptr<tString> text = mPopString();
      const tSlot address = mPop();
      if (address.fKind == tSlot::kStringAddress) {
        // A null string leaves the variable's text unchanged.
        if (text != nullptr) static_cast<tScriptVariable*>(address.fPointer)->fString = *text;
      } else if (address.fKind != tSlot::kInteger || address.fInteger != 0) {
        gDebugReport("script: store through something that is no string address\n");
      }
      return false;
    }
    case kOpStr: mPushString(std::make_unique<tString>(mFetchInlineString())); return false;
    case kOpSay: {
      const std::unique_ptr<tString> text = mFetchName();
      gDebugReport("%s", text != nullptr ? text->mToUTF8().c_str() : "???");
      return false;
    }
    case kOpStrOp: {
      const uint8_t op = mFetchU8();
      std::unique_ptr<tString> b = mPopString();
      std::unique_ptr<tString> a = mPopString();
      // The string pushed first goes in as y, the left side: "ab" and then "cd" concatenate to
      // "abcd".
      mStringOp(op, std::move(b), std::move(a));
      return false;
    }
    case kOpNop: return false;
    case kOpVar: {
      const uint16_t number = mFetchU16();
      tScriptVariable* variable = mGetVariableSlot(number);
      if (variable == nullptr) {
        gDebugReport("script: no variable %u\n", unsigned(number));
        mPushInt(0);
        return false;
      }
      tSlot slot;
      // The kind of the address decides which opcodes may use it: kOpLoad and kOpStore accept
      // integer addresses, kOpLoadStr and kOpStoreStr string addresses.
      slot.fKind = variable->fType == tScriptVariable::kString ? tSlot::kStringAddress : tSlot::kIntAddress;
      slot.fPointer = variable;
      mPush(std::move(slot));
      return false;
    }
    case kOpValueOp: mValueOp(mFetchU8()); return false;
    case kOpNot: mPushInt(mPopInt() == 0); return false;
    case kOpObject: {
      const uint32_t local = mFetchU32();
      // The operand is local to the owner's asset, so without an owner it cannot be resolved and
      // the null object is pushed.
      const uint32_t id = fOwner != nullptr ? fOwner->mGlobalAssetId(local) : 0;
      mPushObject(stage != nullptr && id != 0 ? stage->mFindObject(int32_t(id)) : nullptr);
      return false;
    }
    case kOpMy: mPushObject(fOwner); return false;
    case kOpParent: mPushObject(fOwner != nullptr ? fOwner->mGetParent() : nullptr); return false;
    case kOpMoveTo:
    case kOpMoveTo2: {
      // Operands come off in reverse of the order they were pushed. All are popped before the
      // object is tested, so a null object leaves the stack level.
      const int32_t y = mPopInt();
      const int32_t x = mPopInt();
      if (tObjBase* object = mPopObject()) object->mMoveTo(x, y);
      return false;
    }
    case kOpHide:
      if (tObjBase* object = mPopObject()) object->mHide();
      return false;
    case kOpShow:
      if (tObjBase* object = mPopObject()) object->mShow();
      return false;
    case kOpStartId:
    case kOpStartChild: {
      const int32_t id = mPopInt();
      if (stage == nullptr) return false;
      // kOpStartChild creates a missing object under the script's owner, kOpStartId under the
      // stage. The stage also stands in when there is no owner.
      tObjBase* parent = opcode == kOpStartId || fOwner == nullptr ? static_cast<tObjBase*>(stage) : fOwner;
      if (auto* object = dynamic_cast<tVisObject*>(stage->mFindOrCreateObject(id, parent))) object->mStart();
      return false;
    }
    case kOpDisposeId: {
      const int32_t id = mPopInt();
      if (stage != nullptr) gDisposeObject(stage->mFindObject(id));
      return false;
    }
    case kOpDisposeAllBut:
      if (stage != nullptr) stage->mDisposeAllBut(fOwner);
      return false;
    case kOpOpen: mOpenFile(); return false;
    case kOpStopMedia:
    case kOpPauseMedia:
    case kOpResumeMedia: {
      const std::unique_ptr<tString> name = mFetchName();
      if (name == nullptr) return false;
      if (opcode == kOpStopMedia) gStopNamedMedia(fOwner, *name);
      if (opcode == kOpPauseMedia) gPauseNamedMedia(fOwner, *name);
      if (opcode == kOpResumeMedia) gResumeNamedMedia(fOwner, *name);
      return false;
    }
    case kOpAssetId: {
      const uint32_t local = mFetchU32();
      mPushInt(int32_t(fOwner != nullptr ? fOwner->mGlobalAssetId(local) : 0));
      return false;
    }
    case kOpMyId: mPushInt(fOwner != nullptr ? fOwner->mGetObjectId() : 0); return false;
    case kOpParentId: {
      tObjBase* parent = fOwner != nullptr ? fOwner->mGetParent() : nullptr;
      mPushInt(parent != nullptr ? parent->mGetObjectId() : 0);
      return false;
    }
    case kOpScrollTo:
    case kOpScrollBy: {
      const int32_t y = mPopInt();
      const int32_t x = mPopInt();
      tObjBase* object = mPopObject();
      if (object == nullptr) return false;
      if (opcode == kOpScrollTo) host.mScrollTo(object, x, y);
      if (opcode == kOpScrollBy) host.mScrollBy(object, x, y);
      return false;
    }
    case kOpWaitCue: {
      const tBlock cue = mPopBlock();
      for (int i = 0; i < 3; ++i) fResult.fValues[i] = cue[size_t(i)];
      // No wake time is set, so the run waits for a call to mResume. The cue's three words travel
      // to the caller in fResult.
      mSuspend(tScriptResult::kWaitForCue);
      return true;
    }
    case kOpAction: mInvokeAction(); return false;
    case kOpFadeIn:
    case kOpFadeOut:
    case kOpFade: return mFade(opcode);
    case kOpNamed: {
      const std::unique_ptr<tString> name = mFetchName();
      const uint32_t id = name != nullptr ? gFindAssetId(*name) : 0;
      tObjBase* object = stage != nullptr && id != 0 ? stage->mFindObject(int32_t(id)) : nullptr;
      // Scripts with the older naming get the null object without a report.
      if (object == nullptr && fVersion >= kScriptNewNamesVersion) {
        gDebugReport("could not find object named '%s'\n", name != nullptr ? name->mToUTF8().c_str() : "");
      }
      mPushObject(object);
      return false;
    }
    case kOpNamedId: {
      const std::unique_ptr<tString> name = mFetchName();
      const uint32_t id = name != nullptr ? gFindAssetId(*name) : 0;
      if (id == 0 && fVersion >= kScriptNewNamesVersion) {
        gDebugReport("does not recognize object named '%s'\n", name != nullptr ? name->mToUTF8().c_str() : "");
      }
      mPushInt(int32_t(id));
      return false;
    }
    case kOpQuit:
      if (stage != nullptr) stage->mQuit();
      return false;
    case kOpDisable:
    case kOpEnable: {
      tObjBase* object = mPopObject();
      if (object != nullptr && host.mIsStateObject(object)) object->mSetDisabled(opcode == kOpDisable);
      return false;
    }
    case kOpBefore:
    case kOpAfter: {
      tObjBase* y = mPopObject();
      tObjBase* x = mPopObject();
      // Both objects must be different children of one parent, because the parent does the
      // reordering among its own children.
      if (x == nullptr || y == nullptr || x == y || x->mGetParent() == nullptr || x->mGetParent() != y->mGetParent()) {
        return false;
      }
      if (opcode == kOpBefore) x->mGetParent()->mMoveChildInFront(x, y);
      if (opcode == kOpAfter) x->mGetParent()->mMoveChildBehind(x, y);
      return false;
    }
    case kOpWait: {
      const int32_t ms = mPopInt();
      // A wait of zero or less goes straight on and does not suspend.
      if (ms <= 0) return false;
      // The sum is unsigned and may wrap past zero together with the tick counter.
      fWakeTime = gGetTicks() + uint32_t(ms);
      if (fWakeTime == 0) fWakeTime = 1;  // 0 means not waiting
      mSuspend(tScriptResult::kSuspended);
      return true;
    }
    case kOpLine: fLine = mFetchU16(); return false;
    case kOpDisposeChildren: {
      tObjBase* object = mPopObject();
      if (object != nullptr && stage != nullptr) stage->mDisposeChildren(object);
      return false;
    }
    case kOpCreate:
    case kOpCreate3: {
      // The longer form has one more operand on top, which is dropped.
      if (opcode == kOpCreate3) mPop();
      tObjBase* parent = mPopObject();
      const int32_t id = mPopInt();
      // Creates only when the id is still free and, unlike kOpStartId, does not start the object.
      if (id != 0 && parent != nullptr && stage != nullptr && stage->mFindObject(id) == nullptr) {
        stage->mFindOrCreateObject(id, parent);
      }
      return false;
    }
    case kOpFocus: {
      tObjBase* object = mPopObject();
      if (object == nullptr) return false;
      if (object->mIsActive()) {
        if (object->mTakeFocus(object)) object->mOnFocusGained();
      } else {
        gDebugReport("Object %d does not take focus\n", int(object->mGetObjectId()));
      }
      return false;
    }
    case kOpForceMatch: {
      const uint8_t tag = mFetchU8();
      // The tag to check lies under the top slot, so that slot is lifted off and put back
      // afterwards.
      tSlot top = mPop();
      mForceMatch(tag);
      mPush(std::move(top));
      return false;
    }
    case kOpForceInt: mForceMatch(kTagInteger); return false;
    case kOpNotify:
    case kOpNotifyTo:
    case kOpSimulate: mNotifyOp(opcode); return false;
    case kOpConvert: mConvert(mFetchU8()); return false;
    case kOpAppend: {
      tObjBase* object = mPopObject();
      const int32_t id = mPopInt();
      if (id == 0 || object == nullptr || (stage != nullptr && stage->mFindObject(id) != nullptr)) return false;
      if (!host.mAppendToScrollBox(object, id)) {
        gDebugReport("Cannot append child: object %d is not a scroll box\n", int(object->mGetObjectId()));
      }
      return false;
    }
  }
  return false;
}

// Takes over both strings and pushes exactly one result, with y as the left side. Concatenation
// with a null x returns y unchanged, and with a null y pushes a null string. A comparison with a
// null on either side gives 0.
bool tInterpreter::mStringOp(uint8_t op, std::unique_ptr<tString> x, std::unique_ptr<tString> y) {
  switch (op) {
    case kStringOpCat:
      if (x != nullptr && y != nullptr) {
        // Refused before it is built: a script's strings stay below the string class's limit.
        if (x->mGetLength() >= tString::kMaxStringClassLength - y->mGetLength())
          mMalformed("script string of 64000 characters or more");
        *y += *x;
      }
      mPushString(std::move(y));
      return true;
    case kStringOpEq:
    case kStringOpLt:
    case kStringOpGt: {
      int32_t result = 0;
      if (x != nullptr && y != nullptr) {
        const int32_t order = y->mCompareTo(*x);
        result = op == kStringOpEq ? order == 0 : op == kStringOpLt ? order < 0 : order > 0;
      }
      mPushInt(result);
      return true;
    }
    default:
      gDebugReport("bad string op: %d\n", int(op));
      // An unknown operator still leaves one string for the code that follows: x if there is one,
      // then y, then an empty one.
      if (x != nullptr) {
        mPushString(std::move(x));
      } else if (y != nullptr) {
        mPushString(std::move(y));
      } else {
        mPushString(std::make_unique<tString>());
      }
      return false;
  }
}

// Works on typed pairs of value and tag. The arithmetic and comparison operators go on below the
// switch; property access and printing finish inside it, and an unknown operator leaves the stack
// untouched.
void tInterpreter::mValueOp(uint8_t op) {
  switch (op) {
    case kValueAdd:
    case kValueSub:
    case kValueMul:
    case kValueDiv:
    case kValueEq:
    case kValueLt:
    case kValueGt: break;
    case kValueGetInt:
    case kValueSetInt:
    case kValueGetStr:
    case kValueSetStr:
    case kValueGet:
    case kValueSet: mPropertyOp(op); return;
    case kValuePrint: {
      const int32_t tag = mPopInt();
      if (tag == int32_t(kTagInteger)) {
        gDebugReport("%d", int(mPopInt()));
      } else if (tag == int32_t(kTagString)) {
        const std::unique_ptr<tString> text = mPopString();
        gDebugReport("%s", text != nullptr ? text->mToUTF8().c_str() : "");
      } else {
        // The value under an unknown tag must still be dropped to remove the whole pair.
        mPop();
      }
      return;
    }
    default: gDebugReport("bad value op: %d\n", int(op)); return;
  }
  // From the top the stack holds b's tag, b, a's tag and a.
  const int32_t tagB = mPopInt();
  tSlot b = mPop();
  const int32_t tagA = mPopInt();
  tSlot a = mPop();
  if (tagA != tagB) {
    gDebugReport("opValueOp: type mismatch %d != %d (op: %d)\n", int(tagA), int(tagB), int(op));
    // Two pairs went in, and one must come out on this path as well.
    mPushTyped(0);
    return;
  }
  if (tagA == int32_t(kTagString)) {
    mStringOp(op, mSlotString(a), mSlotString(b));
    // mStringOp pushes its result without a tag. Operators from kValueEq upwards leave a
    // comparison's integer, the lower ones a string.
    mPushInt(op >= kValueEq ? kTagInteger : kTagString);
    return;
  }
  const int64_t valueA = mSlotInt(a);
  const int64_t valueB = mSlotInt(b);
  int32_t result = 0;
  switch (op) {
    case kValueAdd: result = gWrap(valueA + valueB); break;
    case kValueSub: result = gWrap(valueB - valueA); break;
    case kValueMul: result = gWrap(valueA * valueB); break;
    case kValueDiv: result = gDivide(int32_t(valueA), int32_t(valueB)); break;
    case kValueEq: result = valueA == valueB; break;
    case kValueLt: result = valueA < valueB; break;
    default: result = valueA > valueB; break;
  }
  mPushTyped(result);
}

// Removes the tag and leaves a bare value of the wanted type. If the tag differs, the value is
// replaced by an empty string or 0, so the code after it can rely on the type.
void tInterpreter::mForceMatch(uint32_t tag) {
  const int32_t found = mPopInt();
  if (uint32_t(found) == tag) return;
  gDebugReport("ForceMatch: type mismatch!\n");
  mPop();
  if (tag == kTagString) {
    mPushString(std::make_unique<tString>());
  } else {
    mPushInt(0);
  }
}

void tInterpreter::mConvert(uint8_t op) {
  switch (op) {
    case kConvertToString: {
      mPushString(std::make_unique<tString>(tString::mDecimal(mPopInt())));
      return;
    }
    case kConvertAbs: {
      const int64_t value = mPopInt();
      // Widened first, since the negation of -2147483648 does not fit in 32 bits; gWrap turns it
      // back into -2147483648.
      mPushInt(gWrap(value < 0 ? -value : value));
      return;
    }
    case kConvertToInteger: {
      const std::unique_ptr<tString> text = mPopString();
      mPushInt(text != nullptr ? gDecimal(text->mGetCString()) : 0);
      return;
    }
    case kConvertSubstr: {
      // The operand byte is not used, but it must be read so that the next fetch starts at an
      // opcode.
      mFetchU8();
      const int64_t count = mPopInt();
      const int64_t start = mPopInt();
      const std::unique_ptr<tString> text = mPopString();
      auto part = std::make_unique<tString>();
      if (text != nullptr) {
        const int64_t length = text->mGetLength();
        // Both ends are cut to the text: for length 5, start 3 and count 10, from is 3 and taken
        // is 2. A negative start counts as 0 and a negative count gives an empty string.
        const int64_t from = std::clamp<int64_t>(start, 0, length);
        const int64_t taken = std::clamp<int64_t>(count, 0, length - from);
        *part = text->mSubString(int32_t(from), int32_t(taken));
      }
      mPushString(std::move(part));
      return;
    }
    case kConvertLength: {
      const std::unique_ptr<tString> text = mPopString();
      mPushInt(text != nullptr ? text->mGetLength() : 0);
      return;
    }
    case kConvertFind: {
      const int32_t start = mPopInt();
      const std::unique_ptr<tString> pattern = mPopString();
      const std::unique_ptr<tString> text = mPopString();
      int32_t at = -1;
      // A start beyond the text gives -1 without a search, as does a null text or pattern.
      if (text != nullptr && pattern != nullptr && start <= text->mGetLength()) at = text->mFind(*pattern, start);
      mPushInt(at);
      return;
    }
    default: return;
  }
}

// The flags byte tells which operands were pushed: 4 and 2 for the two blocks, 1 for the frame
// object. They come off in the reverse of the push order, with the name last when it is on the
// stack. Blocks that were not given are passed on as zeros.
void tInterpreter::mOpenFile() {
  const uint8_t flags = mFetchU8();
  std::unique_ptr<tString> inlineName;
  if (fVersion < kScriptNewNamesVersion) inlineName = std::make_unique<tString>(mFetchInlineString());
  tBlock blockA{}, blockB{};
  tObjBase* frame = nullptr;
  if ((flags & 4) != 0) blockB = mPopBlock();
  if ((flags & 2) != 0) blockA = mPopBlock();
  if ((flags & 1) != 0) frame = mPopObject();
  const std::unique_ptr<tString> name = inlineName != nullptr ? std::move(inlineName) : mPopString();
  if (name == nullptr) return;
  tMovie* movie = gOpenNamedFile(fOwner, gNarrow(*name), frame, &blockA, &blockB);
  if (movie != nullptr && (flags & 8) != 0) {
    // The script keeps running after this. The movie sits in fResult until the run returns, and a
    // later open with the same flag replaces it.
    fResult.fCode = tScriptResult::kFinishedWithMovie;
    fResult.fObject = movie;
  }
}

// Starts a fade on the stage and returns true when the run has to wait for it. The low five flag
// bits are the kind and the upper three say which values were pushed: 0x43 means kind 3 with only
// value40 on the stack.
bool tInterpreter::mFade(uint8_t opcode) {
  const uint8_t flags = mFetchU8();
  const int32_t kind = flags & 0x1F;
  // These three must be popped in this order, 0x20, 0x80, 0x40, which is not the order of the
  // bits.
  const int32_t value20 = (flags & 0x20) != 0 ? mPopInt() : 0;
  const int32_t value80 = (flags & 0x80) != 0 ? mPopInt() : 0;
  const int32_t value40 = (flags & 0x40) != 0 ? mPopInt() : 0;
  std::vector<int32_t> incoming;
  std::vector<tObjBase*> outgoing;
  if (opcode == kOpFadeIn || opcode == kOpFade) {
    // The count is signed, so a negative one means an empty list. An id of 0 is popped but not
    // kept, and a count larger than the stack ends in mPop as malformed.
    for (int32_t n = int16_t(mFetchU16()); n > 0; --n) {
      if (const int32_t id = mPopInt(); id != 0) incoming.push_back(id);
    }
  }
  if (opcode == kOpFadeOut || opcode == kOpFade) {
    for (int32_t n = int16_t(mFetchU16()); n > 0; --n) {
      if (tObjBase* object = mPopObject()) outgoing.push_back(object);
    }
  }
  tMainStage* const stage = gGetMainStage();
  if (stage == nullptr) return false;
  // Cleared before the call, so that finding it set afterwards means the wake came while
  // mStartFade was still running.
  fWoken = false;
  const int32_t started = stage->mStartFade(outgoing, incoming, kind, value40, value80, value20, &gFadeEnded,
                                            fOwner != nullptr ? fOwner->mGetObjectId() : 0, intptr_t(fId));
  if (started != tMainStage::kFadeStarted) return false;
  if (fWoken) {  // over before it began
    fWoken = false;
    return false;
  }
  // No wake time is set here; the stage calls gFadeEnded with this run's id when the fade is over.
  mSuspend(tScriptResult::kSuspended);
  return true;
}
