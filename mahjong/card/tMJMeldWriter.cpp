/*
 * Expands each line of the type table into eleven meld records, placed after a header and the
 * condition records. The line walker splits the source and hands its fields to a callback, which
 * appends to one growing text and stops the walk at the first bad line.
 */
#include "mahjong/card/tMJMeldWriter.h"

namespace {

std::vector<std::string> gSplit(const std::string& line, char by) {
  std::vector<std::string> parts(1);
  for (char c : line)
    if (c == by)
      parts.emplace_back();
    else
      parts.back().push_back(c);
  return parts;
}

}  // namespace

bool gForEachSourceLine(const std::string& text,
                        const std::function<bool(int32_t, const std::vector<std::string>&)>& each) {
  // Blank and comment lines count too, so an error names the line as an editor shows it.
  int32_t number = 0;
  for (std::string line : gSplit(text, '\n')) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#' && !each(number, gSplit(line, '\t'))) return false;
  }
  return true;
}

std::vector<uint8_t> gWriteMeldText(const std::string& types, std::string& error) {
  std::string out = "Header\tVersion\t1\tBytesPerString\t1\tEncryption\t0\tCardName\tmelds\n";
  for (const char* kind : {"Meld", "Hand"})
    for (const char* tag : {"concealed", "exposed", "noJokers"})
      out += std::string("Cond\tTag\t") + tag + "\tWhat\t" + kind + "\n";
  const bool read = gForEachSourceLine(types, [&](int32_t number, const std::vector<std::string>& fields) {
    if (fields.size() != 3 || fields[0].empty() || fields[1].empty() || fields[2].empty()) {
      error = "line " + std::to_string(number) + ": a type needs its tag, tile values and suits";
      return false;
    }
    // Sizes 1 and 2 have four forms and sizes 3 to 5 only the plain one: 2 x 4 + 3 = 11 melds.
    // Form 3 of size 2 gives a tag ending in "2CJ", the flag order gMeldTagSize relies on.
    for (int32_t size = 1; size <= 5; ++size)
      for (int32_t form = 0; form < (size < 3 ? 4 : 1); ++form) {
        const bool concealed = form == 1 || form == 3, noJokers = form >= 2;
        std::string tag = fields[0] + std::to_string(size) + (concealed ? "C" : "") + (noJokers ? "J" : "");
        out += "M\tTag\t" + tag;
        for (int32_t t = 0; t < size; ++t) {
          out += "\tTile\t" + fields[1] + "\t" + fields[2];
          // The first tile is free within its masks; each later one must match it in value and
          // suit.
          if (t > 0) out += "\tTR\tS\tSR\tS";
        }
        if (concealed || noJokers)
          out += std::string("\tCond\t") + (concealed ? "concealed" : "") + (concealed && noJokers ? ";" : "") +
                 (noJokers ? "noJokers" : "");
        out += "\n";
      }
    return true;
  });
  // The partial text is dropped. A successful result holds at least the header, so an empty one
  // means failure.
  if (!read) return {};
  return std::vector<uint8_t>(out.begin(), out.end());
}
