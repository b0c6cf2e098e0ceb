/*
 * Reads the text of a Ravelstone layout into positions sorted by group, then builds a tTileLayout
 * from them. gParseRVLayoutSource looks up a line's first word in kWords and appends the point to
 * that word's group; gBuildRVLayout adds the groups in kOrder, so the order of the position lines
 * matters only within a group. The parser checks form and number range; whether the game can use
 * the result is decided by tRVGame::mLayoutFits while building.
 */
#include "tRVLayoutSource.h"

#include <charconv>
#include <sstream>

#include "game/board/tTileLayout.h"
#include "game/ravelstone/tRVGame.h"

namespace {

struct tWord {
  const char* fWord;
  int32_t fGroup;
  bool fLayer;  // takes a layer number
};
constexpr tWord kWords[] = {{"board", tTileLayout::kGroup3, true},   {"heart", tTileLayout::kHeart, false},
                            {"limb", tTileLayout::kLimb, false},     {"master", tTileLayout::kMaster, false},
                            {"slayer", tTileLayout::kSlayer, false}, {"match", tTileLayout::kMatch, false},
                            {"wall", tTileLayout::kWall, false}};
// The game's order of the groups.
constexpr int32_t kOrder[] = {tTileLayout::kGroup3, tTileLayout::kHeart, tTileLayout::kLimb, tTileLayout::kMaster,
                              tTileLayout::kSlayer, tTileLayout::kMatch, tTileLayout::kWall};
constexpr int32_t kMaxCoordinate = 200;

// Holds for x, y and layer alike: a whole number from 0 to 200, with nothing after it.
bool gNumber(const std::string& text, int32_t& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= 0 && value <= kMaxCoordinate;
}

}  // namespace

// Fills source as it goes, so after false it holds what was read before the error; a source passed
// in should start empty, since points are appended.
bool gParseRVLayoutSource(std::string_view text, tRVLayoutSource& source, std::string& error) {
  std::istringstream lines{std::string(text)};
  std::string line;
  int32_t number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // A comment may start anywhere in a line, so a name cannot contain '#'.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (word == "name") {
      std::getline(words >> std::ws, source.fName);
      if (source.fName.empty()) {
        error = where + "name needs a name";
        return false;
      }
      continue;
    }
    const tWord* kind = nullptr;
    for (const tWord& candidate : kWords)
      if (word == candidate.fWord) kind = &candidate;
    if (kind == nullptr) {
      error = where + "unknown word '" + word + "'";
      return false;
    }
    std::vector<std::string> rest;
    for (std::string part; words >> part;) rest.push_back(part);
    tLayoutPoint point;
    // The count is tested first, so rest[2] is read only when a layer is due; without one z stays
    // 0.
    if (rest.size() != (kind->fLayer ? 3u : 2u) || !gNumber(rest[0], point.x) || !gNumber(rest[1], point.y) ||
        (kind->fLayer && !gNumber(rest[2], point.z))) {
      error = where + word + (kind->fLayer ? " X Y Z" : " X Y");
      return false;
    }
    std::vector<tLayoutPoint>& group = source.fGroups[kind->fGroup];
    if ((kind->fGroup == tTileLayout::kMatch || kind->fGroup == tTileLayout::kWall) && !group.empty()) {
      error = where + "a second " + word;
      return false;
    }
    group.push_back(point);
  }
  if (source.fName.empty()) {
    error = "the source names no layout";
    return false;
  }
  return true;
}

bool gBuildRVLayout(const tRVLayoutSource& source, tTileLayout& layout, std::string& error) {
  layout.mReservePositions(tTileLayout::kReservedPositions);
  for (const int32_t group : kOrder)
    for (const tLayoutPoint& p : source.fGroups[group])
      if (!layout.mAddGroupPosition(group, p.x, p.y, p.z)) {
        error = "a position the board refuses at " + std::to_string(p.x) + " " + std::to_string(p.y);
        return false;
      }
  if (!tRVGame::mLayoutFits(layout)) {
    error =
        "the game cannot deal or carry this layout (hands of at most 6, a Heart or Limb, a match and a wall, "
        "no overlaps)";
    return false;
  }
  // Done only for a layout that fits; after false the layout may still hold the positions added so
  // far.
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
  return true;
}
