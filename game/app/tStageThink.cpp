/*
 * Decides from a snapshot of the frame and the last run times which steps of the think are due,
 * and does the arithmetic for pointer packets. The functions only answer: none of them updates a
 * timer, so the caller must store the new time after running a step. A due flow check leads to
 * gChooseTimedFlow, which picks at most one flow, while gFrameFlowDue is asked separately for each
 * flow of a frame.
 */
#include "game/app/tStageThink.h"

double gLastDiscPollTime = 0;
double gLastFlowCheckTime = 0;
double gLastPointerPacketTime = 0;

namespace {

constexpr int32_t kKindSingleBoard = 2;
constexpr int32_t kKindLocalBoard = 4;

bool gIsTimedBonusRound(int32_t round) { return round == 2 || round == 4; }
bool gIsGuessingBonusRound(int32_t round) { return round == 1 || round == 3; }

// The network has no player list yet, or every player is caught up.
bool gFree(const tThinkView& view) { return !view.fPlayerNames || view.fAllCaughtUp; }

}  // namespace

bool gDiscPollDue(double frameTime, const tThinkTimers& timers) {
  return frameTime > timers.fLastDiscPoll + kDiscPollInterval;
}

bool gBonusRoundEveryFrame(const tThinkView& view) {
  return !view.fDialogUp && view.fPlayManager && gIsTimedBonusRound(view.fBonusRound);
}

bool gFlowCheckDue(const tThinkView& view, const tThinkTimers& timers) {
  return (view.fPlayManager || view.fRVManager) && view.fCursors && view.fNetwork && view.fAllCaughtUp &&
         view.fFrameTime > timers.fLastFlowCheck + kFlowCheckInterval;
}

// The order settles overlaps: Duvizevozir wins over any bonus round, and a bonus round wins over
// the arcade flow.
eTimedFlow gChooseTimedFlow(const tThinkView& view) {
  if (view.fDialogUp || !view.fPlayManager) return eTimedFlow::kNone;
  // A Corvane game whose names have not arrived falls through to the later tests.
  if (view.fGameType == kGameCorvane && view.fAllCaughtUp && view.fPlayerNames) return eTimedFlow::kCorvane;
  if (view.fGameType == kGameDuvizevozir) return eTimedFlow::kDuvizevozir;
  if (gIsGuessingBonusRound(view.fBonusRound)) return eTimedFlow::kBonusRoundA;
  if (gIsTimedBonusRound(view.fBonusRound)) return eTimedFlow::kBonusRoundB;
  if (view.fGameType == kGameArcade) return eTimedFlow::kArcade;
  return eTimedFlow::kNone;
}

bool gPointerPacketDue(const tThinkView& view, const tThinkTimers& timers) {
  if (!(view.fPlayManager || view.fRVManager) || !view.fCursors || !view.fNetwork || !view.fAllCaughtUp) return false;
  if (view.fTakenSeats < 2) return false;
  // Latency is in milliseconds and the timer in microseconds, hence the 1000. Two seats at 50 ms
  // give 100000 + 2 * 50 * 1000 = 200000, so packets go out more than 200 ms apart.
  const double wait = kPointerPacketInterval + double(view.fTakenSeats) * double(view.fMaxLatency) * 1000.0;
  return view.fFrameTime > timers.fLastPointerPacket + wait;
}

bool gFrameFlowDue(const tThinkView& view, eFrameFlow flow) {
  // Without a player list gFree lets the step run even if not everyone is caught up, unlike
  // gFlowCheckDue.
  if (!gFree(view) || !view.fGameLayer || view.fDialogUp) return false;
  switch (flow) {
    case eFrameFlow::kRavelstone: return view.fRVManager && !view.fRVTileAnimating;
    case eFrameFlow::kSingleBoard:
      return view.fPlayManager && view.fPlayerKind == kKindSingleBoard && !view.fTileAnimating && view.fBonusRound == 0;
    case eFrameFlow::kMultiBoard:
      return view.fPlayManager && view.fPlayerKind == kKindLocalBoard && !view.fTileAnimating;
  }
  return false;
}

void gToBoardUnits(int32_t x, int32_t y, int32_t originX, int32_t originY, double stepX, double stepY, uint16_t& outX,
                   uint16_t& outY) {
  const auto step = [](double value) { return int16_t(int32_t(value)); };
  const int16_t sx = step(stepX);
  const int16_t sy = step(stepY);
  // A step such as 0.9 truncates to 0, which would divide by zero below.
  if (sx == 0 || sy == 0) {
    outX = outY = kNoPointer;
    return;
  }
  const int16_t dx = int16_t(x - originX);
  const int16_t dy = int16_t(y - originY);
  // Offsets from -2048 to 2047 pixels survive the 16-bit multiplication. With origin 10 and step
  // 40, x = 110 gives 100 * 16 / 40 = 40, which is two and a half grid steps.
  const int16_t px = int16_t(dx * 16);
  const int16_t py = int16_t(dy * 16);
  outX = uint16_t(int16_t(px / sx));
  outY = uint16_t(int16_t(py / sy));
}

void gScaleToSmallScreen(uint16_t& x, uint16_t& y) {
  // Only both words together mean no position. A single 0xFFFF is the coordinate -1 and scales to
  // 0; 100 becomes 66 and -100 becomes -66.
  if (x == kNoPointer && y == kNoPointer) return;
  // The words are 16-bit signed positions (a board's units may lie left of its origin).
  x = uint16_t(int32_t(double(int16_t(x)) * 0.6666666666666666));
  y = uint16_t(int32_t(double(int16_t(y)) * 0.6666666666666666));
}
