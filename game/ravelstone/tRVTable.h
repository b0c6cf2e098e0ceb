// tRVTable: whole Ravelstone games without a screen, for the headless tool and the tests. One or
// two machines, each a play manager with its own fake network: a machine's packets go through the
// packet road as bytes, back to itself on the next frame and to the other machine after a delay,
// stamped with the sender by the table. Machine 0 hosts and deals. A scripted greedy player plays
// the person's seat; the computer opponent plays seat 1. Frames run on a fake clock.
//
// Every shared change a machine applies (a packet from the host) adds a line of its board to its
// history, so that two machines can be compared change by change.
#pragma once

#include <cstdint>
#include <functional>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/ravelstone/tRVManager.h"

class tRVTable;

struct tRVTableOptions {
  uint32_t fSeed = 1;
  bool fPersonIsMaster = false;  // else the person is the Slayer and the opponent the Master
  bool fTwoMachines = false;
  bool fPowerTiles = true;
  double fFrameMicros = 50000;
  double fDelayMicros = 80000;  // between the two machines
  uint32_t fLatencyMs = 80;
  bool fKeepHistory = false;
  // The layout the host deals (the built-in one when null); it must fit the game.
  tTileLayout* fLayout = nullptr;
  // Run after each frame (other work of the program between frames); may be empty.
  std::function<void()> fAfterFrame;
};

// A move a machine sent, with the frame time it was sent at.
struct tRVSent {
  double fTime = 0;
  int32_t fMachine = 0;
  tRVCommand fCommand;
};

class tRVTableStage : public tRVStage {
 public:
  int32_t mGetPref(const char* key, int32_t fallback) override;
  void mSetPref(const char* key, int32_t value) override;
  int32_t fAI = 3;
  int32_t fPowerTiles = 1;
  int32_t fNetSlayer = 0;  // the lobby's Slayer seat of a network game
  int32_t fLayoutId = -1;  // as the game last stored it
};

class tRVTableNetwork : public tRVNetwork {
 public:
  tRVTableNetwork(tRVTable& table, int32_t machine) : fTable(table), fMachine(machine) {}
  bool mIsHost() override { return fMachine == 0; }
  bool mHasPlayerNames() override;
  double mGetNetTime() override;
  uint32_t mGetMaxLatency() override;
  void mSend(const tRVCommand& command) override;
  void mSendReady() override { ++fReadies; }
  int32_t fReadies = 0;

 private:
  tRVTable& fTable;
  int32_t fMachine;
};

// The person's stand-in: one click a step, a free pair first, else a placement, else Done.
class tRVGreedyPlayer {
 public:
  void mStep(tRVGame& game, int32_t player, tRVNetwork& net, double now);
  int32_t fIntentTarget = -1;
  bool fIntentSpace = false;
  bool fPlacing = false;
  double fNextTime = 0;
  int32_t fDrawsThisTurn = 0;
  int32_t fLastTurnSeen = -1;

 private:
  void mClick(tRVGame& game, int32_t player, tRVNetwork& net, int32_t tile);
  bool mFinishPlacement(tRVGame& game, int32_t player, tRVNetwork& net);
  bool mSlayer(tRVGame& game, int32_t player, tRVNetwork& net);
  bool mMaster(tRVGame& game, int32_t player, tRVNetwork& net);
};

class tRVTable {
 public:
  explicit tRVTable(const tRVTableOptions& options);
  ~tRVTable();

  // Deals on the host and runs frames until the game ends or the bound; true when it ended.
  bool mPlay(int64_t maxFrames);
  void mRunFrame();
  int32_t mMachines() const { return static_cast<int32_t>(fMachines.size()); }
  tRVManager& mManager(int32_t machine) { return fMachines[static_cast<size_t>(machine)]->fManager; }
  tRVGame& mGame(int32_t machine) { return mManager(machine).mGetGame(); }
  double mNow() const { return fNow; }
  int64_t mFrames() const { return fFrames; }
  tRVTableStage& mStage(int32_t machine) { return fMachines[static_cast<size_t>(machine)]->fStage; }
  tRVTableNetwork& mNet(int32_t machine) { return fMachines[static_cast<size_t>(machine)]->fNet; }
  const std::vector<std::string>& mHistory(int32_t machine) const {
    return fMachines[static_cast<size_t>(machine)]->fHistory;
  }
  uint32_t& mRandomState() { return fRandom; }

  // --- For the fake networks.
  void mSendFrom(int32_t machine, const tRVCommand& command);
  bool mNetwork() const { return fMachines.size() > 1; }
  const tRVTableOptions& mOptions() const { return fOptions; }
  int32_t mPackets() const { return fPackets; }
  const std::vector<tRVSent>& mSent() const { return fSent; }

 private:
  struct tInFlight {
    double fDue = 0;
    int32_t fFrom = 0;
    std::vector<uint8_t> fBytes;
  };
  struct tMachine {
    tMachine(tRVTable& table, int32_t index) : fNet(table, index) {}
    tRVManager fManager;
    tRVTableNetwork fNet;
    tRVTableStage fStage;
    std::deque<tInFlight> fInbox;
    std::vector<std::string> fHistory;
    tRVGreedyPlayer fPerson;
  };
  void mDeliver(int32_t machine);

  tRVTableOptions fOptions;
  std::vector<std::unique_ptr<tMachine>> fMachines;
  double fNow = 0;
  int64_t fFrames = 0;
  uint32_t fRandom = 1;
  int32_t fPackets = 0;
  std::vector<tRVSent> fSent;
};

// The board as text: each layer as a grid of two-character cells (the tile's kind, "P" and a digit
// for a power tile, ".." an empty position), then the hands, the wall size, the scores and the turn.
std::string gRVBoardText(tRVGame& game);
// One line of the shared state: every position's face, the wall, the hands, scores, turn, flags.
std::string gRVBoardLine(tRVGame& game);
const char* gRVOutcomeName(int32_t outcome);
