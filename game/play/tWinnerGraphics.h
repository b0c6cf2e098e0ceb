// tWinnerGraphics: the two pictures that announce a player's win, the first closing a round of
// a race and leading to the round's scores, the second closing a race against the computer and
// leading to its scores. A picture ("gCorvanePlayer%dWins", the player from 1) stands centred over
// the stage until its 2-second timer or a mouse press closes it; a missing picture shows nothing.
// The pictures belong to the stage's tree, which deletes them at the end of the frame that
// disposed of them; the manager owns the timers. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/foundation/tEvtMgr.h"
#include "engine/gfx/tJ8Timer.h"
#include "game/play/tCastPictureObj.h"

class tPlayManager;

class tWinnerGraphics {
 public:
  static constexpr int32_t kRound = 0;  // the round's winner: the round scores follow
  static constexpr int32_t kRace = 1;   // the race's winner: the race scores follow
  static constexpr uint32_t kShownMs = 2000;

  explicit tWinnerGraphics(tPlayManager& manager) : fManager(manager) {}
  ~tWinnerGraphics();
  tWinnerGraphics(const tWinnerGraphics&) = delete;
  tWinnerGraphics& operator=(const tWinnerGraphics&) = delete;

  // The slot's picture of player 0 to 4, in place of the one it showed.
  void mShow(int32_t slot, int32_t player);
  void mDispose(int32_t slot);
  // A new timer for the slot (its old one deleted), a child of the manager.
  void mCreateTimer(int32_t slot);
  void mDeleteTimer(int32_t slot);
  // Starts the slot's timer; the race's only while it is not held back.
  void mStartTimer(int32_t slot);
  void mHoldBackRaceTimer(bool hold) { fHoldRaceTimer = hold; }

  // A press, or the one-shot of the slot's own timer, closes the shown picture (the round's first)
  // and opens its scores; true when it did.
  bool mHandleEvent(const tEvtRecord& event);
  // The timers' think.
  void mThink();

  bool mIsShown(int32_t slot) const { return fSlots[size_t(slot)].fGraphic != nullptr; }
  const tObjBase* mGraphic(int32_t slot) const { return fSlots[size_t(slot)].fGraphic; }
  const tJ8Timer* mTimer(int32_t slot) const { return fSlots[size_t(slot)].fTimer.get(); }

 private:
  struct tSlot {
    tCastPictureObj* fGraphic = nullptr;
    std::unique_ptr<tJ8Timer> fTimer;
  };
  // Closes the slot's picture and opens its scores.
  void mClose(int32_t slot);

  tPlayManager& fManager;
  std::array<tSlot, 2> fSlots;
  bool fHoldRaceTimer = false;
};
