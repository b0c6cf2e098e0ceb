// The rules of the stage's think: which of its timed and game-flow steps run in a frame, decided
// from what the frame sees (tThinkView) and the three think timers, and the arithmetic of the
// pointer packet. The stage (tMyStage::mThinkStage) reads the view and runs the steps these
// rules choose; the rules keep no state of their own.
//
// Timers, in microseconds of frame time, compared strictly: the disc poll runs when the frame
// time exceeds the last poll by 2 s; the flow check, with cursors and a network object and every
// player caught up, by 250 ms; the pointer packet, with at least two taken seats, by 100 ms plus
// the taken seats times the largest latency. Every timed and flow step waits while a dialog is
// up. Main thread only.
#pragma once

#include <cstdint>

#include "game/board/tTileGameTypes.h"

// What the think reads in a frame.
struct tThinkView {
  double fFrameTime = 0;
  bool fPlayManager = false;  // gPlayManager exists
  bool fRVManager = false;
  bool fCursors = false;
  bool fNetwork = false;
  bool fGameLayer = false;  // gDialogLayers[4] exists
  bool fDialogUp = false;   // ... and a dialog is open on it
  bool fAllCaughtUp = true;
  bool fPlayerNames = false;  // the network start-up delivered the player list
  bool fNetworkGame = false;  // a network session runs
  int32_t fPlayerKind = 0;    // of gPlayManager
  int32_t fGameType = -1;
  int32_t fBonusRound = 0;
  bool fTileAnimating = false;    // of gPlayManager
  bool fRVTileAnimating = false;  // of gRVManager
  bool fLargeScreen = true;       // of gPlayManager
  int32_t fTakenSeats = 0;
  uint32_t fMaxLatency = 0;  // milliseconds
};

// The think timers (microseconds of frame time; zero at program start).
extern double gLastDiscPollTime;
extern double gLastFlowCheckTime;
extern double gLastPointerPacketTime;

struct tThinkTimers {
  double fLastDiscPoll = 0;
  double fLastFlowCheck = 0;
  double fLastPointerPacket = 0;
};

constexpr double kDiscPollInterval = 2000000;
constexpr double kFlowCheckInterval = 250000;
constexpr double kPointerPacketInterval = 100000;

// The flow step of the 250 ms check: the first whose condition holds.
enum class eTimedFlow : int32_t { kNone, kCorvane, kDuvizevozir, kBonusRoundA, kBonusRoundB, kArcade };
// The flow steps of every frame, tried in this order (each with a view read anew).
enum class eFrameFlow : int32_t { kRavelstone, kSingleBoard, kMultiBoard };

bool gDiscPollDue(double frameTime, const tThinkTimers& timers);
// The timed bonus round, every frame.
bool gBonusRoundEveryFrame(const tThinkView& view);
bool gFlowCheckDue(const tThinkView& view, const tThinkTimers& timers);
eTimedFlow gChooseTimedFlow(const tThinkView& view);
bool gPointerPacketDue(const tThinkView& view, const tThinkTimers& timers);
bool gFrameFlowDue(const tThinkView& view, eFrameFlow flow);

// A pointer position in the packet: 0xFFFF in both words for a seat without one.
constexpr uint16_t kNoPointer = 0xFFFF;
// A stage position in a board's units: sixteenths of a grid step from the board's origin, in
// 16-bit arithmetic truncated towards zero; a grid step below one pixel gives no position.
void gToBoardUnits(int32_t x, int32_t y, int32_t originX, int32_t originY, double stepX, double stepY, uint16_t& outX,
                   uint16_t& outY);
// Two thirds of a position (a Duvizevozir network game on the large screen), truncated; no
// position stays none.
void gScaleToSmallScreen(uint16_t& x, uint16_t& y);
