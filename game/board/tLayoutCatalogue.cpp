/*
 * Keeps the layout names in one ordered table and derives the rest from the index into it: the
 * group, the menu tag, the guide action and the pattern file name. Group starts, guide page ranges
 * and the windstorm index are written as separate numbers that refer to the same order. The arcade
 * stages have their own table, and the guide pages are turned by plain arithmetic on the page
 * number.
 */
#include "game/board/tLayoutCatalogue.h"

#include <array>

#include "engine/foundation/tJ8EngineErr.h"

namespace {

// The order is part of the data. Inserting or moving a name shifts every later index, so
// kGroupStarts, kWindstormIndex and kGuidePageTable must change with it. A name too few still
// compiles and leaves an empty last entry.
constexpr std::array<std::string_view, kCatalogueLayouts> kNames = {
    // Race
    "Cyclops", "D Slab", "Double Cross", "Easter Island", "Full Metal", "JellyFish", "Left", "Pagoda", "Puppy Love",
    "Right", "Shootout", "Slab", "Slot Machine", "Squiddo", "Tesseract", "The Key", "Two Plus", "WatchTower", "ZigZag",
    // Kids
    "28 Tiles", "32 Tiles", "36 Tiles", "40 Tiles", "44 Tiles", "48 Tiles", "52 Tiles", "56 Tiles", "60 Tiles",
    "64 Tiles", "68 Tiles",
    // Easy
    "4By4", "9Lives", "Arena", "Cross", "Dog1", "Fish", "Kanji", "Monkey2", "Pyramid3", "Rabbit2", "Rat1", "Pairlock",
    "Snake1", "Twin", "Walls3",
    // Normal
    "Bewilderment", "Black Hole", "Dog2", "Dragon2", "Face", "Fortress", "Hourglass", "Monkey1", "Ninja", "Ox1",
    "Palace", "Rocket", "Rugby", "Square", "Tiger2",
    // Advanced
    "Pyramid", "Pyramid2", "Rabbit1", "Ram1", "Rectangle", "Rooster1", "Rooster2", "Scorpion2", "Snake2", "Stage1",
    "Tectonics", "Temple1", "Temple2", "Tiger1", "UnionJack", "Walls4",
    // Master
    "Cube", "Edifice Rex", "Galaxy", "Horse1", "Horse2", "Panther", "Quad", "Snake3", "Stage2", "Steps", "Tall",
    "Tiger3", "Type B", "Windstorm", "Yin-Yang"};

// The first index of each group after the race layouts.
constexpr int32_t kGroupStarts[] = {0, 19, 30, 45, 60, 76, kCatalogueLayouts};

// Sixteen of these names also stand in kNames and so give the same pattern file name; the nine
// beginning with "Arcade" do not, and gCatalogueIndex answers -1 for them.
constexpr std::array<std::string_view, kArcadeStages> kArcadeNames = {
    "Arena",     "Kanji",   "Walls3",  "Dragon2", "Ninja",     "Ox1",      "Palace",    "ArcadeP",   "ArcadeA",
    "ArcadeI",   "ArcadeR", "ArcadeL", "ArcadeO", "ArcadeC",   "ArcadeK",  "Ram1",      "Scorpion2", "Tectonics",
    "UnionJack", "Galaxy",  "Panther", "Snake3",  "Windstorm", "Pairlock", "ArcadeLast"};

// The one tag that is not the name run together: the windstorm layout's.
constexpr int32_t kWindstormIndex = 89;

void gCheckIndex(int32_t index) { J8_ASSERT(index >= 0 && index < kCatalogueLayouts, "no such catalogue layout"); }

}  // namespace

std::string_view gCatalogueName(int32_t index) {
  gCheckIndex(index);
  return kNames[static_cast<size_t>(index)];
}

// Steps forward while the index has reached the next group's start: 45 passes 19, 30 and 45, stops
// before 60 and gives 3, kNormal. The closing kCatalogueLayouts entry ends the loop for the last
// group. kArcade is not a possible answer.
eLayoutGroup gCatalogueGroup(int32_t index) {
  gCheckIndex(index);
  int32_t group = 0;
  while (index >= kGroupStarts[group + 1]) ++group;
  return static_cast<eLayoutGroup>(group);
}

// The comparison is exact, including case, blanks and hyphens.
int32_t gCatalogueIndex(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<int32_t>(i);
  return -1;
}

// "Easter Island" becomes "tMenuLayoutEasterIsland" and "Yin-Yang" becomes "tMenuLayoutYinYang".
std::string gCatalogueMenuTag(int32_t index) {
  if (index == kWindstormIndex) return "tMenuLayoutWindstorm2";
  std::string tag = "tMenuLayout";
  for (const char c : gCatalogueName(index))
    if (c != ' ' && c != '-') tag += c;
  return tag;
}

// Built from the tag, so the windstorm exception carries over: index 89 gives "mWindstorm2", index
// 3 "mEasterIsland".
std::string gCatalogueGuideAction(int32_t index) {
  std::string action = "m";
  action += gCatalogueMenuTag(index).substr(std::string_view("tMenuLayout").size());
  return action;
}

std::string_view gArcadeStageName(int32_t stage) {
  J8_ASSERT(stage >= 0 && stage < kArcadeStages, "no such arcade stage");
  return kArcadeNames[static_cast<size_t>(stage)];
}

std::string gMakePatternFileName(int32_t index) { return std::string(gCatalogueName(index)) + ".pat"; }

std::string gMakeArcadePatternFileName(int32_t stage) { return std::string(gArcadeStageName(stage)) + ".pat"; }

// The name must be exactly two digits and " Tiles", eight characters in all. The length is tested
// first, which makes the fixed character positions valid to read.
int32_t gKidsLayoutCount(std::string_view name) {
  constexpr std::string_view kSuffix = " Tiles";
  if (name.size() != 2 + kSuffix.size() || name.substr(2) != kSuffix) return 0;
  if (name[0] < '0' || name[0] > '9' || name[1] < '0' || name[1] > '9') return 0;
  return (name[0] - '0') * 10 + (name[1] - '0');
}

namespace {

struct tGuidePage {
  std::string_view fCode;
  int32_t fFirst, fLast;
};
// The ranges must follow one another without a gap from 0 to 90 and break at the group starts, so
// that each layout appears on one page.
constexpr std::array<tGuidePage, kGuidePages> kGuidePageTable{{{"dGuideRace1", 0, 9},
                                                               {"dGuideRace2", 10, 18},
                                                               {"dGuideKids", 19, 29},
                                                               {"dGuideEasy1", 30, 37},
                                                               {"dGuideEasy2", 38, 44},
                                                               {"dGuideNormal1", 45, 52},
                                                               {"dGuideNormal2", 53, 59},
                                                               {"dGuideAdvanced1", 60, 67},
                                                               {"dGuideAdvanced2", 68, 75},
                                                               {"dGuideMaster1", 76, 83},
                                                               {"dGuideMaster2", 84, 90}}};

const tGuidePage& gPage(int32_t page) {
  J8_ASSERT(page >= 0 && page < kGuidePages, "no such guide page");
  return kGuidePageTable[static_cast<size_t>(page)];
}

}  // namespace

std::string_view gGetGuidePageCode(int32_t page) { return gPage(page).fCode; }

void gGuidePageRange(int32_t page, int32_t& first, int32_t& last) {
  first = gPage(page).fFirst;
  last = gPage(page).fLast;
}

// 1 - page exchanges pages 0 and 1. The classic pages wrap from 10 back to 3, which keeps a turn
// from leading to the race or kids' pages. The page itself is not checked here.
int32_t gNextGuidePage(int32_t page) {
  if (page <= 1) return 1 - page;
  if (page == 2) return 2;
  return page == 10 ? 3 : page + 1;
}

int32_t gPreviousGuidePage(int32_t page) {
  if (page <= 1) return 1 - page;
  if (page == 2) return 2;
  return page == 3 ? 10 : page - 1;
}
