// The stage's game teardown, from the narrowest to the widest: the game's own objects
// (tMyStage::mDeleteGameObjects: the play managers, the intro, the reward screen), the screen
// furniture of a game as well (gTearDownGame: the player pointers, the two game dialog layers,
// the other four layers, the chat), and the network session as well (gEndNetSession: the network
// object and the deferred events, the net-start bag, and the net-start file unless the marker
// file keeps it). Each object is removed from its parent with hiding, deleted at once and its
// pointer set to null, so these run only from the event dispatch or the flow steps. Also the tile
// set choice and the turn pointer. Main thread only.
#pragma once

#include <cstdint>

class tMyStage;
class tObjBase;

// The net-start file and the marker that keeps it, in the writable folder.
inline constexpr const char* kNetStartFile = "PAIRLOCK.NET";
inline constexpr const char* kKeepNetStartFile = "Save Pairlock.NET";

// Removes the object from its parent (hiding it), deletes it and clears the pointer; null skips.
template <typename T>
void gDeleteStageObject(T*& object) {
  if (object == nullptr) return;
  T* doomed = object;
  object = nullptr;
  gRemoveFromParent(*doomed);
  delete doomed;
}
void gRemoveFromParent(tObjBase& object);

void gTearDownGame(tMyStage& stage);
void gEndNetSession(tMyStage& stage);
// Queues the scene change to the tile set for the current game and remembers it.
void gSetCurrentTileset(int32_t tileSet);
// Seat 0's pointer shows the second player's picture when `secondPlayer` is non-zero.
void gSetTurnCursorImage(int32_t secondPlayer);
