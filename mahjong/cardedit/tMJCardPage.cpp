/*
 * Builds the page by appending bytes in document order. gWriteCardPage puts the fixed head, then
 * hands each complete hand to gHandRow, which works out the abbreviations, colours and comment
 * positions before writing its row. Two ways in must be kept apart: mPut appends markup and digits
 * as they are, while mText and mTag escape what comes from names and string tables. Text sent
 * through the wrong one would either break the markup or show it as words.
 */
#include "mahjong/cardedit/tMJCardPage.h"

#include <array>

namespace {

const char* const kFonts[4] = {"<font color=\"#000000\">", "<font color=\"#FF0000\">", "<font color=\"#008000\">",
                               "<font color=\"#000080\">"};
// Indexes into kFonts, so both lists must keep the same order.
enum { kBlack, kRed, kGreen, kNavy };

// The comment blocks of a row, in order: the texts' family, and the groups each lists.
struct tCommentBlock {
  const char* fFamily;
  bool (*fTakes)(const tMJCardEditorGroup&);
};
// A block's predicate looks at one group alone, so the blocks don't depend on each other. Any-tile
// texts serve two blocks: a hand with an any-tile group at 4 and a single number of any suit at 5
// gets that comment twice, first listing 4, then 5.
const std::array<tCommentBlock, 9> kBlocks = {{
    {"AnyNumber", [](const tMJCardEditorGroup& g) { return g.fType == kGroupAnyNumber; }},
    {"Odd", [](const tMJCardEditorGroup& g) { return g.fType == kGroupOdd; }},
    {"Even", [](const tMJCardEditorGroup& g) { return g.fType == kGroupEven; }},
    {"AnyTile", [](const tMJCardEditorGroup& g) { return g.fType == kGroupAnyTile; }},
    {"Same", [](const tMJCardEditorGroup& g) { return g.fType == kGroupSame; }},
    {"Plus1", [](const tMJCardEditorGroup& g) { return g.fType == kGroupPlusOne; }},
    {"AnyDragon", [](const tMJCardEditorGroup& g) { return g.fType == kGroupSuitDragon && g.fSuit == kSuitAny; }},
    {"AnyWind", [](const tMJCardEditorGroup& g) { return g.fType == kGroupAnyWind; }},
    // The single numbers in any suit.
    {"AnyTile",
     [](const tMJCardEditorGroup& g) { return g.fSuit == kSuitAny && g.fType >= kGroupOne && g.fType <= kGroupNine; }},
}};

struct tPage {
  std::vector<uint8_t> fBytes;
  // Held by reference, so the texts function must outlive the page; here both last for one
  // gWriteCardPage call.
  const tMJCardTexts& fTexts;

  void mPut(const char* text) {
    for (; *text != 0; ++text) fBytes.push_back(uint8_t(*text));
  }
  void mPut(const std::string& text) { fBytes.insert(fBytes.end(), text.begin(), text.end()); }
  void mText(const std::u16string& text) { mPut(gCardPageEscape(text)); }
  // An unset texts function gives empty text; calling it would throw.
  void mTag(const std::string& tag) { mText(fTexts ? fTexts(tag) : std::u16string()); }
  void mBold(const char* tag) {
    mPut("<b>");
    mPut(kFonts[kBlack]);
    mTag(tag);
    mPut("</font></b>");
  }
};

// The abbreviation index of each group (k of "tCEAbrMeldValue" k + 1).
std::vector<int32_t> gAbbreviations(const tMJCardEditorHand& hand) {
  std::vector<int32_t> k;
  for (const tMJCardEditorGroup& g : hand.fGroups) {
    // Same and Plus 1 take their number from the group before, itself perhaps derived, so the list
    // is built front to back. Any Number, Same, Plus 1 give 8, 8, 9; a further Plus 1 would give
    // 10. With no group before, the count starts from 8.
    const int32_t before = k.empty() ? 8 : k.back();
    if (g.fType == kGroupAnyNumber || g.fType == kGroupOdd || g.fType == kGroupAnyTile) {
      k.push_back(8);
    } else if (g.fType == kGroupEven) {
      k.push_back(9);
    } else if (g.fType == kGroupSame) {
      k.push_back(before);
    } else if (g.fType == kGroupPlusOne) {
      k.push_back(before + 1);
    } else {
      // Other types serve as their own index, so renumbering the group types would change the tags
      // looked up.
      k.push_back(g.fType);
    }
  }
  return k;
}

int32_t gGroupColour(const tMJCardEditorGroup& g) {
  // The suit relation wins over the type: a suit dragon with relation 1 is green whatever it
  // stands beside. Only groups outside relations 0 to 2 reach the dragon checks.
  if (g.fSuit == 0) return kBlack;
  if (g.fSuit == 1) return kGreen;
  if (g.fSuit == 2) return kRed;
  if (g.fType == kGroupRedDragon) return kRed;
  if (g.fType == kGroupGreenDragon) return kGreen;
  if (g.fType == kGroupWhiteDragon) return kNavy;
  return kBlack;
}

void gHandRow(tPage& page, const tMJCardEditorHand& hand) {
  page.mPut("<tr>\r\n<td width=\"25%\" align=\"left\"><b>");
  page.mPut(kFonts[kBlack]);
  page.mText(hand.fName);
  page.mPut("</font></b></td>\r\n<td width=\"65%\"  align=\"left\">");
  const std::vector<int32_t> abbreviations = gAbbreviations(hand);
  // Starts false for a hand without groups, which would otherwise earn the joker mark with nothing
  // to back it.
  bool allJokerFree = !hand.fGroups.empty();
  for (size_t i = 0; i < hand.fGroups.size(); ++i) {
    const tMJCardEditorGroup& g = hand.fGroups[i];
    page.mPut(kFonts[gGroupColour(g)]);
    std::string tag = "tCEAbrMeldValue";
    // Indexes count from 0 and tags from 1, so index 8 reads "tCEAbrMeldValue9". The tag is then
    // written once a tile, four times for a kong.
    tag.append(std::to_string(abbreviations[i] + 1));
    for (int32_t n = 0; n < g.fSize; ++n) page.mTag(tag);
    page.mPut("</font>&nbsp;");
    allJokerFree = allJokerFree && g.fJokerFlag != 0;
  }
  if (allJokerFree) {
    page.mPut(kFonts[kBlack]);
    page.mTag("tCEAbrMeldValue29");
    page.mPut("</font>");
  }
  for (const tCommentBlock& block : kBlocks) {
    // Positions count from 1, as the reader of the page counts groups. Positions 1 and 2 come out
    // as start text, 1, separator, 2, end text; a block that takes no group writes nothing.
    std::vector<size_t> positions;
    for (size_t i = 0; i < hand.fGroups.size(); ++i)
      if (block.fTakes(hand.fGroups[i])) positions.push_back(i + 1);
    if (positions.empty()) continue;
    std::string family = "tCEGroup";
    family.append(block.fFamily).append("Comment");
    page.mPut(kFonts[kBlack]);
    page.mTag(family + "Start");
    page.mPut(" ");
    page.mPut(std::to_string(positions[0]));
    for (size_t n = 1; n < positions.size(); ++n) {
      page.mTag(family + "Seperator");
      page.mPut(std::to_string(positions[n]));
    }
    page.mPut(" ");
    page.mTag(family + "End");
    page.mPut("</font>&nbsp;");
  }
  page.mPut("</td>\r\n<td width=\"10%\" align=\"center\">");
  page.mPut(kFonts[hand.fConcealedHand != 0 ? kBlack : kRed]);
  page.mTag(hand.fConcealedHand != 0 ? "tCEAbrMeldValue30" : "tCEAbrMeldValue31");
  page.mPut("</font>&nbsp;");
  page.mPut(kFonts[kBlack]);
  page.mPut(std::to_string(hand.fScore));
  page.mPut("</font></td>\r\n</tr>\r\n");
}

}  // namespace

std::u16string gCardPageHeading(const std::u16string& name) {
  // At most one ending goes, so "x.htm.html" becomes "x.htm", and a name that is just ".htm"
  // becomes empty.
  for (const std::u16string ending : {u".html", u".htm"})
    if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      return name.substr(0, name.size() - ending.size());
  return name;
}

std::string gCardPageEscape(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Joins the halves and skips the second: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
      // written as &#128512;.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // half a pair stands for no character
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Only 0x20 to 0x7F pass as single bytes, so the output is ASCII and agrees with the
        // page's declared charset. Control characters, tabs and line ends included, become the
        // replacement character &#65533;.
        if (c >= 0x80 || c < 0x20) {
          out.append("&#").append(std::to_string(c < 0x20 ? 0xFFFD : c)).append(";");
        } else {
          out += char(c);
        }
    }
  }
  return out;
}

std::vector<uint8_t> gWriteCardPage(const std::u16string& pageFileName,
                                    const std::vector<std::unique_ptr<tMJCardEditorHand>>& hands,
                                    const tMJCardTexts& texts) {
  tPage page{{}, texts};
  page.mPut(
      "<html>\r\n\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
      "charset=iso-8859-1\">\r\n<title>");
  // The title keeps the file name's ending; only the heading below drops it.
  page.mText(pageFileName);
  page.mTag("tCEHTMLTitle");
  page.mPut("</title>\r\n</head>\r\n\r\n<body bgcolor=\"#FFFFFF\">\r\n\r\n<h2 align=\"center\"><strong>");
  page.mText(gCardPageHeading(pageFileName));
  page.mPut(
      "</strong></h2>\r\n<p>&nbsp;</p>\r\n<table border=\"0\" width=\"99%\" style=\"border: thin solid\">\r\n<tr>\r\n"
      "<td width=\"25%\" align=\"left\"></td>\r\n<td width=\"65%\" align=\"left\"></td>\r\n"
      "<td width=\"10%\" align=\"center\"></td>\r\n</tr>\r\n<tr>\r\n<td width=\"25%\" align=\"left\">");
  page.mBold("tHTMLNames");
  page.mPut("</td>\r\n<td width=\"65%\" align=\"left\">");
  page.mBold("tHTMLTiles");
  page.mPut("</td>\r\n<td width=\"10%\" align=\"center\"><p align=\"left\">");
  page.mBold("tHTMLValues");
  page.mPut("</td>\r\n</tr>\r\n");
  for (const auto& edited : hands) {
    // The check and the row both use this copy, so nothing they do to it reaches the editor's
    // hand. Entries must not be null.
    tMJCardEditorHand hand = *edited;
    if (hand.mIsComplete()) gHandRow(page, hand);
  }
  page.mPut(
      "<tr>\r\n<td width=\"25%\" align=\"left\"><font color=\"#000080\"></font></td>\r\n<td width=\"65%\" "
      "align=\"left\"><font color=\"#000080\"></font></td>\r\n<td width=\"10%\" align=\"center\"><font "
      "color=\"#000080\"></font></td>\r\n</tr>\r\n</table>\r\n</body>\r\n</html>\r\n");
  return page.fBytes;
}
