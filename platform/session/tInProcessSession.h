// The session service inside one process: every connection made from one hub shares its
// sessions, so several machines of a network game run side by side in a test. Delivery is
// immediate and in order; settings inject loss of unreliable messages and hold deliveries back
// (latency) until released. Player ids are numbered from 1 across the hub. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tSessionLibrary.h"

class tInProcessSessionHub {
 public:
  tInProcessSessionHub();
  ~tInProcessSessionHub();
  tInProcessSessionHub(const tInProcessSessionHub&) = delete;
  tInProcessSessionHub& operator=(const tInProcessSessionHub&) = delete;

  // A new connection; it must not outlive the hub.
  std::unique_ptr<tSessionLibrary> mConnect();

  // Every n-th unreliable message is lost (0: none).
  void mSetUnreliableLoss(uint32_t everyNth) { fLossEveryNth = everyNth; }
  // While held, messages wait in the hub; releasing delivers them in order.
  void mHoldDeliveries(bool hold);
  // The connection loses its session: its players leave and it is told.
  void mCutConnection(tSessionLibrary& connection);

  class tConnection;
  struct tState;

 private:
  std::unique_ptr<tState> fState;
  uint32_t fLossEveryNth = 0;
  friend class tConnection;
};
