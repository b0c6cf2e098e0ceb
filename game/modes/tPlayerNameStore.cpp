/*
 * Moves player names between the preferences and the setup dialogs' lists. Filling reads the saved
 * names and adds the default entry; a choice in the dialog may lengthen the list; storing runs the
 * lists through one tNameNumbering, which writes the names, and then saves the count and the
 * chosen entries translated to their new indices. The layout functions at the end are separate and
 * tie catalogue ids to list entries.
 */
#include "game/modes/tPlayerNameStore.h"

#include <algorithm>

#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tPrefsStore.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/play/tPlayStage.h"

namespace {

constexpr const char* kNumPlayerNames = "NumPlayerNames";
constexpr const char* kCurrentPlayerName = "CurrentPlayerName";
constexpr const char* kCurrentPlayer2Name = "CurrentPlayer2Name";
constexpr const char* kDefaultName = "tSoloMultiplayerDefaultName";
constexpr const char* kDefaultName2 = "tSoloMultiplayerDefaultName2";

void gFillWithDefault(tNameList& list, const tString& fallback) {
  list.clear();
  tPlayStage& stage = gPlayStage();
  // Bounds a damaged count before it sizes the list: -5 reads no names, 5000 reads 1000.
  const int32_t count = std::clamp(stage.mGetPref(kNumPlayerNames, 0), 0, kMaxSavedPlayerNames);
  list.reserve(size_t(count) + 1);
  for (int32_t i = 0; i < count; ++i) list.push_back(stage.mGetPrefString(gPlayerNameKey(i).mGetCString(), fallback));
  list.push_back(fallback);
}

// One numbering over the lists, in order: each name's saved index (0 for a skipped one), the
// names written as they come.
class tNameNumbering {
 public:
  explicit tNameNumbering(std::vector<tString> defaults) : fDefaults(std::move(defaults)) {}

  std::vector<int32_t> mNumber(const tNameList& list) {
    std::vector<int32_t> map(list.size(), 0);
    for (size_t i = 0; i < list.size(); ++i) {
      // Works on a copy, so the dialog's list keeps its text while the stripped form is compared
      // and written.
      tString name = list[i];
      tPrefsStore::mStripChars(name);
      if (name.mIsEmpty() || std::find(fDefaults.begin(), fDefaults.end(), name) != fDefaults.end()) continue;
      // fWritten lasts across calls, so a name met in an earlier list maps to the index it already
      // has.
      const auto earlier = std::find(fWritten.begin(), fWritten.end(), name);
      if (earlier != fWritten.end()) {
        map[i] = int32_t(earlier - fWritten.begin());
        continue;
      }
      // The next free index is the number written so far, which keeps the keys dense. Old keys
      // past the new count are not removed here, but filling stops at the count.
      gPlayStage().mSetPrefString(gPlayerNameKey(int32_t(fWritten.size())).mGetCString(), name);
      map[i] = int32_t(fWritten.size());
      fWritten.push_back(name);
    }
    return map;
  }
  int32_t mCount() const { return int32_t(fWritten.size()); }

 private:
  std::vector<tString> fDefaults;
  std::vector<tString> fWritten;
};

int32_t gMapped(const std::vector<int32_t>& map, int32_t chosen) {
  return chosen >= 0 && size_t(chosen) < map.size() ? map[size_t(chosen)] : 0;
}

void gFillLayouts(tNameList& list, int32_t first, int32_t last) {
  list.clear();
  list.reserve(60);
  for (int32_t id = first; id <= last; ++id)
    list.push_back(gTextForTag(gCatalogueMenuTag(id - kFirstLayoutCommand).c_str()));
  list.push_back(gTextForTag("tCustom"));
}

}  // namespace

tString gPlayerNameKey(int32_t index) {
  tString key("PlayerName");
  key.mAppendNumber(index, 3);
  return key;
}

void gChooseListedName(tDropListData& list, tNameList& names, tValueI<tString>& field, uint32_t index) {
  if (index >= names.size()) return;
  list.mSetSelection(index);
  field.mSet(names[index]);
  // Taking the spare entry uses it up, so a new one follows and the list is told; growth stops at
  // 1000 entries.
  if (index + 1 == names.size() && names.size() < size_t(kMaxSavedPlayerNames)) {
    names.push_back(gTextForTag(kDefaultName));
    list.mListChanged();
  }
}

void gFillPlayerNameList(tNameList& list) { gFillWithDefault(list, gTextForTag(kDefaultName)); }

void gFillPlayerNameList2(tNameList& list1, tNameList& list2) {
  gFillWithDefault(list1, gTextForTag(kDefaultName));
  gFillWithDefault(list2, gTextForTag(kDefaultName2));
}

void gStorePlayerName(const tNameList& list, int32_t chosen) {
  tNameNumbering numbering({gTextForTag(kDefaultName)});
  const std::vector<int32_t> map = numbering.mNumber(list);
  tPlayStage& stage = gPlayStage();
  stage.mSetPref(kNumPlayerNames, numbering.mCount());
  stage.mSetPref(kCurrentPlayerName, gMapped(map, chosen));
}

void gStoreTwoPlayerNames(const tNameList& list1, int32_t chosen1, const tNameList& list2, int32_t chosen2) {
  // Lists A, B, default and B, C, default2 give the maps 0, 1, 0 and 1, 2, 0, with three names
  // saved. Two separate numberings would both write from PlayerName000 and overwrite each other.
  tNameNumbering numbering({gTextForTag(kDefaultName), gTextForTag(kDefaultName2)});
  const std::vector<int32_t> map1 = numbering.mNumber(list1);
  const std::vector<int32_t> map2 = numbering.mNumber(list2);
  tPlayStage& stage = gPlayStage();
  stage.mSetPref(kNumPlayerNames, numbering.mCount());
  stage.mSetPref(kCurrentPlayerName, gMapped(map1, chosen1));
  stage.mSetPref(kCurrentPlayer2Name, gMapped(map2, chosen2));
}

int32_t gClampSelection(int32_t index, size_t count) { return index >= 0 && size_t(index) < count ? index : 0; }

void gFillLayoutListCorvane(tNameList& list) { gFillLayouts(list, kCorvaneLayouts.fFirst, kCorvaneLayouts.fLast); }
void gFillLayoutListDuvizevozir(tNameList& list) {
  gFillLayouts(list, kDuvizevozirLayouts.fFirst, kDuvizevozirLayouts.fLast);
}

int32_t gLayoutListEntry(int32_t id, const tLayoutRange& range) {
  // Tested before the range, since 76 lies below both ranges and would become the default. For
  // Corvane, 76 gives entry 19, 105 gives 4 and 200 gives the default's 2.
  if (id == kCustomLayoutId) return range.fLast - range.fFirst + 1;
  if (id < range.fFirst || id > range.fLast) id = range.fDefault;
  return id - range.fFirst;
}
