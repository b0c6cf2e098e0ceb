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

std::vector<uint8_t> gWriteMeldText(const std::string& types, std::string& error) {
  std::string out = "Header\tVersion\t1\tBytesPerString\t1\tEncryption\t0\tCardName\tmelds\n";
  for (const char* kind : {"Meld", "Hand"})
    for (const char* tag : {"concealed", "exposed", "noJokers"})
      out += std::string("Cond\tTag\t") + tag + "\tWhat\t" + kind + "\n";
  int32_t lineNumber = 0;
  for (std::string line : gSplit(types, '\n')) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = gSplit(line, '\t');
    if (fields.size() != 3 || fields[0].empty() || fields[1].empty() || fields[2].empty()) {
      error = "line " + std::to_string(lineNumber) + ": a type needs its tag, tile values and suits";
      return {};
    }
    for (int32_t size = 1; size <= 5; ++size)
      for (int32_t form = 0; form < (size < 3 ? 4 : 1); ++form) {
        const bool concealed = form == 1 || form == 3, noJokers = form >= 2;
        std::string tag = fields[0] + std::to_string(size) + (concealed ? "C" : "") + (noJokers ? "J" : "");
        out += "M\tTag\t" + tag;
        for (int32_t t = 0; t < size; ++t) {
          out += "\tTile\t" + fields[1] + "\t" + fields[2];
          if (t > 0) out += "\tTR\tS\tSR\tS";
        }
        if (concealed || noJokers)
          out += std::string("\tCond\t") + (concealed ? "concealed" : "") + (concealed && noJokers ? ";" : "") +
                 (noJokers ? "noJokers" : "");
        out += "\n";
      }
  }
  return std::vector<uint8_t>(out.begin(), out.end());
}
