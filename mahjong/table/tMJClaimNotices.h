// tMJClaimNotice: the three one-button notices that tell the person a claim or a declaration was
// not valid, and send the rule set's penalty when closed: the invalid claim ("dMJInvalidClaim":
// the false declaration, nothing under the American rules), the dead hand ("dMJDeadHand") and the
// mah-jongg in error ("dMJMajInError"), both the dead-hand packet. The table keeps the open
// notices (tMJManager::mOpenNotice) and holds its step while one is up; the screen's dialog shows
// mMessage and its OK, Enter and Escape run mOk. In a network game the dead-hand and
// mah-jongg-in-error notices close themselves a little over 8 seconds after they first think, so
// that a person away from the screen does not stall the other machines. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

class tMJManager;

class tMJClaimNotice {
 public:
  enum eKind : int32_t { kInvalidClaim = 0, kDeadHand = 1, kMajInError = 2 };
  static constexpr double kSelfClose = 8000000;  // microseconds

  tMJClaimNotice(tMJManager& table, int32_t kind, const tString& message)
      : fTable(table), fKind(kind), fMessage(message) {}

  static const char* mGroupName(int32_t kind);
  static const char* mScopeName(int32_t kind);
  int32_t mKind() const { return fKind; }
  const tString& mMessage() const { return fMessage; }
  bool mIsClosed() const { return fClosed; }

  // OK: the penalty packet, and the notice is closed (once).
  void mOk();
  // Once a frame with the frame time, and whether a network game runs.
  void mThink(double now, bool networkGame);
  // A key while the notice is up: Enter and Escape are OK; every key is used.
  bool mHandleKey(int32_t key);

 private:
  void mSendPenalty();

  tMJManager& fTable;
  int32_t fKind;
  tString fMessage;
  double fOpenTime = 0;
  bool fClosed = false;
};
