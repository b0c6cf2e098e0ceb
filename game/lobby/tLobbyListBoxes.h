// The lobby's tables: the players of a game room (tNetListBox: host mark, name, ping, computer
// level; 5 rows), the players of the match room (tMatchListBox: name, ping; 5), its games
// (tGameListBox: name, kind, players; 25) and the servers (tServerListBox: name, ping, players;
// 20). Each is a group of side-by-side single-column list boxes, bound by name to the scroll boxes
// and row prototypes of the dialog's cast; one column (the name's) is selectable.
//
// A row comes with a key (a player id, a session key, a server slot); the newest row stands at the
// top. A row beyond the table's limit is ignored; removing, updating or renaming a key without a
// row (or the free key -1) changes nothing. The dialog that makes a table owns it and deletes it
// before it closes. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/tString.h"
#include "game/lobby/tLobbyListElements.h"

class tScrollBox;

// The columns, one class each, as the dialogs name them.
template <int kColumnKind>
class tLobbyColumn : public tVisTextListBox {
 public:
  using tVisTextListBox::tVisTextListBox;
};
using tHostTextListBox = tLobbyColumn<0>;
using tPlayerTextListBox = tLobbyColumn<1>;
using tPingTextListBox = tLobbyColumn<2>;
using tAITextListBox = tLobbyColumn<3>;
using tGameNameTextListBox = tLobbyColumn<4>;
using tGameTypeTextListBox = tLobbyColumn<5>;
using tPlayerRatioTextListBox = tLobbyColumn<6>;
using tServerNameTextListBox = tLobbyColumn<7>;
using tPlayerCountTextListBox = tLobbyColumn<8>;

// The rows the dialogs hand over.
struct tPlayerRowInfo {
  static constexpr uint32_t kFirstComputerId = 64001;  // + n for the n-th computer player
  uint32_t fId = 0;
  tString fName;
  int32_t fLevel = tAIListElement::kNoComputer;  // 1 Easy, 2 Medium, 3 Hard, 4 a person
  uint32_t fPing = 0;
  uint8_t fHost = 0;
};
struct tGameRowInfo {
  uint32_t fKey = 0;
  tString fName;
  uint32_t fKind = 0;
  uint32_t fPlayers = 0;
  uint32_t fMaximum = 0;
};
struct tServerRowInfo {
  uint32_t fIndex = 0;  // 0-19, the slot in the server list
  tString fName;
  uint32_t fPlayers = 0;
  uint32_t fPing = 0;
};

// What the rows of every table share: finding a row by key, taking a free one, removing one.
class tLobbyTable {
 public:
  static constexpr uint32_t kNone = tLobbyListElement::kFree;

  virtual ~tLobbyTable();
  tLobbyTable(const tLobbyTable&) = delete;
  tLobbyTable& operator=(const tLobbyTable&) = delete;

  // The key of the first selected row; kNone when none is.
  uint32_t mSelectedKey() const;
  int32_t mRowCount() const { return fRowCount; }
  bool mIsFull() const { return size_t(fRowCount) >= fLimit; }
  tVisTextListBox& mColumn(size_t i) { return *fColumns[i]; }
  size_t mColumnCount() const { return fColumns.size(); }
  virtual void mRefresh();

 protected:
  tLobbyTable(size_t limit, size_t selectable, std::vector<std::unique_ptr<tVisTextListBox>> columns);
  // The cells of a row, in column order.
  virtual std::vector<tLobbyListElement*> mCells(size_t row) = 0;
  // The row showing the key; -1 when none (or for kNone).
  int32_t mFindRow(uint32_t key);
  // A free row for the key, its cells keyed and indexed, or -1 when the table is full; the caller
  // sets the values, then mShowRow.
  int32_t mTakeRow(uint32_t key);
  void mShowRow(size_t row);
  // False when no row has the key.
  bool mRemoveRow(uint32_t key);
  // The columns' boxes fitted to their rows and the outer box around them, scrolled to the end.
  void mFitInto(tScrollBox* outer);

  std::vector<std::unique_ptr<tVisTextListBox>> fColumns;
  size_t fLimit;
  size_t fSelectable;
  int32_t fRowCount = 0;
};

// A table of players, as the game and match rooms use it.
class tGenericPlayerListBox {
 public:
  virtual ~tGenericPlayerListBox() = default;
  virtual uint32_t mGetSelectedId() = 0;
  virtual void mUpdatePlayer(uint32_t id, const tPlayerRowInfo& info) = 0;
  virtual void mSetPlayerName(uint32_t id, const tString& name) = 0;
};

class tNetListBox : public tLobbyTable, public tGenericPlayerListBox {
 public:
  static constexpr size_t kRows = 5;
  tNetListBox();

  void mAddPlayer(const tPlayerRowInfo& info);
  void mRemovePlayer(uint32_t id);
  uint32_t mGetSelectedId() override { return mSelectedKey(); }
  void mUpdatePlayer(uint32_t id, const tPlayerRowInfo& info) override;
  void mSetPlayerName(uint32_t id, const tString& name) override;
  bool mIsAnySelected() { return mSelectedKey() != kNone; }
  // The computer player's cell of the selected row; null when that row is a person's or none is.
  tAIListElement* mSelectedComputer();
  bool mIsSelectedComputer() { return mSelectedComputer() != nullptr; }
  int32_t mComputerRowCount() const { return fComputers; }

 protected:
  std::vector<tLobbyListElement*> mCells(size_t row) override {
    return {&fHosts[row], &fPlayers[row], &fPings[row], &fLevels[row]};
  }

 private:
  void mSetValues(size_t row, const tPlayerRowInfo& info);

  std::array<tHostListElement, kRows> fHosts;
  std::array<tPlayerListElement, kRows> fPlayers;
  std::array<tPingListElement, kRows> fPings;
  std::array<tAIListElement, kRows> fLevels;
  int32_t fComputers = 0;
};

class tMatchListBox : public tLobbyTable, public tGenericPlayerListBox {
 public:
  static constexpr size_t kRows = 5;
  tMatchListBox();

  void mAddPlayer(const tPlayerRowInfo& info);
  void mRemovePlayer(uint32_t id);
  uint32_t mGetSelectedId() override { return mSelectedKey(); }
  void mUpdatePlayer(uint32_t id, const tPlayerRowInfo& info) override;
  void mSetPlayerName(uint32_t id, const tString& name) override;
  void mRefresh() override { mFitInto(fOuter); }

 protected:
  std::vector<tLobbyListElement*> mCells(size_t row) override { return {&fPlayers[row], &fPings[row]}; }

 private:
  std::array<tPlayerListElement, kRows> fPlayers;
  std::array<tPingListElement, kRows> fPings;
  tScrollBox* fOuter;
};

class tGameListBox : public tLobbyTable {
 public:
  static constexpr size_t kRows = 25;
  tGameListBox();

  void mAddGame(const tGameRowInfo& info);
  void mRemoveGame(uint32_t key);
  void mUpdateGame(uint32_t key, const tGameRowInfo& info);
  // The game of that key has as many players as it takes; false without such a game.
  bool mIsGameFull(uint32_t key);
  void mRefresh() override { mFitInto(fOuter); }

 protected:
  std::vector<tLobbyListElement*> mCells(size_t row) override { return {&fNames[row], &fKinds[row], &fRatios[row]}; }

 private:
  void mSetValues(size_t row, const tGameRowInfo& info);

  std::array<tGameNameListElement, kRows> fNames;
  std::array<tGameTypeListElement, kRows> fKinds;
  std::array<tPlayerRatioListElement, kRows> fRatios;
  tScrollBox* fOuter;
};

class tServerListBox : public tLobbyTable {
 public:
  static constexpr size_t kRows = 20;
  tServerListBox();

  void mAddServer(const tServerRowInfo& info);
  void mRemoveServer(uint32_t index);
  void mUpdateServer(uint32_t index, const tServerRowInfo& info);

 protected:
  std::vector<tLobbyListElement*> mCells(size_t row) override { return {&fNames[row], &fPings[row], &fCounts[row]}; }

 private:
  void mSetValues(size_t row, const tServerRowInfo& info);

  std::array<tServerNameListElement, kRows> fNames;
  std::array<tPingListElement, kRows> fPings;
  std::array<tPlayerCountListElement, kRows> fCounts;
};
