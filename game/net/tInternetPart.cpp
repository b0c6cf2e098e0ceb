/*
 * Passes an address to the platform's opener only if it counts as a web address; the tString form
 * is cut first by gCutWebAddress.
 */
#include "game/net/tInternetPart.h"

#include "game/net/tNetReport.h"
#include "platform/tShellOpen.h"

bool tInternetPart::mOpenURL(const char* address) {
  const std::string text = address != nullptr ? address : "";
  if (!gIsWebAddress(text)) {
    gNetReport("tInternetPart - not a web address, not opened\n");
    return false;
  }
  return gShellOpen(text);
}

std::string gCutWebAddress(const tString& address) {
  std::string text = address.mToUTF8();
  size_t cut = 0;
  int32_t characters = 0;
  while (cut < text.size() && characters < tInternetPart::kMaxAddress) {
    // Takes a lead byte and then its continuation bytes (10xxxxxx), so a two-byte letter counts
    // once and is not split.
    ++cut;
    while (cut < text.size() && (uint8_t(text[cut]) & 0xC0) == 0x80) ++cut;
    ++characters;
  }
  text.resize(cut);
  return text;
}

bool tInternetPart::mOpenURL(const tString& address) { return mOpenURL(gCutWebAddress(address).c_str()); }

tInternetPart& gGetInternetPart() { return *tPart::mGetPart<tInternetPart>(); }
