// The rules the Ravelstone screen shows the game by: which of the action panel's buttons may be
// pressed, the power-tile announcements in the order they were drawn, and the result of a finished
// game as its texts and sound. Pure: the screen gathers the state, these decide, and the tests
// run them as tables.
#pragma once

#include <cstdint>
#include <vector>

// --- The panel's buttons.
struct tRVPanelState {
  bool fNetworkGame = false;
  bool fComputerOpponent = false;
  int32_t fCurrentPlayer = 0;
  int32_t fLocalPlayer = 5;
  int32_t fSlayerPlayer = 0;
  int32_t fMasterPlayer = 1;
  bool fMoverFlag = false;  // the player to move sits at this machine
  bool fHandOverPending = false;
  int32_t fSlayerHandTiles = 0;
  int32_t fWallTiles = 0;
  bool fSlayerUsedHandTile = false;
};

struct tRVPanelButtons {
  bool fFlip = false;
  bool fDraw = false;
  bool fDone = false;
  bool operator==(const tRVPanelButtons&) const = default;
};

tRVPanelButtons gRVPanelButtons(const tRVPanelState& state);
// Draw is allowed: the Slayer to move, fewer than five tiles in the Slayer's hand, a wall left.
bool gRVMayDraw(const tRVPanelState& state);

// --- The power-tile announcements.
struct tRVPowerText {
  int32_t fType = 0;  // 0 to 5
  int32_t fRepeat = 1;
  double fShownAt = 0;  // frame clock; 0 when cleared
  bool fFinished = false;
};

class tRVPowerTexts {
 public:
  static constexpr int32_t kFinishAll = 6;
  // Type 6 finishes every record; 0 to 5 raises the repeat count of its record or adds one.
  void mShow(int32_t type, double now);
  // Removes the finished records whose display time has come; true while records remain.
  bool mExpire(double now);
  // While blinking, the next record's index (0 without records).
  uint32_t mNext();
  // The record shown now, or null without records (the index is held below the count).
  const tRVPowerText* mCurrent();
  void mFinishAll();
  const std::vector<tRVPowerText>& mRecords() const { return fRecords; }
  std::vector<tRVPowerText>& mRecords() { return fRecords; }
  uint32_t fIndex = 0;
  bool fBlink = false;

 private:
  std::vector<tRVPowerText> fRecords;
};

// The string tag of a power's announcement, null outside 0 to 5.
const char* gRVPowerTag(int32_t type);

// --- The result of a finished game.
enum eRVViewer : int32_t { kRVViewerSlayer = 0, kRVViewerMaster = 1, kRVViewerShared = 2 };

struct tRVResultText {
  const char* fPrefixTag = nullptr;  // the congratulation, or null
  const char* fTag = nullptr;
  int32_t fSound = -1;  // the sound index: 12 a win, 13 a loss, -1 none
};

tRVResultText gRVResultText(int32_t outcome, int32_t viewer, bool shared);

// --- The set-up dialog's computer boxes: the "RVAI" mode (1 no computer, 2 the computer plays the
// Slayer, 3 the Master) after the boxes became A (computer Slayer) and B (computer Master). At
// most one side is a computer: the box ticked last wins.
int32_t gRVComputerBoxMode(int32_t mode, bool computerSlayer, bool computerMaster);
