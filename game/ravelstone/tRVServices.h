// What the Ravelstone model and its play manager reach outside themselves: the network (the host
// role, the clock, the carriage of moves), the stage (preferences, the best-score list) and the
// screen (the play parts, the action panel, sounds, menus). The owner attaches each; the defaults
// are a lone host whose moves go nowhere, preferences at their defaults, and a screen showing
// nothing with every option off, so the model runs and is tested headless.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"
#include "game/board/tBoardStage.h"
#include "game/ravelstone/tRVCommand.h"

class tRVNetwork {
 public:
  virtual ~tRVNetwork() = default;
  virtual bool mIsHost() { return true; }           // alone, or this machine hosts
  virtual bool mHasPlayerNames() { return false; }  // a network game has started
  virtual double mGetNetTime() { return 0; }        // microseconds
  virtual uint32_t mGetMaxLatency() { return 0; }   // milliseconds
  virtual bool mAllCaughtUp() { return true; }
  // Carries a move to every machine, this one included.
  virtual void mSend(const tRVCommand& /*command*/) {}
  // Tells the other machines this one has built the board it was sent.
  virtual void mSendReady() {}
};

class tRVStage : public tBoardStage {
 public:
  // The text of a key of the tile wall-of-fame file; empty when absent.
  virtual tString mGetWallOfFameText(const char* /*key*/) { return {}; }
  virtual bool mIsNetworkGame() { return false; }
  virtual void mSetPref(const char* /*key*/, int32_t /*value*/) {}
};

class tRVScreen {
 public:
  virtual ~tRVScreen() = default;
  virtual bool mGetOption(int32_t /*option*/) { return false; }
  virtual void mUpdateParts() {}
  virtual void mLayOutTiles(bool /*animate*/) {}
  virtual void mRefreshTileNumbers() {}
  virtual void mUpdateMenus() {}
  virtual void mSetTurnCursor(int32_t /*player*/) {}
  virtual void mPlaySound(int32_t /*sound*/, int32_t /*argument*/) {}
  virtual void mQueueSound(int32_t /*sound*/) {}
  // The action panel (none when false): buttons, hand pictures, role names, power texts.
  virtual bool mHasActionPanel() { return false; }
  virtual void mUpdateButtons() {}
  virtual void mShowHandPictures() {}
  virtual void mLoadRoleNames() {}
  virtual void mShowPower(int32_t /*power*/) {}
  virtual void mSetPowerBlink(bool /*on*/) {}
  virtual void mNextPowerText() {}
  virtual bool mExpirePowerTexts() { return false; }  // true while texts remain
  // An accepted click's result, as the stage hears it on the next frame (kinds 2 and 18).
  virtual void mClickResult(int32_t /*kind*/, int32_t /*result*/) {}
  // A pair left the board: the screen shows its removal from the two places.
  virtual void mShowRemoval(int32_t /*first*/, int32_t /*second*/) {}
  // A new arrangement replaced every tile and space: the screen rebuilds its sprites, shows the
  // local player's pointer and redraws the whole stage.
  virtual void mRebuildAfterArrangement() {}
};

// Preference keys and options the model reads.
inline constexpr const char* kRVKeyAI = "RVAI";
// The seat that plays the Slayer in a network game, as the lobby chose it (0 or 1).
inline constexpr const char* kRVKeyNetSlayer = "kRVMultiSlayerPlayer";
inline constexpr const char* kRVKeyPowerTiles = "RV Power Tiles";
inline constexpr const char* kRVKeyLayoutID = "CurrentRVLayoutID";
inline constexpr const char* kRVKeyLayout = "CurrentRVLayout";
inline constexpr const char* kRVKeyVoices = "Voices";
inline constexpr int32_t kRVOptionSounds = 2;
inline constexpr int32_t kRVOptionVoices = 3;
inline constexpr int32_t kRVOptionAnimations = 4;
