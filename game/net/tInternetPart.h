// tInternetPart: the engine part that opens web pages for the menus' web commands. Only http and
// https addresses the program built are opened, through the platform's opener with an argument
// vector, never a shell; an address is cut to 259 characters first. Main thread only.
#pragma once

#include <string>

#include "engine/foundation/tPart.h"
#include "engine/foundation/tString.h"

class tInternetPart : public tPart {
 public:
  static constexpr int32_t kMaxAddress = 259;
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  bool mIsSame(const tPart* other) const override { return dynamic_cast<const tInternetPart*>(other) != nullptr; }
  void mStart() override {}
  void mStop() override {}
  bool mIsConnected() const { return true; }
  // True when the opener was started; false for anything but a web address.
  bool mOpenURL(const char* address);
  bool mOpenURL(const tString& address);
};

// At most tInternetPart::kMaxAddress characters of the address, cut on a whole character.
std::string gCutWebAddress(const tString& address);

// The started internet part; throws tPart::tPartBindingException when there is none.
tInternetPart& gGetInternetPart();
