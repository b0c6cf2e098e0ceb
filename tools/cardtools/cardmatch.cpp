// cardmatch "<14 tiles>" [--melds melds.cd] [--card card.crd] [--mode 1..4] [--count n]: the
// card hands the tiles are closest to, best first, with their needs, spare tiles and jokers.
#include <cstdio>
#include <string>

#include "tools/cardtools/tCardMatchText.h"
#include "tools/toolfiles/tToolFiles.h"

// Gathers the tiles and options from the command line, loads the melds and the card into a card
// database and prints the ranked report for the tiles. The default data paths hang off the folder
// in argv[0], so they do not depend on the working directory when the program is started by path.
// Unusable tiles exit with 2, unusable files with 1.
int main(int argc, char** argv) {
  std::string tiles, melds, card, error;
  int32_t mode = 4, count = 8;
  const std::string self = argc > 0 ? argv[0] : "";
  // "bin/cardmatch" gives "bin"; a bare "cardmatch" gives ".".
  const std::string folder = self.find('/') == std::string::npos ? "." : self.substr(0, self.rfind('/'));
  melds = folder + "/J8/melds.cd";
  card = folder + "/Cards/2000.crd";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--melds" && i + 1 < argc)
      melds = argv[++i];
    else if (arg == "--card" && i + 1 < argc)
      card = argv[++i];
    else if (arg == "--mode" && i + 1 < argc)
      mode = std::stoi(argv[++i]);
    else if (arg == "--count" && i + 1 < argc)
      count = std::stoi(argv[++i]);
    else
      tiles += (tiles.empty() ? "" : " ") + arg;
  }
  std::vector<int32_t> kinds;
  if (tiles.empty() || !gReadTiles(tiles, kinds, error)) {
    std::fprintf(stderr, "usage: cardmatch \"<14 tiles>\" [--melds F] [--card F] [--mode 1..4] [--count N]\n%s\n",
                 error.c_str());
    return 2;
  }
  std::vector<uint8_t> meldText, cardText;
  if (!gReadToolFile(melds, meldText) || !gReadToolFile(card, cardText)) {
    std::fprintf(stderr, "cardmatch: cannot read %s or %s\n", melds.c_str(), card.c_str());
    return 1;
  }
  tMJCardDB db;
  // A load that succeeds but brings no card is refused as well.
  if (!db.mLoad(meldText, cardText) || db.mCardCount() == 0) {
    std::fprintf(stderr, "cardmatch: %s holds no card\n", card.c_str());
    return 1;
  }
  std::fputs(gReportMatch(db, kinds, mode, count).c_str(), stdout);
  return 0;
}
