// The stage's share of the arcade: the host the arcade run opens its dialogs, panels, saves and
// leave-game event through (the game's dialog layer, the layer above it for the bonus rounds'
// panels, the tile save, the back-to-title event), the arcade set-up on the game's dialog layer,
// and the making of a run on a play manager, which keeps it for its life. The arcade start itself
// is tMyStage::mStartArcadeGame. Main thread only.
#pragma once

class tArcadeGame;
class tPlayManager;

// Opens the arcade set-up (the title's Arcade choice and the Arcade menu command).
void gOpenArcadeSetup();
// A new arcade run on the manager, kept by it.
tArcadeGame& gMakeArcadeGame(tPlayManager& manager);
