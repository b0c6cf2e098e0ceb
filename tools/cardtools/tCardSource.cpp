/*
 * Parses the card source line by line into hands, checking each field before it is used. Hands
 * gather in a local list that reaches the caller only when the whole text has read; otherwise the
 * error carries the line number and the caller's list is unchanged.
 */
#include "tools/cardtools/tCardSource.h"

#include "mahjong/card/tMJMeldWriter.h"

#include <sstream>

namespace {

// tag, then "@slot" and ":relation" in either order.
bool gReadGroup(const std::string& token, tMJCardTextGroup& group) {
  // "ANum4@2:S" gives the tag "ANum4", then suit 2, then relation 1. Without a mark the whole
  // token is the tag and the loop does not run.
  size_t at = token.find_first_of("@:");
  group.fTag = token.substr(0, at);
  while (at != std::string::npos) {
    const size_t next = token.find_first_of("@:", at + 1);
    const std::string value = token.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    if (token[at] == '@') {
      if (value != "1" && value != "2" && value != "3") return false;
      group.fSuit = value[0] - '0';
    } else if (value == "S" || value == "P1") {
      group.fRelation = value == "S" ? 1 : 2;
    } else {
      return false;
    }
    at = next;
  }
  // A tag without a positive size is refused, which also catches an empty one.
  return gMeldTagSize(group.fTag) > 0;
}

}  // namespace

bool gReadCardSource(const std::string& text, std::vector<tCardSourceHand>& out, std::string& error) {
  std::vector<tCardSourceHand> hands;
  const bool read = gForEachSourceLine(text, [&](int32_t number, const std::vector<std::string>& fields) {
    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (fields.size() != 5) return fail("a hand needs section, name, value, concealment and groups");
    tCardSourceHand hand;
    hand.fSection = fields[0];
    for (char c : fields[1]) hand.fHand.fName.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    // Six digits at most keep the value within int32_t, so the std::stoi below cannot throw.
    if (fields[2].empty() || fields[2].size() > 6 || fields[2].find_first_not_of("0123456789") != std::string::npos)
      return fail("the value is not a number");
    hand.fHand.fScore = std::stoi(fields[2]);
    if (fields[3] != "C" && fields[3] != "-") return fail("concealment is C or -");
    hand.fHand.fConcealed = fields[3] == "C";
    std::istringstream groups(fields[4]);
    for (std::string token; groups >> token;) {
      tMJCardTextGroup group;
      if (!gReadGroup(token, group)) return fail("the group " + token + " does not read");
      hand.fHand.fGroups.push_back(group);
    }
    // Checked last, when all groups are in, because the total depends on their tags.
    if (hand.fHand.mTotalTiles() != 14) return fail("the hand does not hold 14 tiles");
    hands.push_back(std::move(hand));
    return true;
  });
  if (!read) return false;
  out = std::move(hands);
  return true;
}
