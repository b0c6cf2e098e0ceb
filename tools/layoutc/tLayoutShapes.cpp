/*
 * Draws layouts from small character maps and brings each to the tile count its group calls for.
 * gMakeShippedLayouts takes the maps in table order: gStacks turns a map into positions,
 * gTargetCount picks the count, gFit adds or removes tiles until it is met, and gBoxes looks for
 * room for the info boxes. Where none is found outside the race group, corner tiles are cleared,
 * unsupported ones dropped, and fitting and box search repeated. The steps work on one position
 * list, in which a tile measures two grid units each way. The built-in default layout joins last,
 * untouched by the fitting.
 */
#include "tLayoutShapes.h"

#include <algorithm>
#include <string_view>

#include "game/board/tBuiltInLayouts.h"
#include "game/board/tTileLayout.h"
#include "game/board/tTilePos.h"

namespace {

// Decides what a '#' becomes. kFlat lays one tile; kMound stacks tiles higher the deeper a cell
// lies inside the drawing; kTerrace lays one tile and then adds courses set half a tile in, one
// tile over each block of four. A digit gives the same stack height in every style.
enum eStyle { kMound, kTerrace, kFlat };

// One map. In a row '.' is an empty cell, '1' to '9' a stack of that height, '#' a cell built up
// by the style, and a leading '>' moves the whole row right by half a tile without taking a
// column. fName is more than a label: gTargetCount gets the kids' count from it and compares it
// with "ArcadeLast", so renaming an entry can change its tiles.
struct tShape {
  const char* fName;
  eLayoutGroup fGroup;
  eStyle fStyle;
  // The greatest height of a '#' stack for kMound and the number of layers for kTerrace. kFlat
  // does not read it, and its entries carry 0.
  int32_t fLayers;
  std::vector<std::string_view> fRows;
};

using G = eLayoutGroup;

// clang-format off
const std::vector<tShape> kShapes = {
    // Race: 72 tiles on at most 7 by 7 cells.
    {"Cyclops", G::kRace, kFlat, 0, {".22222.", "2222222", "2213122", "2236322", "2213122", "2222222", ".22222."}},
    {"D Slab", G::kRace, kFlat, 0, {"22222..", "222222.", "2222222", "2222222", "2222222", "222222.", "22222.."}},
    {"Double Cross", G::kRace, kFlat, 0, {"3.....3", ".3...3.", "..343..", "..444..", "..343..", ".3...3.", "3.....3"}},
    {"Easter Island", G::kRace, kFlat, 0, {"..444..", ".44444.", ".43434.", ".44544.", "..333..", "..444..", ".33333."}},
    {"Full Metal", G::kRace, kFlat, 0, {"1111111", "1222221", "1233321", "1234321", "1233321", "1222221", "1111111"}},
    {"JellyFish", G::kRace, kFlat, 0, {"..222..", ".23332.", "2344432", "2333332", "2.2.2.2", "2.2.2.2", "1.1.1.1"}},
    {"Left", G::kRace, kFlat, 0, {"...2...", "..33...", ".444444", "5555555", ".444444", "..33...", "...2..."}},
    {"Pagoda", G::kRace, kFlat, 0, {"...3...", "..222..", ".22222.", "..333..", ".22222.", "2222222", ".11111."}},
    {"Puppy Love", G::kRace, kFlat, 0, {".22.22.", "2332332", "2344432", "2344432", ".23432.", "..232..", "...2..."}},
    {"Right", G::kRace, kFlat, 0, {"...2...", "...33..", "444444.", "5555555", "444444.", "...33..", "...2..."}},
    {"Shootout", G::kRace, kFlat, 0, {"44...44", "45...54", "33...33", "2.....2", "33...33", "45...54", "44...44"}},
    {"Slab", G::kRace, kFlat, 0, {"222222", "222222", "222222", "222222", "222222", "222222"}},
    {"Slot Machine", G::kRace, kFlat, 0, {"1111111", "1.....1", "1.3.3.1", "1.5.5.1", "1.3.3.1", "1.....1", "2222222"}},
    {"Squiddo", G::kRace, kFlat, 0, {"..333..", ".34443.", ".34543.", ".33333.", "2.2.2.2", "2.2.2.2", "2.2.2.2"}},
    {"Tesseract", G::kRace, kFlat, 0, {"2222222", "2.....2", "2.444.2", "2.434.2", "2.444.2", "2.....2", "2222222"}},
    {"The Key", G::kRace, kFlat, 0, {".333...", "3...3..", "3...3..", ".3333..", "..3....", "..333..", "..3.3.."}},
    {"Two Plus", G::kRace, kFlat, 0, {".......", ".......", ".7...7.", "787.787", ".7...7.", "......."}},
    {"WatchTower", G::kRace, kFlat, 0, {"1.....1", ".2...2.", "..585..", "..898..", "..585..", ".2...2.", "1.....1"}},
    {"ZigZag", G::kRace, kFlat, 0, {"44.....", "343....", ".343...", "..343..", "...343.", "....343", ".....44"}},
    // Kids: one low layer, the exact count the name says, room for the four boxes.
    {"28 Tiles", G::kKids, kFlat, 0, {"...###...", "..#####..", ".#######.", "..#####..", "...###..."}},
    {"32 Tiles", G::kKids, kFlat, 0, {"....#....", "...###...", "..#####..", ".#######.", "..#.#.#..", "..#####.."}},
    {"36 Tiles", G::kKids, kFlat, 0, {"##.....##", "###...###", ".#######.", "..#####..", ".#######.", "###...###"}},
    {"40 Tiles", G::kKids, kFlat, 0, {"...###...", "..#####..", ".##...##.", "##.....##", ".##...##.", "..#####..", "...###..."}},
    {"44 Tiles", G::kKids, kFlat, 0, {"....#....", "...###...", "..#####..", ".#######.", "#########", "....#....", "...###..."}},
    {"48 Tiles", G::kKids, kFlat, 0, {"#.......#", "##.....##", "###...###", "#########", "#########", "###...###", "##.....##", "#.......#"}},
    {"52 Tiles", G::kKids, kFlat, 0, {".##...##.", "####.####", "#########", "#########", ".#######.", "..#####..", "...###...", "....#...."}},
    {"56 Tiles", G::kKids, kFlat, 0, {"#########", "#.......#", "#.#####.#", "#.#...#.#", "#.#...#.#", "#.#####.#", "#.......#", "#########"}},
    {"60 Tiles", G::kKids, kFlat, 0, {"..#####..", ".#######.", "###...###", "##.....##", "##.....##", "###...###", ".#######.", "..#####.."}},
    {"64 Tiles", G::kKids, kFlat, 0, {"#########", "#########", "##.....##", "##.....##", "##.....##", "##.....##", "#########", "#########"}},
    {"68 Tiles", G::kKids, kFlat, 0, {"###...###", "#########", ".#######.", "..#####..", "..#####..", ".#######.", "#########", "###...###"}},
    // Easy: open and low.
    {"4By4", G::kEasy, kFlat, 0, {"2222.....2222", "2222.....2222", "2222.....2222", "2222.....2222", ".............", "....22222....", "....22222....", "....22222...."}},
    {"9Lives", G::kEasy, kFlat, 0, {".#.#.......#.#.", "###.........###", "###..#.#.#..###", ".#..#######..#.", "....##2#2##....", "....#######....", ".....#...#.....", "....##...##...."}},
    {"Arena", G::kEasy, kMound, 2, {"...#########...", ".#############.", "###.........###", "##...........##", "##...........##", "###.........###", ".#############.", "...#########..."}},
    {"Cross", G::kEasy, kMound, 2, {"......###......", "......###......", "......###......", "###############", "###############", "......###......", "......###......", "......###......"}},
    {"Dog1", G::kEasy, kMound, 2, {"..##...........", ".####..........", "#####.......#..", "..#############", "...###########.", "...###########.", "...##.##..##.##", "...##.##..##.##"}},
    {"Fish", G::kEasy, kMound, 2, {"......####.....", "....#######...#", "..##########.##", ".#.##########..", "#############..", "..###########.#", "....#######..##", "......####....#"}},
    {"Kanji", G::kEasy, kFlat, 0, {"......2........", "2222222222222..", "......2......2.", ".2222222222222.", ".2....2.......2", ".2222222222222.", "......2........", "....22222......"}},
    {"Monkey2", G::kEasy, kMound, 2, {"....#####......", "##.#######.##..", "###########...#", "##.#######....#", "...#######...#.", "..#########.#..", "..##.###.##....", ".##.......##..."}},
    {"Pyramid3", G::kEasy, kTerrace, 3, {"...#########...", "..###########..", ".#############.", "###############", ".#############.", "..###########..", "...#########..."}},
    {"Rabbit2", G::kEasy, kMound, 2, {"..#.#..........", "..#.#..........", ".#####.........", ".##.##...####..", "..###..#######.", "...###########.", "...###########.", "...##..##.###.."}},
    {"Rat1", G::kEasy, kMound, 2, {"..##...........", ".####..######..", "#####.########.", ".#############.", "..############.", "..####.....###.", "..##.##......##", "..............#"}},
    {"Snake1", G::kEasy, kFlat, 0, {"22222222222222.", "2.............2", ".2222222222222.", "2.............2", ".2222222222222.", "2..............", ".22222222222222", "..............3"}},
    {"Twin", G::kEasy, kMound, 2, {".#####...#####.", "#######.#######", "#######.#######", "#######.#######", "#######.#######", "#######.#######", "#######.#######", ".#####...#####."}},
    {"Walls3", G::kEasy, kFlat, 0, {"333333333333333", "...............", ".2222222222222.", "...............", "..22222222222..", "...............", "...333333333...", "..............."}},
    // Normal: two and three layers.
    {"Bewilderment", G::kNormal, kFlat, 0, {"2.2.2.2.2.2.2.2", ".3.3.3.3.3.3.3.", "2.2.2.2.2.2.2.2", ".3.3.3.3.3.3.3.", "2.2.2.2.2.2.2.2", ".3.3.3.3.3.3.3.", "2.2.2.2.2.2.2.2", ".3.3.3.3.3.3.3."}},
    {"Black Hole", G::kNormal, kMound, 3, {"....#######....", "..###########..", ".####.....####.", "###...1.1...###", "###...1.1...###", ".####.....####.", "..###########..", "....#######...."}},
    {"Dog2", G::kNormal, kMound, 3, {"...........##..", "..........####.", "..........#####", ".##########....", "############...", "###########....", ".##.##...##.##.", ".##.##...##.##."}},
    {"Dragon2", G::kNormal, kMound, 3, {"###......######", ".###....###.###", "..###..###....#", "...######......", "...#######.....", "..###..####....", ".###....####...", "##........####."}},
    {"Face", G::kNormal, kMound, 3, {"....#######....", "..###########..", ".###..###..###.", ".###..###..###.", ".######2######.", ".###.......###.", "..####...####..", "....#######...."}},
    {"Fortress", G::kNormal, kFlat, 0, {"444.2222222.444", "434.2....2..434", "444.2....2..444", ".2.2.......2.2.", ".2.2..333..2.2.", "444.2....2..444", "434.2....2..434", "444.2222222.444"}},
    {"Hourglass", G::kNormal, kMound, 3, {"###############", ".#############.", "...#########...", ".....#####.....", ".....#####.....", "...#########...", ".#############.", "###############"}},
    {"Monkey1", G::kNormal, kMound, 3, {"...######......", ".##########....", "##.######.##...", "...######....#.", "..########...#.", ".##.####.##.#..", ".##......###...", "##..........##."}},
    {"Ninja", G::kNormal, kMound, 3, {"....######.....", "...########..##", "...##....##.##.", "...########.#..", "..##########...", ".##.######.##..", "....##..##.....", "...###..###...."}},
    {"Ox1", G::kNormal, kMound, 3, {"#.............#", "##..#####....##", ".###########.#.", "..##########...", "..##########...", "..##.####.###..", "..##.##...##...", "..##.##...##..."}},
    {"Palace", G::kNormal, kTerrace, 4, {"######...######", "######...######", "###############", "###############", "###############", "######...######", "######...######"}},
    {"Rocket", G::kNormal, kMound, 3, {".......#.......", "......###......", "..#############", ".##############", ".##############", "..#############", "......###......", ".......#......."}},
    {"Rugby", G::kNormal, kMound, 3, {".....#####.....", "..###########..", ".#############.", "###############", "###############", ".#############.", "..###########..", ".....#####....."}},
    {"Square", G::kNormal, kTerrace, 3, {"..###########..", "..###########..", "..###########..", "..###########..", "..###########..", "..###########..", "..###########..", "..###########.."}},
    {"Tiger2", G::kNormal, kMound, 3, {"##.............", "####..........#", ".##############", "..############.", "..############.", "..###......###.", "..##........##.", ".##........##.."}},
    // Advanced: three and four layers, closer together.
    {"Pyramid", G::kAdvanced, kMound, 4, {"..###########..", ".#############.", "###############", "###############", "###############", "###############", ".#############.", "..###########.."}},
    {"Pyramid2", G::kAdvanced, kTerrace, 5, {"....#######....", "...#########...", "..###########..", ".#############.", ".#############.", "..###########..", "...#########...", "....#######...."}},
    {"Rabbit1", G::kAdvanced, kMound, 4, {"....##.##......", "....##.##......", "...#######.....", "...##.#.##.....", "....#####......", "..#########.##.", ".############.#", "..####..####..."}},
    {"Ram1", G::kAdvanced, kMound, 4, {".###.....###...", "##.##...##.##..", "#..#######..#..", ".###########...", "..#########....", "..#########....", "..##.###.##....", "..##.....##...."}},
    {"Rectangle", G::kAdvanced, kFlat, 0, {"222222222222222", "233333333333332", "23...........32", "23...........32", "23...........32", "23...........32", "233333333333332", "222222222222222"}},
    {"Rooster1", G::kAdvanced, kMound, 4, {"...#.#.........", "..#####......##", ".######.....###", "#.#####....####", "...##########..", "...#########...", "....#######....", ".....#...#....."}},
    {"Rooster2", G::kAdvanced, kMound, 4, {"##......#.#....", "###.....####...", "####.....####.#", "..##########...", "...#########...", "...#########...", "....#######....", "......#..#....."}},
    {"Scorpion2", G::kAdvanced, kMound, 4, {"..........###..", "#.#.......#.##.", "###........##..", ".##..######.#..", "..###########..", ".#.########.#..", "#.#.######.#.#.", "..#.#....#.#..."}},
    {"Snake2", G::kAdvanced, kMound, 4, {"..#######......", ".##.....##.....", ".##......##....", "..####....##...", ".....###...##..", "........##..##.", "..........####.", "...........###."}},
    {"Stage1", G::kAdvanced, kFlat, 0, {"111111111111111", "122222222222221", "123333333333321", "123444444444321", "123444444444321", "123333333333321", "122222222222221", "111111111111111"}},
    {"Tectonics", G::kAdvanced, kTerrace, 4, {"#######........", "########.......", ".########......", ">######.#######", ">#######.######", "......#########", ".......########", "........#######"}},
    {"Temple1", G::kAdvanced, kTerrace, 5, {"..###########..", "..###########..", "###############", "###############", "###############", "###############", "..###########..", "..###########.."}},
    {"Temple2", G::kAdvanced, kMound, 4, {"......###......", "....#######....", "..###########..", "###############", "###############", "..###########..", "....#######....", "......###......"}},
    {"Tiger1", G::kAdvanced, kMound, 4, {"#..............", "##....#######..", ".##.#########..", "..###########..", "..############.", "...####..#####.", "...###....####.", "..###....###..."}},
    {"UnionJack", G::kAdvanced, kMound, 4, {"##....###....##", "###...###...###", "..###.###.###..", "###############", "###############", "..###.###.###..", "###...###...###", "##....###....##"}},
    {"Walls4", G::kAdvanced, kFlat, 0, {"444444444444444", "...............", ".3333333333333.", "...............", "..44444444444..", "...............", "...333333333...", "...............", }},
    // Master: tall and tight.
    {"Cube", G::kMaster, kFlat, 0, {"444444", "444444", "444444", "444444", "444444", "444444"}},
    {"Edifice Rex", G::kMaster, kFlat, 0, {"1.444.666.444.1", "1.444.666.444.1", "1.444.666.444.1"}},
    {"Galaxy", G::kMaster, kMound, 5, {".....####......", "..##.#####..##.", ".###..####.###.", "###.#######.###", "###.#######.###", ".###.####..###.", ".##..#####.##..", "......####....."}},
    {"Horse1", G::kMaster, kMound, 5, {".........##....", "........####...", ".......######..", "..#########.##.", ".##########....", "###########....", ".##.....##.....", ".##.....##....."}},
    {"Horse2", G::kMaster, kMound, 5, {"....##.........", "...####........", "..######.......", ".##.#########..", "....##########.", "....###########", ".....##.....##.", ".....##.....##."}},
    {"Panther", G::kMaster, kMound, 6, {"##.............", "####..........#", ".#############.", "..############.", "..############.", "..###########..", "..##.##..##.##.", "..##.##..##.##."}},
    {"Quad", G::kMaster, kFlat, 0, {"5555.....5555", "5445.....5445", "5445.....5445", "5555.....5555", ".............", "....55555....", "....54445....", "....55555...."}},
    {"Snake3", G::kMaster, kMound, 6, {"...##########..", "..###......###.", "..###.......##.", "...#######..##.", "........###.##.", ".####....####..", "###.########...", "##....#####...."}},
    {"Stage2", G::kMaster, kFlat, 0, {"..55555555555..", ".4444444444444.", "333.........333", "22...........22", "11...........11"}},
    {"Steps", G::kMaster, kFlat, 0, {"112233445566778", "112233445566778", "112233445566778", "112233445566778"}},
    {"Tall", G::kMaster, kFlat, 0, {"...............", "....88...88....", "....88...88....", "...............", "....88...88....", "....88...88....", "..............."}},
    {"Tiger3", G::kMaster, kMound, 6, {"..............#", "#.....########.", "##..##########.", ".############..", "..###########..", "..####...####..", ".###.......###.", "###.........###"}},
    {"Type B", G::kMaster, kTerrace, 6, {"##########.....", "###########....", "###.....####...", "###########....", "###########....", "###.....####...", "###########....", "##########....."}},
    {"Windstorm", G::kMaster, kTerrace, 6, {"......###......", "....#######....", "..###########..", "###############", "###############", "..###########..", "....#######....", "......###......"}},
    {"Yin-Yang", G::kMaster, kMound, 5, {"....#######....", "..####....###..", ".#####.##...##.", "#######.......#", "#.......#######", ".##...##.#####.", "..###....####..", "....#######...."}},
    // Arcade: the letters of the game's name, and the last stage.
    {"ArcadeP", G::kArcade, kMound, 2, {"########....", "##....###...", "##.....##...", "##....###...", "########....", "##..........", "##..........", "##.........."}},
    {"ArcadeA", G::kArcade, kMound, 2, {"....####....", "...##..##...", "..##....##..", ".##......##.", ".##########.", "##........##", "##........##", "##........##"}},
    {"ArcadeI", G::kArcade, kMound, 3, {"##########", "##########", "...####...", "...####...", "...####...", "...####...", "##########", "##########"}},
    {"ArcadeR", G::kArcade, kMound, 2, {"########....", "##....###...", "##.....##...", "##....###...", "########....", "##...##.....", "##....##....", "##.....##..."}},
    {"ArcadeL", G::kArcade, kMound, 3, {"###.......", "###.......", "###.......", "###.......", "###.......", "###.......", "##########", "##########"}},
    {"ArcadeO", G::kArcade, kMound, 2, {"..########..", ".###....###.", "###......###", "##........##", "##........##", "###......###", ".###....###.", "..########.."}},
    {"ArcadeC", G::kArcade, kMound, 2, {"..########..", ".###....###.", "###.........", "##..........", "##..........", "###.........", ".###....###.", "..########.."}},
    {"ArcadeK", G::kArcade, kMound, 2, {"##.....###..", "##....###...", "##...###....", "##.####.....", "#######.....", "##...###....", "##....###...", "##.....###.."}},
    {"ArcadeLast", G::kArcade, kTerrace, 6, {"..#.........#..", ".###.......###.", "###############", "###############", "###############", "###############", ".#############.", "..###########.."}},
};
// clang-format on

bool gAbove(const tLayoutPoint& low, const tLayoutPoint& high) {
  // Tiles are two units wide, so origins less than 2 apart on both axes share ground. Over (4, 4,
  // 0), a tile at (5, 5, 1) counts as above; one at (6, 4, 1) meets it at the edge and does not.
  return high.z == low.z + 1 && std::abs(high.x - low.x) < 2 && std::abs(high.y - low.y) < 2;
}

// One overlapping corner in the next layer is enough to make a tile no longer top. gFit leans on
// this: removing a top tile takes support from nothing, and a tile put straight onto a top tile
// meets no other in its new layer.
bool gIsTop(const std::vector<tLayoutPoint>& points, const tLayoutPoint& p) {
  return std::none_of(points.begin(), points.end(), [&](const tLayoutPoint& q) { return gAbove(p, q); });
}

// The stacks of a map, each cell at (x0 + 2 column + shift, y0 + 2 row).
std::vector<tLayoutPoint> gStacks(const tShape& shape, int32_t x0, int32_t y0) {
  const int32_t rows = static_cast<int32_t>(shape.fRows.size());
  // Any index outside the drawing reads as empty, so callers can probe past the edges and rows may
  // differ in length. The '>' marker is cut off first, which makes column 0 the first real cell.
  auto cell = [&](int32_t r, int32_t c) -> char {
    if (r < 0 || r >= rows) return '.';
    std::string_view row = shape.fRows[static_cast<size_t>(r)];
    if (!row.empty() && row[0] == '>') row.remove_prefix(1);
    return c >= 0 && c < static_cast<int32_t>(row.size()) ? row[static_cast<size_t>(c)] : '.';
  };
  std::vector<tLayoutPoint> points;
  for (int32_t r = 0; r < rows; ++r) {
    // The comparison gives 1 for a marked row and 0 otherwise. One grid unit is half a tile, so
    // with x0 at 0 column 3 of a marked row lands at x 7 instead of 6.
    const int32_t shift = !shape.fRows[static_cast<size_t>(r)].empty() && shape.fRows[static_cast<size_t>(r)][0] == '>';
    for (int32_t c = 0; c < 16; ++c) {
      const char ch = cell(r, c);
      int32_t height = 0;
      if (ch >= '1' && ch <= '9') height = ch - '0';
      if (ch == '#') {
        height = 1;
        if (shape.fStyle == kMound) {
          // The cell's own tile is the first layer, and each radius passed adds one. With fLayers
          // 3, radius 1 and then radius 2 are tried, and the stack ends at 3 at most.
          int32_t depth = 1;
          // Holds when every cell within d steps, rows plus columns, is filled; digits count as
          // filled too. Cells past the edge are empty, so border cells stay one high. In "Cross"
          // the cell at row 3, column 7 has all four neighbours and gets 2; column 0 of that row
          // has nothing to its left and stays at 1.
          auto inside = [&](int32_t d) {
            for (int32_t dr = -d; dr <= d; ++dr)
              for (int32_t dc = std::abs(dr) - d; dc <= d - std::abs(dr); ++dc)
                if (cell(r + dr, c + dc) == '.') return false;
            return true;
          };
          while (depth < shape.fLayers && inside(depth)) ++depth;
          height = depth;
        }
      }
      for (int32_t z = 0; z < height; ++z) points.push_back({x0 + 2 * c + shift, y0 + 2 * r, z});
    }
  }
  if (shape.fStyle == kTerrace) {
    for (int32_t z = 1; z < shape.fLayers; ++z) {
      // Kept apart until the layer is done: adding to points inside the loop over it could move
      // its storage and break the iteration.
      std::vector<tLayoutPoint> course;
      // Origins must match exactly, so a row moved by '>' does not join with an unmoved one, and
      // no course tile bridges the seam between them.
      auto has = [&](int32_t x, int32_t y) {
        return std::any_of(points.begin(), points.end(),
                           [&](const tLayoutPoint& p) { return p.x == x && p.y == y && p.z == z - 1; });
      };
      // A two by two block carries one tile at its shared corner: (4, 4), (6, 4), (4, 6) and (6,
      // 6) carry (5, 5). A full rectangle thus loses one row and one column per course: "Square",
      // 11 by 8 cells with 3 layers, gives 88, 70 and 54 tiles, 212 in all.
      for (const tLayoutPoint& p : points)
        if (p.z == z - 1 && has(p.x + 2, p.y) && has(p.x, p.y + 2) && has(p.x + 2, p.y + 2))
          course.push_back({p.x + 1, p.y + 1, z});
      points.insert(points.end(), course.begin(), course.end());
    }
  }
  return points;
}

// Takes away, layer by layer, every tile that no longer stands wholly on the layer below.
void gDropUnsupported(std::vector<tLayoutPoint>& points) {
  // Each of the tile's four quarters needs a holder exactly one layer down; one tile below may
  // hold several quarters. Ground tiles pass at once.
  const auto standsOnBelow = [&](const tLayoutPoint& p) {
    if (p.z == 0) return true;
    for (int32_t cell = 0; cell < 4; ++cell) {
      const bool held = std::any_of(points.begin(), points.end(), [&](const tLayoutPoint& b) {
        tTilePos below;
        gCoordsSet(below, b.x, b.y, b.z);
        return b.z == p.z - 1 && gSupportsCell(p.x, p.y, below, cell);
      });
      if (!held) return false;
    }
    return true;
  };
  // Each pass judges by the list as it stood before the pass, so a loss climbs one layer at a
  // time: a missing ground tile takes the tile on it in the first pass and the one above that in
  // the second. The loop ends when a pass drops nothing, which must come, since every other pass
  // shortens the list.
  for (;;) {
    std::vector<tLayoutPoint> kept;
    for (const tLayoutPoint& p : points)
      if (standsOnBelow(p)) kept.push_back(p);
    if (kept.size() == points.size()) return;
    points = std::move(kept);
  }
}

// Brings the count to `target`: takes off the top tiles farthest from the middle, or caps the low
// stacks nearest the middle, each with its mirror image where it has one.
void gFit(std::vector<tLayoutPoint>& points, int32_t target) {
  int32_t minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
  for (const tLayoutPoint& p : points)
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  // Twice the middle, kept as a sum to stay in whole numbers. With x from 2 to 17, cx2 is 19, and
  // a tile at x 2 has its mirror at 19 - 2 = 17. Both sums are taken once, so the middle stays put
  // while tiles come and go.
  const int32_t cx2 = minX + maxX, cy2 = minY + maxY;
  auto away = [&](const tLayoutPoint& p) { return std::abs(2 * p.x - cx2) + std::abs(2 * p.y - cy2); };
  auto find = [&](const tLayoutPoint& p) { return std::find(points.begin(), points.end(), p); };
  while (static_cast<int32_t>(points.size()) > target) {
    const tLayoutPoint* best = nullptr;
    for (const tLayoutPoint& p : points) {
      if (!gIsTop(points, p)) continue;
      // Among equally distant tiles the higher one goes first, so of two stacks at the same
      // distance the taller loses a tile before the lower. On a full tie the earlier tile in the
      // list is taken.
      if (best == nullptr || away(p) > away(*best) || (away(p) == away(*best) && p.z > best->z)) best = &p;
    }
    // A copy, because best points into the vector and erase shifts the elements behind it.
    const tLayoutPoint taken = *best;
    points.erase(find(taken));
    const tLayoutPoint mirror{cx2 - taken.x, taken.y, taken.z};
    const auto m = find(mirror);
    // The count is tested again because the first removal may have met the target; then the mirror
    // stays. A tile on the middle line is its own mirror and already gone, so find gives end. The
    // mirror must also be a top tile, or whatever stands on it would lose its support.
    if (static_cast<int32_t>(points.size()) > target && m != points.end() && gIsTop(points, *m)) points.erase(m);
  }
  // Growth needs at least one tile in the list, as each new one goes straight onto an existing
  // one. No new ground is covered, so the outline, and any ground cleared for a box, stay as they
  // were.
  while (static_cast<int32_t>(points.size()) < target) {
    const tLayoutPoint* best = nullptr;
    for (const tLayoutPoint& p : points) {
      if (!gIsTop(points, p)) continue;
      // Height counts against a stack: in these doubled distances a layer weighs 4, as much as one
      // tile width off the middle. A ground tile at distance 6 scores 6 and beats a tile on layer
      // 1 at distance 4, which scores 8.
      if (best == nullptr || away(p) + 4 * p.z < away(*best) + 4 * best->z) best = &p;
    }
    const tLayoutPoint cap{best->x, best->y, best->z + 1};
    points.push_back(cap);
    const tLayoutPoint under{cx2 - cap.x, cap.y, cap.z - 1};
    const auto m = find(under);
    // The second cap goes on while the count still has room and if the mirror place has an open
    // tile at the same height as the one just capped. A tile on the middle line is its own mirror
    // and gets a single cap.
    if (static_cast<int32_t>(points.size()) < target && m != points.end() &&
        !(under == tLayoutPoint{cap.x, cap.y, cap.z - 1}) && gIsTop(points, *m))
      points.push_back({under.x, under.y, cap.z});
  }
  // Runs even when the count was right from the start: bottom layer first, then by row, then left
  // to right. The order of the positions thus does not depend on the order in which tiles were
  // added or removed.
  std::sort(points.begin(), points.end(), [](const tLayoutPoint& a, const tLayoutPoint& b) {
    if (a.z != b.z) return a.z < b.z;
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
}

// Takes the count gStacks drew. Race and kids' shapes get a set number whatever was drawn; for the
// other groups the drawn count decides, within limits.
int32_t gTargetCount(const tShape& shape, int32_t count) {
  if (shape.fGroup == G::kRace) return 72;
  if (shape.fGroup == G::kKids) return gKidsLayoutCount(shape.fName);
  // The fewest tiles of each harder group: the master layouts stand tall, not small.
  int32_t least = 28;
  if (shape.fGroup == G::kEasy) least = 64;
  if (shape.fGroup == G::kNormal) least = 100;
  if (shape.fGroup == G::kAdvanced) least = 120;
  if (shape.fGroup == G::kMaster) least = 136;
  if (shape.fGroup == G::kArcade) least = std::string_view(shape.fName) == "ArcadeLast" ? 144 : 72;
  // Whole division rounds down to a multiple of 4, which the layout check asks for, and the limits
  // are multiples of 4 too. For an easy shape 131 drawn tiles become 128 and 50 become 64; the 212
  // of "Square" become 144.
  return std::clamp(count / 4 * 4, least, 144);
}

// The first pair of places (or four for the kids) the board allows boxes at beside the tiles.
std::vector<tLayoutPoint> gBoxes(const tShape& shape, const std::vector<tLayoutPoint>& points) {
  // Order matters here: the first choice whose boxes are all accepted wins, so a pair put in front
  // of the present ones can move the boxes of existing layouts.
  std::vector<std::vector<tLayoutPoint>> choices;
  if (shape.fGroup == G::kKids)
    choices = {{{0, 0, 0}, {25, 0, 0}, {0, 13, 0}, {25, 13, 0}}};
  else if (shape.fGroup == G::kRace)
    choices = {{{15, 0, 0}, {15, 5, 0}}};
  else
    choices = {{{0, 2, 0}, {25, 2, 0}}, {{0, 0, 0}, {25, 0, 0}},   {{0, 13, 0}, {25, 13, 0}}, {{0, 6, 0}, {25, 6, 0}},
               {{0, 0, 0}, {0, 13, 0}}, {{25, 0, 0}, {25, 13, 0}}, {{0, 0, 0}, {0, 6, 0}},    {{25, 0, 0}, {25, 6, 0}}};
  for (const std::vector<tLayoutPoint>& boxes : choices) {
    // A fresh layout for every choice, because a failed one may have left its first box behind.
    // The tiles go in first so that the boxes are tested against them.
    tTileLayout layout;
    for (const tLayoutPoint& p : points) layout.mAddPosition(p.x, p.y, p.z, false);
    bool allowed = true;
    for (const tLayoutPoint& box : boxes) allowed = allowed && layout.mAddBox(box.x, box.y, 0);
    if (allowed) return boxes;
  }
  return {};
}

}  // namespace

std::vector<tLayoutSource> gMakeShippedLayouts() {
  std::vector<tLayoutSource> sources;
  for (const tShape& shape : kShapes) {
    tLayoutSource source;
    source.fName = shape.fName;
    source.fGroup = shape.fGroup;
    int32_t columns = 0;
    for (std::string_view row : shape.fRows)
      columns = std::max(columns, static_cast<int32_t>(row.size()) - (row.starts_with('>') ? 1 : 0));
    const int32_t rows = static_cast<int32_t>(shape.fRows.size());
    // Race layouts stand in the top left corner; the others in the middle of the board.
    const bool race = shape.fGroup == G::kRace;
    // A cell is two units wide, so a map of 15 columns reaches 15 units to each side of the
    // middle. A race map of 7 columns starts at 0 and has its tile origins at x 0 to 12, the
    // widest span the race rule allows.
    const int32_t x0 = race ? 0 : tTileLayout::kGridWidth / 2 - columns;
    const int32_t y0 = race ? 0 : tTileLayout::kGridHeight / 2 - rows;
    source.fPositions = gStacks(shape, std::max(0, x0), std::max(0, y0));
    // Taken from the drawing once and used again by the second gFit below, so ground cleared for
    // boxes costs the layout no tiles: they are stacked elsewhere.
    const int32_t target = gTargetCount(shape, static_cast<int32_t>(source.fPositions.size()));
    gFit(source.fPositions, target);
    source.fBoxes = gBoxes(shape, source.fPositions);
    if (source.fBoxes.empty() && !race) {
      // A shape that fills the board to its corners gives up its top corners to the two boxes
      // (a box needs five by four grid points clear) and stands the tiles elsewhere.
      for (const int32_t bx : {0, tTileLayout::kGridWidth - 5}) {
        // There is no test of z, so a stack goes from top to bottom. A tile covers p.x and p.x +
        // 1, hence the + 1 against the lower bounds. For the left corner, with bx 0, this takes
        // the tiles with x from 0 to 4 and y from 1 to 5.
        std::erase_if(source.fPositions, [&](const tLayoutPoint& p) {
          return p.x + 1 >= bx && p.x <= bx + 4 && p.y + 1 >= 2 && p.y <= 5;
        });
      }
      // Has to come before gFit, which caps any top tile without asking what holds it. A terrace
      // tile at (5, 5, 1) escapes the left corner's erase, but it rested partly on (4, 4, 0),
      // which is gone, so it must go too.
      gDropUnsupported(source.fPositions);
      gFit(source.fPositions, target);
      source.fBoxes = gBoxes(shape, source.fPositions);
    }
    sources.push_back(std::move(source));
  }
  // The easy group's Pairlock is the default layout built into the game, in its order.
  tTileLayout builtIn;
  gBuildDefaultLayout(builtIn);
  tLayoutSource pairlock;
  pairlock.fName = "Pairlock";
  pairlock.fGroup = G::kEasy;
  // Copied one by one without gFit, whose sort would change the built-in order.
  for (int32_t i = 0; i < builtIn.mNumPositions(); ++i) {
    const tTilePos& p = *builtIn.mPositionAt(i);
    pairlock.fPositions.push_back({p.x, p.y, p.z});
  }
  for (int32_t i = 0; i < builtIn.mNumBoxes(); ++i)
    pairlock.fBoxes.push_back({builtIn.mBoxAt(i).x, builtIn.mBoxAt(i).y, 0});
  sources.push_back(std::move(pairlock));
  return sources;
}
