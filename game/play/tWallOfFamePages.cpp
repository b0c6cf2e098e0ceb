/*
 * Holds the constant table that turns a page number into its ranking and display record, together
 * with a plain list of the prefixes.
 */
#include "game/play/tWallOfFamePages.h"

// Repeats the prefixes of kPages in the same order, so a page added or moved there must change
// here too.
const char* const gWallPrefixes[kWallOfFamePages + 1] = {"PkT", "WsT", "2PU", "2PD", "2PC", "Pnd", "Arc",
                                                         "MJC", "MJW", "MJJ", "MJA", "RvW", ""};

namespace {

// prefix, mah-jongg file, title tag, higher is better, shown as a time
constexpr tWallOfFamePage kPages[kWallOfFamePages] = {
    {"PkT", false, "tWallTitlePk", false, true},     {"WsT", false, "tWallTitleWsT", false, true},
    {"2PU", false, "tWallTitle2PBest", false, true}, {"2PD", false, "tWallTitle2PMost", true, false},
    {"2PC", false, "tWallTitle2PComp", false, true}, {"Pnd", false, "tWallTitleDuviz", false, false},
    {"Arc", false, "tWallTitleArcade", true, false}, {"MJC", true, "tWallTitleMJC", true, false},
    {"MJW", true, "tWallTitleMJW", true, false},     {"MJJ", true, "tWallTitleMJJ", true, false},
    {"MJA", true, "tWallTitleMJJ", true, false},     {"RvW", false, "tWallTitleRVM", true, false},
};

}  // namespace

// The row position is the page number; 12 and above give null, which callers must rule out before
// dereferencing.
const tWallOfFamePage* gWallOfFamePage(uint32_t page) { return page < kWallOfFamePages ? &kPages[page] : nullptr; }
