// The saved player names and the setup dialogs' list fillers. Every setup dialog of the modes, of
// Ravelstone and of mah-jongg fills its name drop list from the main preference file and writes
// the chosen names back; the race setups fill their layout lists from the layout catalogue.
//
// Keys: "NumPlayerNames", "PlayerName" with the index as three digits ("PlayerName007"),
// "CurrentPlayerName" and "CurrentPlayer2Name" (the chosen indices). A name list is the saved
// names in index order and then one default entry, so its last entry is always the default. A
// store renumbers the saved names densely: names are stripped of what a preference cannot hold
// before they are compared, so the same name is stored once, at its first place; the default and
// empty names are never stored, and choosing one records index 0. Reads go through the stage's
// preferences (tPlayStage, the net-start override first), writes to the main file; the default
// names are the texts of their string tags. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bind/tValue.h"
#include "engine/foundation/tString.h"

using tNameList = std::vector<tString>;

// Far more names than any player keeps; a larger stored count is damage.
constexpr int32_t kMaxSavedPlayerNames = 1000;

// "PlayerName" and the index as three digits.
tString gPlayerNameKey(int32_t index);

void gFillPlayerNameList(tNameList& list);
void gStorePlayerName(const tNameList& list, int32_t chosen);
void gFillPlayerNameList2(tNameList& list1, tNameList& list2);
void gStoreTwoPlayerNames(const tNameList& list1, int32_t chosen1, const tNameList& list2, int32_t chosen2);

// The entry a stored selection picks: the index when it lies in the list, else 0.
int32_t gClampSelection(int32_t index, size_t count);

// A setup's name list chose entry `index` (outside the list: nothing): the list selects it and the
// name field shows it; the last (default) entry appends another default, so the list always ends
// with one.
void gChooseListedName(tDropListData& list, tNameList& names, tValueI<tString>& field, uint32_t index);

// The layout lists of the race setups: the texts of the catalogue's menu tags, then "tCustom".
// Corvane holds menu ids 101 to 119 (entry e is id 101 + e), Duvizevozir 131 to 191.
void gFillLayoutListCorvane(tNameList& list);
void gFillLayoutListDuvizevozir(tNameList& list);

// The custom layout's id in the layout preferences.
constexpr int32_t kCustomLayoutId = 76;
struct tLayoutRange {
  int32_t fFirst;
  int32_t fLast;
  int32_t fDefault;
};
constexpr tLayoutRange kCorvaneLayouts{101, 119, 103};
constexpr tLayoutRange kDuvizevozirLayouts{131, 191, 142};
// The list entry of a stored layout id: the custom id picks the last entry, an id outside the
// range the default's.
int32_t gLayoutListEntry(int32_t id, const tLayoutRange& range);
