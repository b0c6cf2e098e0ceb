// The stage's current mode: entering and leaving, and the thin modes of the games to come.
#include "game/app/tStageMode.h"

#include "game/app/tMJMenus.h"

#include "game/app/tRVPlayScreen.h"
#include "game/app/tStageRavelstone.h"
#include "game/app/tStageTeardown.h"

#include <utility>

#include "engine/foundation/tDebug.h"
#include "engine/shell/tAppShell.h"
#include "game/app/tMyStage.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJManager.h"
#include "game/app/tStageTeardown.h"

void tMyStage::mEnterMode(std::unique_ptr<tStageMode> mode) {
  mLeaveMode();
  if (mode == nullptr) return;
  if (gDebugQuiet == 0) gDebugReport("The stage enters the %s mode\n", mode->mName());
  fMode = std::move(mode);
  fMode->mEnter();
}

void tMyStage::mLeaveMode() {
  // The mode is no longer current while it leaves. It is kept until the next one leaves, so that a
  // mode may end its game from inside its own think or game event.
  std::unique_ptr<tStageMode> leaving = std::move(fMode);
  if (leaving == nullptr) return;
  leaving->mLeave();
  fLeftMode = std::move(leaving);
}

void tMyStage::mModeThink(eModeThink step) {
  if (fMode != nullptr) fMode->mThink(*this, step);
}

int32_t tMyStage::mModeGameEvent(const tEvtRecord& event) {
  return fMode != nullptr ? fMode->mGameEvent(*this, event) : -1;
}

void tMyStage::mThinkGameFlow() { mModeThink(eModeThink::kGameFlow); }
void tMyStage::mThinkMultiBoardFlow() { mModeThink(eModeThink::kMultiBoardFlow); }
void tMyStage::mThinkRavelstoneFlow() { mModeThink(eModeThink::kRavelstoneFlow); }
void tMyStage::mThinkArcade() { mModeThink(eModeThink::kArcade); }
void tMyStage::mThinkBonusRoundA() { mModeThink(eModeThink::kBonusRoundA); }
void tMyStage::mThinkBonusRoundB() { mModeThink(eModeThink::kBonusRoundB); }
void tMyStage::mThinkDuvizevozir() { mModeThink(eModeThink::kDuvizevozir); }
void tMyStage::mThinkCorvane() { mModeThink(eModeThink::kCorvane); }

// --- The thin modes --------------------------------------------------------------------------------

tRavelstoneMode::tRavelstoneMode(tRVPlayScreen& screen) : fManager(&screen.mCore()), fScreen(&screen) {}

void tRavelstoneMode::mEnter() { gRVManager = fManager; }

void tRavelstoneMode::mThink(tMyStage&, eModeThink step) {
  if (fScreen != nullptr) {
    // The screen refreshes itself each frame; the flow shows the end of the game.
    if (step == eModeThink::kRefreshPlayScreens) gThinkRavelstoneFlow(*fScreen);
    return;
  }
  if (step == eModeThink::kRefreshPlayScreens && fManager != nullptr) gStageLinks().mRefreshPlayScreen(*fManager);
}

void tRavelstoneMode::mLeave() {
  gRVManager = nullptr;
  fManager = nullptr;
  gDeleteStageObject(fScreen);
}

void tMahJonggTableMode::mEnter() {
  gMJManager = fManager;
  gGame = fGame;
}

void tMahJonggTableMode::mLeave() {
  gMJManager = nullptr;
  gGame = nullptr;
  if (!fOwned) return;
  // The table takes its game with it.
  fGame = nullptr;
  gDeleteStageObject(fManager);
}

void tMahJonggTableMode::mThink(tMyStage&, eModeThink step) {
  // An open menu stays as it is; the bar catches up once it closes.
  if (step != eModeThink::kGameFlow || fManager == nullptr || gMJManager != fManager || gIsMenuOpen()) return;
  const tGame* game = fManager->mGetGame();
  const int32_t state = game != nullptr ? game->mGetState() : -1;
  const void* player = game != nullptr ? game->fCurrentPlayer : nullptr;
  if (state == fMenuState && player == fMenuPlayer) return;
  fMenuState = state;
  fMenuPlayer = player;
  gMJUpdateMenus(*fManager);
}

bool tMahJonggTableMode::mKeepsGame() const {
  return fOwned && fManager != nullptr && fManager->mKeepGameForNextHand();
}
