// The internet part opens only web addresses, each cut to 259 characters on a whole character.
#include "game/net/tInternetPart.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(tInternetPartTest, OnlyWebAddressesOpenAndEachIsCutOnAWholeCharacter) {
  tInternetPart part;
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "", "https://", "http://a b/"})
    EXPECT_FALSE(part.mOpenURL(address)) << address;
  EXPECT_FALSE(part.mOpenURL(static_cast<const char*>(nullptr)));
  const std::string longAddress = "https://example.org/" + std::string(300, 'a');
  EXPECT_EQ(gCutWebAddress(tString::mFromUTF8(longAddress)), longAddress.substr(0, 259));
  // 258 ASCII characters, then a two-byte character: it stays whole as the 259th.
  const std::string wide = "https://example.org/" + std::string(238, 'b') + "\xC3\xA9" + "cc";
  EXPECT_EQ(gCutWebAddress(tString::mFromUTF8(wide)), wide.substr(0, 258 + 2));
  EXPECT_EQ(gCutWebAddress(tString::mFromUTF8("https://example.org/")), "https://example.org/");
}

}  // namespace
