// The layout catalogue: the 91 named layouts of the Layouts menu and the guide, in six groups, and
// the 25 layouts of the arcade stages, with the names derived from them.
//
// The tables are constant data; the functions derive a layout's pattern file name, its menu tag,
// its guide action and its menu command id from its catalogue index. The layout tool, the data
// tests and the menus all read the names from here, so a file and its menu entry cannot drift apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class eLayoutGroup : int32_t { kRace, kKids, kEasy, kNormal, kAdvanced, kMaster, kArcade };

constexpr int32_t kCatalogueLayouts = 91;
constexpr int32_t kArcadeStages = 25;
constexpr int32_t kFirstLayoutCommand = 101;

// The display name of catalogue index 0 to 90, also the stem of its pattern file.
std::string_view gCatalogueName(int32_t index);
eLayoutGroup gCatalogueGroup(int32_t index);
// The catalogue index of a display name, -1 when there is none.
int32_t gCatalogueIndex(std::string_view name);
// "tMenuLayout" and the display name without its blanks and hyphens ("tMenuLayoutWindstorm2" for
// index 89), the guide's "m" and the tag without "tMenuLayout", and the menu command 101 + index.
std::string gCatalogueMenuTag(int32_t index);
std::string gCatalogueGuideAction(int32_t index);
inline int32_t gCatalogueCommand(int32_t index) { return kFirstLayoutCommand + index; }

// The layout name of arcade stage 0 to 24 (stages 1 to 25).
std::string_view gArcadeStageName(int32_t stage);

// The pattern files: the name followed by ".pat".
std::string gMakePatternFileName(int32_t index);
std::string gMakeArcadePatternFileName(int32_t stage);

// The guide to layouts: its eleven pages show the groups in catalogue order (the race and each
// classic group on two pages, the kids' layouts on one). A page's code names its dialog group (with
// "L" on a stage wider than 640); the page shows the catalogue indices first to last.
constexpr int32_t kGuidePages = 11;
std::string_view gGetGuidePageCode(int32_t page);
void gGuidePageRange(int32_t page, int32_t& first, int32_t& last);
// The page a turn leads to: the two race pages swap, the kids' page stays, the classic pages 3 to
// 10 go round.
int32_t gNextGuidePage(int32_t page);
int32_t gPreviousGuidePage(int32_t page);

// The positions a kids' layout holds, from its name ("28 Tiles" holds 28); 0 for any other name.
int32_t gKidsLayoutCount(std::string_view name);
