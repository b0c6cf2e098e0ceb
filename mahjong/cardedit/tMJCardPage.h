// The card's HTML page for printing: a fixed template (an ISO-8859-1 page with one table row a
// complete hand: its name, its groups' abbreviations coloured by suit with their comments, the
// joker and concealed marks and its value). Every text the page takes from a hand, a file name or
// the string tables is escaped: &, <, >, " and ' as entities, and a character of 0x80 or above as
// a numeric character reference (a surrogate pair as the one character it stands for), so names
// of plain ASCII give the template byte for byte and any name stays the same name in a browser.
//
// The ninth comment block of a row lists the single numbers One..Nine of any suit (suit
// relation 3) with the any-tile comment's texts. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mahjong/cardedit/tMJCardEditorHand.h"

// The text of a string tag.
using tMJCardTexts = std::function<std::u16string(const std::string& tag)>;

// The page's heading: the page file's name without a final ".htm" or ".html" (in this case only).
std::u16string gCardPageHeading(const std::u16string& pageFileName);
// The text escaped for the page.
std::string gCardPageEscape(const std::u16string& text);
std::vector<uint8_t> gWriteCardPage(const std::u16string& pageFileName,
                                    const std::vector<std::unique_ptr<tMJCardEditorHand>>& hands,
                                    const tMJCardTexts& texts);
