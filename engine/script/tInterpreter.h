// tInterpreter: runs one handler of a script, a byte-coded stack machine over 32-bit words.
//
// The machine (tMachine.h) makes one for each handler run and keeps it while it waits. A run
// starts at an entry offset with an empty stack and goes on until an end instruction or a
// suspension: a wait for time (a wake time is set), a fade (resumed by the fade's end) or a movie
// cue. A resume continues after the suspending instruction with an empty stack again.
//
// The bytecode comes from cast files, so the interpreter is a sandbox. Every stack slot knows its
// kind: integer, object, string (owned by the slot) or the address of a variable's integer or
// string value, which only instruction 0x1a makes. A slot of the wrong kind reads as 0, null or
// an empty string and stores nothing, with a debug line; no script reaches memory outside its
// own data. A malformed run (a push past the stack's 1001 words or a pop below its start, an
// operand or jump outside the code, a typed set whose tag is neither 1 nor 7, more than
// kInstructionBudget instructions, more than kMaxNesting runs inside one another, a string of
// tString::kMaxStringClassLength characters or more, or more than kRunStringUnits characters in
// the strings on the stacks of a run and the runs inside it) stops with result 0 and a debug
// line. Division by 0 and INT_MIN / -1 give 0. Strings left on the stack are freed when a run
// ends or suspends. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/castformat/tCastRecords.h"
#include "engine/foundation/tString.h"

class tMovie;
class tObjBase;
class tScriptBinding;
struct tScriptVariable;

// What a run ended with.
struct tScriptResult {
  enum eCode : int32_t {
    kFinished = 0,
    kFinishedWithMovie = 2,  // fObject goes to the movie handler 8
    kWaitForCue = 3,         // fValues is the cue
    kSuspended = 4,          // woken by its wake time or by a callback
  };

  uint32_t fResumeOffset = 0;  // from the entry, for kWaitForCue
  int32_t fCode = kFinished;
  uint32_t fValues[3] = {};
  tMovie* fObject = nullptr;
};

// Splits "object.member" at the first "."; without one the object name is the whole text, the
// member empty and the result false.
bool gSplitMemberName(const tString& name, tString& objectName, tString& memberName);

class tInterpreter {
 public:
  static constexpr int32_t kStackWords = 1001;
  static constexpr int32_t kStackStart = 3;
  static constexpr uint32_t kInstructionBudget = 1000000;  // per run, nested runs included
  static constexpr int32_t kMaxNesting = 32;
  static constexpr int64_t kRunStringUnits = int64_t{1} << 20;  // 2 MiB of characters
  static constexpr uint32_t kTagInteger = 1;
  static constexpr uint32_t kTagString = 7;

  // The code is shared with the machine, so that a run outlives a new script copied meanwhile.
  tInterpreter(tObjBase* owner, tScriptData* record, std::shared_ptr<const std::vector<uint8_t>> code);
  tInterpreter(const tInterpreter&) = delete;
  tInterpreter& operator=(const tInterpreter&) = delete;
  virtual ~tInterpreter();

  tScriptResult mExecute(uint32_t entry, uint32_t base);
  // Continues a suspended run; "BAD RESUME" and kFinished when it is not suspended.
  tScriptResult mResume();

  // Declaration n (from 1) of the record, looked up once and cached; null for a number the
  // record does not have.
  tScriptVariable* mGetVariableSlot(int32_t number);
  static tScriptVariable& mGetVariable(const tString& name, uint32_t type);

  uint32_t mGetId() const { return fId; }
  void mSetId(uint32_t id) { fId = id; }
  bool mIsSuspended() const { return fSuspended; }
  bool mIsRunning() const { return fRunning; }
  // A resume that arrives while the run is still going (a fade that ends at once): the
  // suspension that started it does not wait.
  void mWake() { fWoken = true; }
  uint32_t mGetWakeTime() const { return fWakeTime; }
  uint32_t mGetLine() const { return fLine; }
  int32_t mGetVersion() const { return fVersion; }

 private:
  struct tSlot {
    enum eKind : uint8_t { kInteger, kObject, kString, kIntAddress, kStringAddress };
    eKind fKind = kInteger;
    int32_t fInteger = 0;
    void* fPointer = nullptr;          // the object or the variable
    std::unique_ptr<tString> fString;  // kString; null for a null string
  };
  struct tMalformed {
    const char* fWhy;
  };
  using tBlock = std::array<uint32_t, 3>;

  void mRun();
  bool mStep(uint8_t opcode);  // true when the run returns
  void mSuspend(int32_t code);
  void mClearStack();
  [[noreturn]] void mMalformed(const char* why);

  // Operands.
  uint8_t mFetchU8();
  uint16_t mFetchU16();
  uint32_t mFetchU32();
  tString mFetchInlineString();
  std::unique_ptr<tString> mFetchName();  // inline or popped, by dialect
  void mJump(uint32_t target);

  // The stack.
  void mPush(tSlot slot);
  void mPushInt(int32_t value);
  void mPushObject(tObjBase* object);
  void mPushString(std::unique_ptr<tString> text);
  void mPushTyped(int32_t value);
  void mPushTyped(std::unique_ptr<tString> text);
  tSlot mPop();
  static int32_t mSlotInt(const tSlot& slot);
  static std::unique_ptr<tString> mSlotString(tSlot& slot);
  int32_t mPopInt();
  tObjBase* mPopObject();
  std::unique_ptr<tString> mPopString();
  tBlock mPopBlock();

  // Operations.
  bool mStringOp(uint8_t op, std::unique_ptr<tString> x, std::unique_ptr<tString> y);
  void mValueOp(uint8_t op);
  void mForceMatch(uint32_t tag);
  void mConvert(uint8_t op);
  void mPropertyOp(uint8_t op);
  struct tAccess;
  bool mObjectProperty(tObjBase* object, tAccess& access, const tString& member);
  bool mConnectorOp(tScriptBinding& binding, tAccess& access);
  void mPushGot(const tAccess& access, int32_t value);
  void mPushGot(const tAccess& access, std::unique_ptr<tString> text);
  void mInvokeAction();
  bool mFade(uint8_t opcode);  // true when the run suspends
  void mNotifyOp(uint8_t opcode);
  void mOpenFile();

  uint32_t fId = 0;
  std::shared_ptr<const std::vector<uint8_t>> fCode;
  tScriptData* fRecord;
  int32_t fVersion;
  bool fSuspended = false;
  bool fRunning = false;
  bool fWoken = false;
  uint32_t fResumeOffset = 0;
  std::unique_ptr<std::array<tSlot, kStackWords>> fStack;
  int32_t fStackIndex = kStackStart;
  tObjBase* fOwner;
  tScriptResult fResult;
  uint32_t fPc = 1;
  uint32_t fWakeTime = 0;
  uint32_t fLine = 0;
  uint32_t fEntry = 0;
};
