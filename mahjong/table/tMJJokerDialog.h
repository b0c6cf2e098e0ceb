// tMJJokerDialog: which tile a joker stands for when the person exposes a chow whose two real tiles
// leave it two meanings ("dMJJoker"). It shows the meld in a row and the 34 suit and honour kinds
// in a grid under it; only the two kinds that complete the run are accepted, the lower one is the
// first proposal, and OK (or Enter, Escape, a second click on the raised candidate) sends the
// choice as the joker-resolve packet, which every seat, this one included, applies. Until then
// the choice lives only in the local joker's fJokerKind. The rules engine opens it through the
// table (tMJManager::mOpenJokerDialog), which holds its step while it is up; the screen's dialog
// draws mTiles. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"
#include "mahjong/table/tMJDialogTile.h"

class tMJLogicTile;
class tMJManager;
class tTileSet;

class tMJJokerDialog {
 public:
  static constexpr int32_t kSoundAccepted = 0, kSoundRefused = 1;
  static constexpr int32_t kCandidates = 34;

  tMJJokerDialog(tMJManager& table, const tString& message) : fTable(table), fMessage(message) {}

  void mSetSetAndJoker(tTileSet* set, tMJLogicTile* joker) {
    fSet = set;
    fJoker = joker;
  }
  // The tiles for the group's bounds (left, top, right, bottom) on a large or small stage.
  void mSetup(int32_t left, int32_t top, int32_t right, int32_t bottom, bool large);
  void mLayoutTiles();
  // A left press on a candidate of that kind: accepted (and perhaps confirmed) or refused.
  bool mClickCandidate(int32_t kind);
  void mOnOk();
  bool mHandleKey(int32_t key);

  const tString& mMessage() const { return fMessage; }
  const std::vector<tMJDialogTile>& mTiles() const { return fTiles; }
  int32_t mChoice() const;
  bool mIsClosed() const { return fClosed; }
  bool mIsChow() const;

 private:
  tMJManager& fTable;
  tString fMessage;
  tTileSet* fSet = nullptr;
  tMJLogicTile* fJoker = nullptr;
  int32_t fFirstKind = 45;
  int32_t fSecondKind = 45;
  std::vector<tMJDialogTile> fTiles;
  int32_t fLeft = 0, fTop = 0, fRight = 0, fBottom = 0;
  bool fLarge = true;
  bool fClosed = false;
};
