// The meld writer: "melds.cd" from the table of group types (data/cards/meldtypes.txt). Each type
// (tag, tile values, suits) becomes a meld of each size - 1 and 2 plain, "C" (concealed), "J" (no
// jokers) and "CJ", then 3, 4 and 5 - whose later tiles repeat the first; before them the
// conditions the melds and the card's hands name. A line of the table that does not hold three
// fields is an error: the answer is empty and error names the line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The readable sources' lines: each(line number, TAB-separated fields) for every line that is
// neither empty nor a comment ("#"), a final CR dropped; false from each stops the walk, and then
// the answer is false.
bool gForEachSourceLine(const std::string& text,
                        const std::function<bool(int32_t, const std::vector<std::string>&)>& each);

std::vector<uint8_t> gWriteMeldText(const std::string& types, std::string& error);
