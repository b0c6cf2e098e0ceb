/*
 * Decides what the Ravelstone screen offers and shows from values handed in, without touching the
 * game. The button rules and result texts are plain functions of their arguments. tRVPowerTexts is
 * the one part with state: a list of announcements with a shown index, where records are first
 * marked finished and later removed by mExpire.
 */
#include "game/ravelstone/tRVPanelRules.h"

#include <algorithm>

#include "game/ravelstone/tRVTypes.h"

bool gRVMayDraw(const tRVPanelState& s) {
  return s.fCurrentPlayer == s.fSlayerPlayer && s.fSlayerHandTiles < 5 && s.fWallTiles > 0;
}

tRVPanelButtons gRVPanelButtons(const tRVPanelState& s) {
  // In a network game the Slayer presses at the Slayer's own machine, while the Slayer is to move
  // there: Draw and Done are the Slayer's requests, which the host applies for every machine.
  const bool may = s.fNetworkGame ? s.fLocalPlayer == s.fSlayerPlayer && s.fMoverFlag
                                  : !s.fComputerOpponent || s.fCurrentPlayer == 0;
  // Whoever may not press sees all three buttons off, even with a hand-over pending. Against the
  // computer at one machine, that is whenever player 0 is not to move.
  if (!may) return {};
  tRVPanelButtons b;
  b.fFlip = s.fHandOverPending;
  b.fDraw = gRVMayDraw(s);
  // Done allows one tile more than Draw: with five tiles in hand Draw is off, while Done is on
  // once a hand tile was used.
  b.fDone = s.fCurrentPlayer == s.fSlayerPlayer && s.fSlayerHandTiles < 6 && s.fSlayerUsedHandTile;
  return b;
}

void tRVPowerTexts::mShow(int32_t type, double now) {
  if (type == kFinishAll) {
    mFinishAll();
    return;
  }
  if (gRVPowerTag(type) == nullptr) return;
  for (tRVPowerText& record : fRecords)
    if (record.fType == type) {
      // A repeat keeps the record's place and time; just the count grows.
      ++record.fRepeat;
      return;
    }
  fRecords.push_back({type, 1, now, false});
}

bool tRVPowerTexts::mExpire(double now) {
  // Both conditions are needed: an unfinished record stays however old it is. The index is not
  // adjusted here; mCurrent does that.
  std::erase_if(fRecords, [now](const tRVPowerText& r) { return r.fFinished && r.fShownAt <= now; });
  return !fRecords.empty();
}

uint32_t tRVPowerTexts::mNext() {
  // Wraps at the end: with three records, index 2 goes to 0. The empty list is tested first
  // because a modulo by zero is undefined.
  if (fBlink) fIndex = fRecords.empty() ? 0 : (fIndex + 1) % static_cast<uint32_t>(fRecords.size());
  return fIndex;
}

const tRVPowerText* tRVPowerTexts::mCurrent() {
  if (fRecords.empty()) return nullptr;
  // Removal can leave the index past the end: index 2 with two records left becomes 1.
  if (fIndex >= fRecords.size()) fIndex = static_cast<uint32_t>(fRecords.size() - 1);
  return &fRecords[fIndex];
}

void tRVPowerTexts::mFinishAll() {
  for (tRVPowerText& record : fRecords) record.fFinished = true;
}

const char* gRVPowerTag(int32_t type) {
  static constexpr const char* kTags[] = {"tRVPowerRemove4",         "tRVPowerAdd4",
                                          "tRVPowerEndTurn",         "tRVPowerScramble",
                                          "tRVPowerExtraSlayerTurn", "tRVPower2MasterTurns"};
  return type >= 0 && type < 6 ? kTags[type] : nullptr;
}

tRVResultText gRVResultText(int32_t outcome, int32_t viewer, bool shared) {
  const bool slayerWon = outcome == kRVSlayerBigWin || outcome == kRVSlayerPointWin;
  const bool masterWon = outcome == kRVMasterBigWin || outcome == kRVMasterPointWin;
  const bool viewerWon =
      !shared && ((slayerWon && viewer == kRVViewerSlayer) || (masterWon && viewer == kRVViewerMaster));
  const bool big = outcome == kRVSlayerBigWin || outcome == kRVMasterBigWin;
  tRVResultText r;
  switch (outcome) {
    case kRVSlayerBigWin: r.fTag = "tRVSlayerBigWin"; break;
    case kRVMasterBigWin: r.fTag = "tRVMasterBigWin"; break;
    case kRVSlayerPointWin: r.fTag = "tRVSlayerPointWin"; break;
    case kRVMasterPointWin: r.fTag = "tRVMasterPointWin"; break;
    // Any other outcome counts as a tie and returns before a prefix or sound is chosen, so fSound
    // stays -1.
    default: r.fTag = "tRVTiePoints"; return r;
  }
  if (viewerWon) {
    r.fPrefixTag = big ? "tRVCongratulations" : "tRVCongrats";
    r.fSound = 12;
  } else {
    r.fSound = shared && !big ? 12 : 13;
  }
  return r;
}

int32_t gRVComputerBoxMode(int32_t mode, bool a, bool b) {
  // The old mode tells which box was ticked before, so the other one is the new tick. From mode 2
  // with both boxes ticked the result is 3; from mode 3 it is 2. From mode 1 with both ticked, the
  // Slayer's box wins.
  switch (mode) {
    case 1: return a ? 2 : (b ? 3 : 1);
    case 2: return b ? 3 : (!a ? 1 : 2);
    default: return a ? 2 : (!b ? 1 : 3);
  }
}
