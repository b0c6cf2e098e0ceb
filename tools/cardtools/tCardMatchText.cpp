/*
 * Translates between the written tile notation and the engine's kind numbers, and prints a match.
 * The reader and the namer must stay inverse to each other for the kinds a user can type, since
 * the report answers in the notation the tiles were given in. The report splits the tiles into
 * those held and those still unseen, lets the card database rank its hands against both, and
 * formats each candidate.
 */
#include "tools/cardtools/tCardMatchText.h"

#include <cstdio>
#include <sstream>

#include "mahjong/engine/tMJTileKinds.h"

bool gReadTiles(const std::string& text, std::vector<int32_t>& kinds, std::string& error) {
  std::istringstream in(text);
  std::vector<int32_t> out;
  for (std::string t; in >> t;) {
    int32_t kind = -1;
    // Suited kinds run in three blocks of nine, so 9B is 9 + 8 = 17 and 5D is 18 + 4 = 22. A
    // letter other than C, B or D leaves the kind at -1.
    if (t.size() == 2 && t[0] >= '1' && t[0] <= '9') {
      const int32_t rank = t[0] - '1';
      if (t[1] == 'C') kind = rank;
      if (t[1] == 'B') kind = kMJFirstBamboo + rank;
      if (t[1] == 'D') kind = kMJFirstDot + rank;
    } else if (t.size() == 1) {
      const std::string names = "ESWN0GRFJ";
      // Runs parallel to the letters above: the position of a letter picks its kind, so both must
      // change together.
      const int32_t kindsOf[] = {kMJEast,  kMJSouth, kMJWest,     kMJNorth, kMJWhite,
                                 kMJGreen, kMJRed,   kMJAnyBonus, kMJJoker};
      const size_t at = names.find(t[0]);
      if (at != std::string::npos) kind = kindsOf[at];
    }
    if (kind < 0) {
      error = "the tile " + t + " does not read (5B 5C 5D, N E W S, R G 0, F, J)";
      return false;
    }
    out.push_back(kind);
  }
  // Assigned only once every tile has read, so a failure leaves the caller's kinds as they were.
  kinds = std::move(out);
  return true;
}

std::string gTileName(int32_t kind) {
  if (kind >= 0 && kind <= 26) {
    std::string name(2, ' ');
    name[0] = static_cast<char>('1' + kind % 9);
    // Kind 22 gives 22 % 9 = 4, hence '5', and 22 / 9 = 2, hence 'D'.
    name[1] = "CBD"[kind / 9];
    return name;
  }
  switch (kind) {
    case kMJEast: return "E";
    case kMJSouth: return "S";
    case kMJWest: return "W";
    case kMJNorth: return "N";
    case kMJWhite: return "0";
    case kMJGreen: return "G";
    case kMJRed: return "R";
    case kMJJoker: return "J";
    default: return gIsBonusKind(kind) || kind == kMJAnyBonus ? "F" : "?";
  }
}

std::string gReportMatch(tMJCardDB& db, const std::vector<int32_t>& kinds, int32_t mode, int32_t count) {
  tMJTileCounts tiles, unseen;
  tiles.mCompact();
  unseen.mCompact();
  // Starts from a full set, from which the held tiles are then taken: holding three 5D leaves one
  // unseen.
  for (int32_t k = 0; k <= kMJRed; ++k) unseen.mAdd(k, 4);
  unseen.mAdd(kMJAnyBonus, 8);
  unseen.mAdd(kMJJoker, 8);
  for (int32_t k : kinds) {
    tiles.mAdd(k, 1);
    // A fifth copy of a tile still counts as held but cannot push the unseen count below zero.
    if (unseen.mGetCount(k) > 0) unseen.mRemove(k, 1);
  }
  const uint32_t result = db.mCopyResult(db.mCardResult());
  const int32_t n = db.mMatchCard(result, mode, tiles, unseen, static_cast<uint32_t>(count), -1);
  std::ostringstream out;
  const auto list = [](const tMJTileCounts& set) {
    std::string text;
    // The walk keeps its position inside the set, so it runs on a copy of the const argument.
    tMJTileCounts walk = set;
    for (int32_t k = walk.mFirst(); k != kMJNoKind; k = walk.mNext())
      for (int32_t i = 0; i < walk.mCurrentCount(); ++i) {
        if (!text.empty()) text += ' ';
        text += gTileName(k);
      }
    return text.empty() ? std::string("-") : text;
  };
  for (int32_t i = 0; i < n; ++i) {
    const tMJCardCandidate* c = db.mGetResultCandidate(result, i);
    const tMJCardHandRecord* hand = c != nullptr ? c->mGetCardHand(db) : nullptr;
    // A skipped candidate keeps its number, so the printed ranks may have a gap.
    if (hand == nullptr) continue;
    std::string name;
    for (char16_t u : hand->fName) name.push_back(u < 128 ? static_cast<char>(u) : '?');
    std::string needs;
    for (int32_t e = 0; e < c->fNeededCount; ++e)
      for (int32_t t = 0; t < c->fNeeded[e].fCount; ++t) {
        if (!needs.empty()) needs += ' ';
        needs += gTileName(static_cast<int32_t>(c->fNeeded[e].fKind));
      }
    char score[32];
    std::snprintf(score, sizeof score, "%.3f", static_cast<double>(c->fScore));
    out << (i + 1) << ". " << name << " (" << hand->fScore << ")  score " << score << "\n"
        << "   needs: " << (needs.empty() ? "-" : needs) << "\n"
        << "   spare: " << list(c->fSpare) << "\n"
        << "   jokers counted: " << c->fJokersCounted << "\n";
  }
  if (n == 0) out << "no card hand is within reach\n";
  // Comes after the loop because the candidates are read out of this result by pointer.
  db.mReleaseMatchResult(result, true);
  return out.str();
}
