// A mah-jongg table on the loopback, headless: the network object started alone with four seats
// (seat 0 the user, played by a computer for the tests), the table of a rule set with its game,
// and the stage's part of each frame: the network object's think, the table's step, then every
// event offered to the network object and the table, a game start (the next hand) answered as the
// stage answers it, and each packet deleted. The tile-accounting invariant is checked after every
// frame; the frame time advances by a fixed step, so a run is the same for the same seed.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tRandom.h"
#include "game/net/tGameEvents.h"
#include "game/net/tNetGameStage.h"
#include "game/net/tPairlockNetPacket.h"
#include "game/net/tPairlockNetworkObj.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJManager.h"
#include "testsupport/tMJInvariants.h"
#include "testsupport/tMJScoringTexts.h"

class tHarnessStage : public tMJShippedTextStage, public tNetGameStage {
 public:
  double mGetFrameTime() override { return fNow; }
  double mFrameTime() override { return fNow; }
  int32_t mGetPref(const char* key, int32_t fallback) override {
    const auto at = fPrefs.find(key);
    return at == fPrefs.end() ? fallback : at->second;
  }
  void mPlaySound(int32_t sound) override { fSounds.push_back(sound); }
  void mPlayVoice(int32_t voice) override { fSounds.push_back(1000 + voice); }
  // The data files a test gives, by the name the game asks for.
  bool mReadDataFile(const tString& path, size_t limit, std::vector<uint8_t>& bytes) override {
    const auto at = fFiles.find(path.mGetCString());
    if (at == fFiles.end() || at->second.size() > limit) return false;
    bytes = at->second;
    return true;
  }
  // The table's pop-up: its lines are kept, the answer given.
  int32_t mTrackTablePopup(const tString& first, const tString& second, int32_t, int32_t) override {
    fPopups.push_back(first.mToUTF8() + "|" + second.mToUTF8());
    return fPopupAnswer;
  }
  bool mPopupLocked() override { return fPopupLock; }
  void mSetPopupLock() override { fPopupLock = true; }
  double fNow = 1000000;
  std::vector<std::string> fPopups;
  int32_t fPopupAnswer = -1;
  bool fPopupLock = false;
  std::map<std::string, std::vector<uint8_t>> fFiles;
  std::vector<int32_t> fSounds;
  std::map<std::string, int32_t> fPrefs;
};

class tTableHarness {
 public:
  // The players' kind: 2 a computer of medium skill, 4 a person (nobody acts for the seat then);
  // the start-up record has four computers of this machine either way.
  // `view`: what the table shows (none: nothing).
  tTableHarness(int32_t ruleSet, uint32_t seed, int32_t kind = 2, tMJTableDialogs* dialogs = nullptr,
                tMJTableView* view = nullptr) {
    mDrain();
    gRandomSeed = seed;
    tPairlockStartupInfo info;
    for (int32_t seat = 0; seat < 4; ++seat) {
      info.mGetKind(seat) = 1;
      info.mGetFlag(seat) = 2;
      info.mGetName(seat) = tString(std::string(1, static_cast<char>('A' + seat)).c_str());
    }
    fNet.mStartGame(3, info);
    for (int32_t i = 0; i < 4; ++i) mNetFrame();
    tMJTableServices services;
    services.fStage = &fStage;
    services.fNet = &fNet;
    services.fDialogs = dialogs;
    services.fView = view;
    fTable = gNewMJManager(ruleSet, fNet.mGetLocalPlayer(), services);
    std::array<tString, 4> names;
    std::array<int32_t, 4> kinds{};
    for (int32_t i = 0; i < 4; ++i) {
      names[static_cast<size_t>(i)] = info.mGetName(i);
      kinds[static_cast<size_t>(i)] = kind;
    }
    fTable->mCreateGame(ruleSet, names, kinds);
    fTable->mNewHand();
    fTable->mStartGame();
  }
  ~tTableHarness() {
    fTable.reset();
    mDrain();
  }

  static void mDrain() {
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {}
  }
  void mNetFrame() {
    fStage.fNow += kStep;
    fNet.mIdle();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      fNet.mHandleEvent(event);
      if (tPacketEvent::mIs(event)) fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
  }

  // One frame; false once the invariant failed (fFault says why).
  bool mFrame() {
    ++fFrames;
    fStage.fNow += kStep;
    fNet.mIdle();
    fTable->mIdle();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      fNet.mHandleEvent(event);
      fTable->mHandleEvent(event);
      if (tPacketEvent::mIs(event)) {
        const tPacketEvent packet = tPacketEvent::mFrom(event);
        ++fPackets[packet.fPacketType];
        fNet.mDeletePacket(packet.fPacketId);
      }
      if (tNetStartEvent::mIs(event) && fTable->mKeepGameForNextHand()) {
        ++fNextHands;
        fTable->mStartNextHand();
      }
    }
    tGame& game = *fTable->mGetGame();
    if (game.fState != fLastState) {
      fLastState = game.fState;
      if (game.fState == tGame::kScoring) {
        ++fScorings;
        fResults += std::to_string(game.fHandResult) + "/" + std::to_string(game.fRoundWind) + "/" +
                    std::to_string(game.fMoveNumber) + " ";
        fMovesAtScoring = game.fMoveNumber;
      }
    }
    const std::string faults = gCheckInvariants(game);
    if (!faults.empty())
      fFault = "frame " + std::to_string(fFrames) + " state " + std::to_string(game.fState) + ": " + faults;
    return faults.empty();
  }

  bool mRunUntil(const std::function<bool()>& done, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
      if (done()) return true;
      if (!mFrame()) return false;
    }
    return done();
  }

  tGame& mGame() { return *fTable->mGetGame(); }
  // The game's whole state record, to compare before and after a packet.
  std::vector<uint8_t> mRecord() {
    std::vector<uint8_t> out;
    mGame().mWriteState(out);
    return out;
  }
  // A packet that arrives from the machine at `sender`; alone, from this machine it loops back.
  void mInject(tPairlockNetPacket& packet, int32_t sender, bool fromSelf) {
    const uint8_t* buffer = packet.mWrite();
    std::vector<uint8_t> bytes(buffer, buffer + packet.mGetSize() + tPairlockNetPacket::kSendSlack);
    fNet.mGetInternalNetwork().mIncoming().push_back(tQueuedPacket{std::move(bytes), sender, fromSelf});
  }
  // The events of one network think offered to the table alone (no engine step).
  void mDeliver() {
    fNet.mIdle();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      fNet.mHandleEvent(event);
      fTable->mHandleEvent(event);
      if (tPacketEvent::mIs(event)) fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
  }

  static constexpr double kStep = 600000;
  tHarnessStage fStage;
  tPairlockNetworkObj fNet{fStage};
  std::unique_ptr<tMJManager> fTable;
  std::map<int32_t, int32_t> fPackets;
  int32_t fFrames = 0;
  int32_t fNextHands = 0;
  int32_t fScorings = 0;
  int32_t fLastState = -1;
  std::string fFault;
  std::string fResults;
  int32_t fMovesAtScoring = 0;
};
