// tStageMode: one family of games the stage runs (tile play, Ravelstone, the mah-jongg table, the
// lobby), with the objects of that family.
//
// The stage holds at most one current mode (none at the title); entering a mode leaves the one
// before (tMyStage::mEnterMode). Entering publishes the mode's objects in the stage globals of its
// family (tStageObjects.h: gPlayManager, gSeatPlayManagers and gLocalBoardSeat; gRVManager;
// gMJManager and gGame), and leaving clears them and deletes what the mode owns: these two are the
// only places the game sets those globals. The stage's flow steps (tMyStage::mThinkGameFlow and the
// others) forward to the current mode's think, and the game events of a family reach its mode.
// The modes whose games are not built yet are thin: their objects are given to them, they set and
// clear their globals and do what the stage did for them before (mostly nothing). Main thread only.
#pragma once

#include <cstdint>

class tGame;
class tMJManager;
class tMyStage;
class tRVManager;
struct tEvtRecord;

// The steps of the stage's think a mode takes part in: the play screens' refresh of the 250 ms
// flow check, then the flow steps of the same names on the stage.
enum class eModeThink : int32_t {
  kRefreshPlayScreens,
  kGameFlow,
  kMultiBoardFlow,
  kRavelstoneFlow,
  kArcade,
  kBonusRoundA,
  kBonusRoundB,
  kDuvizevozir,
  kCorvane,
};

class tStageMode {
 public:
  virtual ~tStageMode() = default;
  // The mode's name for the debug output.
  virtual const char* mName() const = 0;
  // Publishes the mode's objects in the globals of its family.
  virtual void mEnter() = 0;
  virtual void mThink(tMyStage& stage, eModeThink step) = 0;
  // A game event of the mode's family: 1 when handled, -1 when the stage's own row goes on.
  virtual int32_t mGameEvent(tMyStage& stage, const tEvtRecord& event) = 0;
  // Clears the globals of its family, then deletes the objects the mode owns.
  virtual void mLeave() = 0;
};

// Ravelstone: its play manager, given; or its play screen, owned (already a child of the stage),
// whose core is the manager. With a screen its flow opens the result once the game has ended.
class tRVPlayScreen;
class tRavelstoneMode : public tStageMode {
 public:
  explicit tRavelstoneMode(tRVManager* manager) : fManager(manager) {}
  explicit tRavelstoneMode(tRVPlayScreen& screen);
  const char* mName() const override { return "Ravelstone"; }
  void mEnter() override;
  void mThink(tMyStage& stage, eModeThink step) override;
  int32_t mGameEvent(tMyStage&, const tEvtRecord&) override { return -1; }
  void mLeave() override;

 private:
  tRVManager* fManager;
  tRVPlayScreen* fScreen = nullptr;
};

// The mah-jongg table: its table manager (already a child of the stage) and the game the manager
// owns. Leaving deletes the manager, and with it the game.
class tMahJonggTableMode : public tStageMode {
 public:
  // `owned`: the mode deletes the manager when it leaves (the stage's own start); else the
  // manager is only shown in the globals.
  tMahJonggTableMode(tMJManager* manager, tGame* game, bool owned = false)
      : fManager(manager), fGame(game), fOwned(owned) {}
  const char* mName() const override { return "mah-jongg table"; }
  void mEnter() override;
  // The game flow's step: the menu bar follows the game's state and the player to act (only as
  // they change: redrawing the bar closes a menu the player holds open).
  void mThink(tMyStage& stage, eModeThink step) override;
  int32_t mGameEvent(tMyStage&, const tEvtRecord&) override { return -1; }
  void mLeave() override;
  // The table keeps its game for the next hand.
  bool mKeepsGame() const;

 private:
  tMJManager* fManager;
  tGame* fGame;
  bool fOwned;
  int32_t fMenuState = -1;
  const void* fMenuPlayer = nullptr;
};

// The lobby: its screens keep no stage global yet.
class tLobbyMode : public tStageMode {
 public:
  const char* mName() const override { return "lobby"; }
  void mEnter() override {}
  void mThink(tMyStage&, eModeThink) override {}
  int32_t mGameEvent(tMyStage&, const tEvtRecord&) override { return -1; }
  void mLeave() override {}
};
