/*
 * Reads a layout's text into a tLayoutSource and writes one back out. The reader goes line by
 * line: grid rows are collected under the current layer, and the next keyword line or the end of
 * the text hands them to gReadGrid, so positions land in the order the text gives them. It fills a
 * local record that reaches the caller only when the whole text has been read. The writer keeps
 * the same order by drawing runs of positions as grids where it can and as lone tile lines
 * elsewhere.
 */
#include "tLayoutSource.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>

namespace {

// Indexed by the eLayoutGroup value, since both lookups cast between index and enum; the words
// must stay in the enum's order.
constexpr std::array<std::string_view, 7> kGroupWords = {"race",     "kids",   "easy",  "normal",
                                                         "advanced", "master", "arcade"};
// Far beyond the board's grid, so a typing slip is caught here rather than as a huge canvas.
constexpr int32_t kMaxGridSide = 64;
constexpr int32_t kMaxLayer = 15;

// Only the end is trimmed, as a grid row's columns are counted from its start; '\r' goes too, so
// CRLF text reads the same.
std::string_view gTrim(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The whole word must be the number: "12x" stops before the x and fails, and so do an empty word
// and one too large for int32_t. A minus sign is accepted, so a layer line tests for z < 0 itself.
bool gParseInt(std::string_view text, int32_t& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// The words of a line, split at blanks.
std::vector<std::string_view> gWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    const size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The tiles of one layer's grid, appended in reading order.
bool gReadGrid(const std::vector<std::string>& rows, int32_t z, int32_t firstLine, std::vector<tLayoutPoint>& out,
               std::string& error) {
  // A copy, because tiles already taken are marked '*' in it.
  std::vector<std::string> cells = rows;
  // Cells outside the grid read as empty, so rows may differ in length and a block cut off at an
  // edge fails the test below instead of being read out of bounds.
  auto at = [&](size_t x, size_t y) { return y < cells.size() && x < cells[y].size() ? cells[y][x] : '.'; };
  for (size_t y = 0; y < cells.size(); ++y) {
    for (size_t x = 0; x < cells[y].size(); ++x) {
      const char c = cells[y][x];
      if (c == '.' || c == ' ' || c == '*') continue;
      const std::string where =
          "line " + std::to_string(firstLine + static_cast<int32_t>(y)) + ", column " + std::to_string(x + 1) + ": ";
      // The first unclaimed cell met in reading order must be a tile's top left. With "[][]" over
      // "[][]", x 0 claims columns 0 and 1 of both rows, and the next tile starts at x 2.
      if (c != '[' || at(x + 1, y) != ']' || at(x, y + 1) != '[' || at(x + 1, y + 1) != ']') {
        error = where + "a tile is \"[]\" over \"[]\"";
        return false;
      }
      if (static_cast<int32_t>(x) >= kMaxGridSide || static_cast<int32_t>(y) >= kMaxGridSide) {
        error = where + "beyond the grid";
        return false;
      }
      out.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), z});
      // Claimed, so the block's other three cells are not read again.
      cells[y][x] = cells[y][x + 1] = cells[y + 1][x] = cells[y + 1][x + 1] = '*';
    }
  }
  return true;
}

}  // namespace

bool gLayoutGroupFromWord(std::string_view word, eLayoutGroup& group) {
  for (size_t i = 0; i < kGroupWords.size(); ++i)
    if (kGroupWords[i] == word) {
      group = static_cast<eLayoutGroup>(i);
      return true;
    }
  return false;
}

std::string_view gLayoutGroupWord(eLayoutGroup group) { return kGroupWords[static_cast<size_t>(group)]; }

bool gParseLayoutSource(std::string_view text, tLayoutSource& source, std::string& error) {
  tLayoutSource read;
  bool named = false, grouped = false;
  std::vector<bool> layersSeen;
  int32_t layer = -1, gridLine = 0;
  std::vector<std::string> grid;
  // Turns the rows gathered since the last layer line into positions. Each keyword line calls it
  // before changing layer, because it still needs the old number; with layer at -1 there are no
  // rows to read.
  auto flush = [&] {
    const bool ok = layer < 0 || gReadGrid(grid, layer, gridLine, read.fPositions, error);
    grid.clear();
    return ok;
  };
  int32_t number = 0;
  size_t at = 0;
  // The <= lets empty text pass once as an empty line; after the last line, at is text.size() + 1,
  // which ends the loop.
  while (at <= text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = gTrim(text.substr(at, end - at));
    at = end + 1;
    ++number;
    const std::string prefix = "line " + std::to_string(number) + ": ";
    // A blank line adds no grid row, so an empty row must be written as ".".
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[' || line[0] == '.') {
      if (layer < 0) {
        error = prefix + "a grid row outside a layer";
        return false;
      }
      grid.emplace_back(line);
      continue;
    }
    const std::vector<std::string_view> words = gWords(line);
    if (words[0] == "name" && words.size() >= 2) {
      if (!flush()) return false;
      layer = -1;
      read.fName = std::string(gTrim(line.substr(line.find(' ') + 1)));
      named = true;
    } else if (words[0] == "group" && words.size() == 2) {
      if (!flush()) return false;
      layer = -1;
      if (!gLayoutGroupFromWord(words[1], read.fGroup)) {
        error = prefix + "no group is called \"" + std::string(words[1]) + "\"";
        return false;
      }
      grouped = true;
    } else if (words[0] == "layer" && words.size() == 2) {
      if (!flush()) return false;
      int32_t z = 0;
      if (!gParseInt(words[1], z) || z < 0 || z > kMaxLayer) {
        error = prefix + "a layer is 0 to " + std::to_string(kMaxLayer);
        return false;
      }
      if (static_cast<size_t>(z) < layersSeen.size() && layersSeen[static_cast<size_t>(z)]) {
        error = prefix + "layer " + std::to_string(z) + " is drawn twice";
        return false;
      }
      layersSeen.resize(std::max(layersSeen.size(), static_cast<size_t>(z) + 1));
      layersSeen[static_cast<size_t>(z)] = true;
      layer = z;
      gridLine = number + 1;  // rows are counted from here; skipped lines shift only the message
    } else if (words[0] == "box" && words.size() == 3) {
      if (!flush()) return false;
      layer = -1;
      tLayoutPoint box;
      if (!gParseInt(words[1], box.x) || !gParseInt(words[2], box.y)) {
        error = prefix + "a box is \"box X Y\"";
        return false;
      }
      read.fBoxes.push_back(box);
    } else if (words[0] == "tile" && words.size() == 4) {
      if (!flush()) return false;
      layer = -1;
      tLayoutPoint tile;
      if (!gParseInt(words[1], tile.x) || !gParseInt(words[2], tile.y) || !gParseInt(words[3], tile.z)) {
        error = prefix + "a tile is \"tile X Y Z\"";
        return false;
      }
      read.fPositions.push_back(tile);
    } else {
      error = prefix + "not a name, group, layer, tile or box line: " + std::string(line);
      return false;
    }
  }
  // The last layer may have no keyword line after it to flush it.
  if (!flush()) return false;
  if (!named || !grouped) {
    error = named ? "no \"group\" line" : "no \"name\" line";
    return false;
  }
  source = std::move(read);
  return true;
}

std::string gFormatLayoutSource(const tLayoutSource& source) {
  std::ostringstream out;
  out << "name " << source.fName << "\n";
  out << "group " << gLayoutGroupWord(source.fGroup) << "\n";
  auto rowMajor = [](const tLayoutPoint& a, const tLayoutPoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
  std::vector<bool> drawn;
  const std::vector<tLayoutPoint>& all = source.fPositions;
  for (size_t at = 0; at < all.size();) {
    // A run of one layer becomes a grid as far as it goes in reading order (once per layer); the
    // rest stand as lone tiles, so the order read back is the order given.
    const int32_t z = all[at].z;
    // The order must strictly rise because the reader numbers a grid that way. On layer 0, (4, 0),
    // (0, 2), (2, 0) makes a run of two; (2, 0) comes before (0, 2), so it ends the run and is
    // written as "tile 2 0 0".
    size_t end = at + 1;
    while (end < all.size() && all[end].z == z && rowMajor(all[end - 1], all[end])) ++end;
    // The reader refuses a layer drawn twice, so end = at sends a later run out as tile lines, one
    // position a turn.
    if (static_cast<size_t>(z) < drawn.size() && drawn[static_cast<size_t>(z)]) end = at;
    if (end == at) {
      out << "tile " << all[at].x << " " << all[at].y << " " << z << "\n";
      ++at;
      continue;
    }
    drawn.resize(std::max(drawn.size(), static_cast<size_t>(z) + 1));
    drawn[static_cast<size_t>(z)] = true;
    int32_t width = 0, height = 0;
    for (size_t i = at; i < end; ++i) {
      width = std::max(width, all[i].x + 2);
      height = std::max(height, all[i].y + 2);
    }
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    for (size_t i = at; i < end; ++i) {
      rows[static_cast<size_t>(all[i].y)].replace(static_cast<size_t>(all[i].x), 2, "[]");
      rows[static_cast<size_t>(all[i].y) + 1].replace(static_cast<size_t>(all[i].x), 2, "[]");
    }
    out << "layer " << z << "\n";
    // Trailing dots go, but one character stays: the reader would skip an empty line and move the
    // rows below it up.
    for (std::string& row : rows) {
      while (row.size() > 1 && row.back() == '.') row.pop_back();
      out << (row.empty() ? "." : row) << "\n";
    }
    at = end;
  }
  for (const tLayoutPoint& box : source.fBoxes) out << "box " << box.x << " " << box.y << "\n";
  return out.str();
}
