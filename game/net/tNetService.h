// tNetService: the engine part that holds the net layer (tNetPart) and its one client over the
// session library (tgKavoClient), started with the other parts. gGetNetPart is the game's one way
// to it.
//
// The client opens the relay that "dp.ini" in the instance's writable folder names (127.0.0.1 and
// the default port when the file is missing), and resumes a frozen session from its file in that
// same folder ("freeze.dat"). Every wait for the relay ends within 30 seconds. Stopping the part
// closes the session. Main thread only.
#pragma once

#include <memory>

#include "engine/foundation/tPart.h"
#include "game/net/tNetPart.h"
#include "game/net/tgKavoClient.h"

class tNetService : public tPart {
 public:
  tNetService();
  ~tNetService() override;
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  bool mIsSame(const tPart* other) const override { return dynamic_cast<const tNetService*>(other) != nullptr; }
  void mStart() override;
  void mStop() override;
  tNetPart& mGetNetPart() { return fPart; }

 private:
  tNetPart fPart;
  tgKavoClient fClient;
};

// The started net part; throws tPart::tPartBindingException when there is none.
tNetPart& gGetNetPart();
