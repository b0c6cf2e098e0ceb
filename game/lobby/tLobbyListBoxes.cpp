/*
 * Keeps the lobby's tables of players, games and servers, each made of parallel text columns over
 * a fixed pool of row cells. A key marks a pool row as taken, and a row index records the order of
 * arrival, from which the place on screen follows. Adding takes a free row, fills in its values
 * and then shows it, in that order. Removal takes the cells out of the columns, frees the row and
 * closes the gap in the indices.
 */
#include "game/lobby/tLobbyListBoxes.h"

#include <algorithm>

#include "engine/cast/tCastMgr.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tScrollBox.h"

namespace {

struct tColumnNames {
  const char* fBox;
  const char* fRow;
};

// Exactly one column in each table is built selectable, and its place must equal the selectable
// index passed to tLobbyTable, because keys and selections are read from that column.
template <typename T>
std::unique_ptr<tVisTextListBox> gColumn(const tColumnNames& names, bool selectable) {
  return std::make_unique<T>(names.fBox, names.fRow, false, selectable);
}

// Gives null without a stage, for an unknown name, or when the object found is not a scroll box;
// mFitInto accepts a null outer box.
tScrollBox* gFindScrollBox(const char* name) {
  tMainStage* stage = gGetMainStage();
  const uint32_t id = gFindAssetIdByName(name);
  return stage != nullptr && id != 0 ? dynamic_cast<tScrollBox*>(stage->mFindObject(int32_t(id))) : nullptr;
}

}  // namespace

// ---- what every table does ----------------------------------------------------------------------

tLobbyTable::tLobbyTable(size_t limit, size_t selectable, std::vector<std::unique_ptr<tVisTextListBox>> columns)
    : fColumns(std::move(columns)), fLimit(limit), fSelectable(selectable) {}

tLobbyTable::~tLobbyTable() = default;

// Answers with the first selected element's key, or kNone when nothing is selected.
uint32_t tLobbyTable::mSelectedKey() const {
  const std::vector<tVisTextListBoxElement*> selected = fColumns[fSelectable]->mGetSelectedElements();
  return selected.empty() ? kNone : selected.front()->mGetKey();
}

void tLobbyTable::mRefresh() {
  for (const auto& column : fColumns) column->mRefresh();
}

// Returns the row in the pool, not its place on screen. kNone is turned away first because free
// rows carry it and would match.
int32_t tLobbyTable::mFindRow(uint32_t key) {
  if (key == kNone) return -1;
  for (size_t row = 0; row < fLimit; ++row)
    if (mCells(row)[fSelectable]->mGetKey() == key) return int32_t(row);
  return -1;
}

// Claims the first free pool row by writing the key into all its cells. The row index is the count
// before this row, so mShowRow must follow to raise the count; otherwise the next row would get
// the same index.
int32_t tLobbyTable::mTakeRow(uint32_t key) {
  if (mIsFull() || key == kNone) return -1;
  for (size_t row = 0; row < fLimit; ++row) {
    std::vector<tLobbyListElement*> cells = mCells(row);
    if (cells[fSelectable]->mGetKey() != kNone) continue;
    for (tLobbyListElement* cell : cells) {
      cell->mSetKey(key);
      cell->fRowIndex = uint32_t(fRowCount);
    }
    return int32_t(row);
  }
  return -1;
}

// Cell n goes into column n, so mCells has to list a row's cells in the order the columns were
// built.
void tLobbyTable::mShowRow(size_t row) {
  const std::vector<tLobbyListElement*> cells = mCells(row);
  for (size_t column = 0; column < cells.size(); ++column) fColumns[column]->mAddElement(cells[column]);
  ++fRowCount;
  mRefresh();
}

// Returns false for an unknown key and changes nothing. Refreshing after a successful removal is
// left to the caller.
bool tLobbyTable::mRemoveRow(uint32_t key) {
  const int32_t found = mFindRow(key);
  if (found < 0) return false;
  const std::vector<tLobbyListElement*> cells = mCells(size_t(found));
  // Places on screen run opposite to the indices: with three rows, index 0 stands at place 3 - 0 -
  // 1 = 2 and index 2 at place 0.
  const uint32_t index = cells[fSelectable]->fRowIndex;
  // The newest row stands first in every column.
  const int32_t at = fRowCount - int32_t(index) - 1;
  for (const auto& column : fColumns) column->mRemoveElementAt(at);
  for (tLobbyListElement* cell : cells) cell->mSetKey(kNone);
  // Later rows move down by one to keep the indices without gaps: removing 1 from 0, 1, 2 turns 2
  // into 1, and with the count back at 2 the next row gets 2. The removed row already has kNone
  // and is skipped.
  for (size_t row = 0; row < fLimit; ++row) {
    std::vector<tLobbyListElement*> others = mCells(row);
    if (others[fSelectable]->mGetKey() == kNone || others[fSelectable]->fRowIndex <= index) continue;
    for (tLobbyListElement* cell : others) --cell->fRowIndex;
  }
  --fRowCount;
  return true;
}

// Ends each column's box at the bottom of its rows, but never above its own top; a column without
// rows keeps its bounds. The outer box then spans from the first column's left to the last one's
// right, with the first column's height.
void tLobbyTable::mFitInto(tScrollBox* outer) {
  for (const auto& column : fColumns) {
    if (tTextListScrollBox* box = column->mGetBox()) {
      const tRect rows = box->mGetRowsBounds();
      const tRect& bounds = box->mGetBounds();
      if (!rows.mIsEmpty())
        box->mSetBounds(bounds.fLeft, bounds.fTop, bounds.fRight, std::max(bounds.fTop, rows.fBottom));
    }
    column->mRefresh();
  }
  tTextListScrollBox* first = fColumns.front()->mGetBox();
  tTextListScrollBox* last = fColumns.back()->mGetBox();
  if (outer == nullptr || first == nullptr || last == nullptr) return;
  const tRect& a = first->mGetBounds();
  outer->mSetBounds(a.fLeft, a.fTop, last->mGetBounds().fRight, a.fBottom);
  outer->mUpdateRanges();
  outer->mScrollBy(0, -outer->mGetScroll().fContentHeight);
}

// ---- the game room's players --------------------------------------------------------------------

tNetListBox::tNetListBox()
    : tLobbyTable(kRows, 1, [] {
        // Built by a lambda because a braced list cannot hand over unique pointers: its elements
        // are const and cannot be moved from.
        std::vector<std::unique_ptr<tVisTextListBox>> columns;
        columns.push_back(gColumn<tHostTextListBox>({"cHostScrollBox", "cHostTextToggle"}, false));
        // Stands at index 1, the selectable index passed above, which mSelectedComputer also reads
        // by number.
        columns.push_back(gColumn<tPlayerTextListBox>({"cPlayerScrollBox", "cPlayerTextToggle"}, true));
        columns.push_back(gColumn<tPingTextListBox>({"cPingScrollBox", "cPingTextToggle"}, false));
        columns.push_back(gColumn<tAITextListBox>({"cAIScrollBox", "cAITextToggle"}, false));
        return columns;
      }()) {}

void tNetListBox::mSetValues(size_t row, const tPlayerRowInfo& info) {
  fHosts[row].mSetHost(info.fHost != 0);
  fPlayers[row].mSetName(info.fName);
  fPings[row].mSetPing(info.fPing);
  fLevels[row].mSetLevel(info.fLevel);
}

// A full table or a kNone id drops the player silently. The values are set before the computer
// check, which would otherwise see what the pool row held last.
void tNetListBox::mAddPlayer(const tPlayerRowInfo& info) {
  const int32_t row = mTakeRow(info.fId);
  if (row < 0) return;
  mSetValues(size_t(row), info);
  if (fLevels[size_t(row)].mIsComputer()) ++fComputers;
  mShowRow(size_t(row));
}

void tNetListBox::mRemovePlayer(uint32_t id) {
  const int32_t row = mFindRow(id);
  if (row < 0) return;
  // Asked before the removal, while the row still belongs to this player; the count falls only if
  // the removal succeeds.
  const bool computer = fLevels[size_t(row)].mIsComputer();
  if (!mRemoveRow(id)) return;
  if (computer) --fComputers;
  mRefresh();
}

void tNetListBox::mUpdatePlayer(uint32_t id, const tPlayerRowInfo& info) {
  const int32_t row = mFindRow(id);
  if (row < 0) return;
  const bool was = fLevels[size_t(row)].mIsComputer();
  // The row stays under the id it was found by; info.fId is not read here.
  for (tLobbyListElement* cell : mCells(size_t(row))) cell->mSetKey(id);
  mSetValues(size_t(row), info);
  // Adds the change only: a person replaced by a computer gives 1 - 0 = 1, the reverse gives -1,
  // and no change gives 0.
  fComputers += int32_t(fLevels[size_t(row)].mIsComputer()) - int32_t(was);
  mRefresh();
}

void tNetListBox::mSetPlayerName(uint32_t id, const tString& name) {
  const int32_t row = mFindRow(id);
  if (row >= 0) fPlayers[size_t(row)].mSetName(name);
}

// Goes from the selected name to the level cell of the same row through their shared row index.
// Gives null when nothing is selected or the selected player is no computer.
tAIListElement* tNetListBox::mSelectedComputer() {
  const std::vector<tVisTextListBoxElement*> selected = mColumn(1).mGetSelectedElements();
  if (selected.empty()) return nullptr;
  // The cast holds because mShowRow puts only tLobbyListElement cells into the columns.
  const auto* player = static_cast<const tLobbyListElement*>(selected.front());
  for (tAIListElement& level : fLevels)
    if (level.mGetKey() != kNone && level.fRowIndex == player->fRowIndex && level.mIsComputer()) return &level;
  return nullptr;
}

// ---- the match room's players and games ---------------------------------------------------------

tMatchListBox::tMatchListBox()
    : tLobbyTable(
          kRows, 0,
          [] {
            std::vector<std::unique_ptr<tVisTextListBox>> columns;
            // The player column comes first here, in line with the selectable index 0, unlike in
            // the game room, where the host column precedes it.
            columns.push_back(
                gColumn<tPlayerTextListBox>({"cBigMatchPlayerScrollBox", "cMatchPlayerTextToggle"}, true));
            columns.push_back(gColumn<tPingTextListBox>({"cBigMatchPingScrollBox", "cMatchPingTextToggle"}, false));
            return columns;
          }()),
      fOuter(gFindScrollBox("cMatchListBox")) {}

void tMatchListBox::mAddPlayer(const tPlayerRowInfo& info) {
  const int32_t row = mTakeRow(info.fId);
  if (row < 0) return;
  fPlayers[size_t(row)].mSetName(info.fName);
  fPings[size_t(row)].mSetPing(info.fPing);
  mShowRow(size_t(row));
}

void tMatchListBox::mRemovePlayer(uint32_t id) {
  if (mRemoveRow(id)) mRefresh();
}

// Changes the values in place, so the row keeps its key and its position in the list.
void tMatchListBox::mUpdatePlayer(uint32_t id, const tPlayerRowInfo& info) {
  const int32_t row = mFindRow(id);
  if (row < 0) return;
  fPlayers[size_t(row)].mSetName(info.fName);
  fPings[size_t(row)].mSetPing(info.fPing);
  mRefresh();
}

void tMatchListBox::mSetPlayerName(uint32_t id, const tString& name) {
  const int32_t row = mFindRow(id);
  if (row >= 0) fPlayers[size_t(row)].mSetName(name);
}

tGameListBox::tGameListBox()
    : tLobbyTable(
          kRows, 0,
          [] {
            std::vector<std::unique_ptr<tVisTextListBox>> columns;
            columns.push_back(gColumn<tGameNameTextListBox>({"cBigGamesScrollBox", "cGamesTextToggle"}, true));
            columns.push_back(gColumn<tGameTypeTextListBox>({"cBigTypeScrollBox", "cTypeTextToggle"}, false));
            columns.push_back(gColumn<tPlayerRatioTextListBox>({"cBigPlayersScrollBox", "cPlayersTextToggle"}, false));
            return columns;
          }()),
      fOuter(gFindScrollBox("cGameListBox")) {
  // By now the base has built the columns this goes through, still without any rows.
  mRefresh();
}

void tGameListBox::mSetValues(size_t row, const tGameRowInfo& info) {
  fNames[row].mSetName(info.fName);
  fKinds[row].mSetKind(info.fKind);
  // The ratio cell keeps both numbers, and mIsGameFull answers from them.
  fRatios[row].mSetPlayers(info.fPlayers, info.fMaximum);
}

void tGameListBox::mAddGame(const tGameRowInfo& info) {
  const int32_t row = mTakeRow(info.fKey);
  if (row < 0) return;
  mSetValues(size_t(row), info);
  mShowRow(size_t(row));
}

void tGameListBox::mRemoveGame(uint32_t key) {
  if (mRemoveRow(key)) mRefresh();
}

void tGameListBox::mUpdateGame(uint32_t key, const tGameRowInfo& info) {
  const int32_t row = mFindRow(key);
  if (row < 0) return;
  mSetValues(size_t(row), info);
  mRefresh();
}

// An unknown key counts as not full. For a listed game the answer is as recent as the last add or
// update.
bool tGameListBox::mIsGameFull(uint32_t key) {
  const int32_t row = mFindRow(key);
  return row >= 0 && fRatios[size_t(row)].mIsFull();
}

// ---- the servers --------------------------------------------------------------------------------

tServerListBox::tServerListBox()
    : tLobbyTable(kRows, 0, [] {
        std::vector<std::unique_ptr<tVisTextListBox>> columns;
        columns.push_back(gColumn<tServerNameTextListBox>({"cServerScrollBox", "cServerTextToggle"}, true));
        columns.push_back(gColumn<tPingTextListBox>({"cServerPingScrollBox", "cServerPingTextToggle"}, false));
        columns.push_back(
            gColumn<tPlayerCountTextListBox>({"cServerPlayersScrollBox", "cServerPlayersTextToggle"}, false));
        return columns;
      }()) {}

void tServerListBox::mSetValues(size_t row, const tServerRowInfo& info) {
  fNames[row].mSetName(info.fName);
  fPings[row].mSetPing(info.fPing);
  fCounts[row].mSetCount(info.fPlayers);
}

// The server's index serves as the row key, so later updates and removals must pass the same
// index.
void tServerListBox::mAddServer(const tServerRowInfo& info) {
  const int32_t row = mTakeRow(info.fIndex);
  if (row < 0) return;
  mSetValues(size_t(row), info);
  mShowRow(size_t(row));
}

void tServerListBox::mRemoveServer(uint32_t index) {
  if (mRemoveRow(index)) mRefresh();
}

// An index that is not listed is ignored; no row is added for it.
void tServerListBox::mUpdateServer(uint32_t index, const tServerRowInfo& info) {
  const int32_t row = mFindRow(index);
  if (row < 0) return;
  mSetValues(size_t(row), info);
  mRefresh();
}
