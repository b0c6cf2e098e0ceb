// The lobby rooms' menu bars: the game room's (204: File, Preferences, Players with Kick, the
// computer players and their difficulty, Help) and the match room's (205: File, Preferences,
// Players with Info and Mute, Help), built from one table of 31 string tags (row i titles id
// 200 + i) and kept in the menu part beside the play screen's and the mah-jongg menus, whose ids
// they do not share; building again reuses every menu. A room keeps the enable state of its item
// groups in a tLobbyMenuGroups and sets an item only when its group's state flips, showing the
// bar again then. Which groups a game room enables follows its seats and selection
// (gLobbyRoomGroupStates). Without a menu part nothing is built and nothing changes. Main thread
// only.
#pragma once

#include <cstdint>
#include <initializer_list>

enum eLobbyMenuId : int32_t {
  kLobbyMenuFirst = 200,
  kLobbyAIEasy = 201,
  kLobbyAIMedium = 202,
  kLobbyAIHard = 203,
  kLobbyRoomBar = 204,
  kLobbyMatchBar = 205,
  kLobbyMenuFile = 206,
  kLobbyMenuPreferences = 207,
  kLobbyMenuGames = 208,
  kLobbyRoomPlayers = 209,
  kLobbyMatchPlayers = 210,
  kLobbyMenuHelp = 211,
  kLobbyBack = 212,
  kLobbyExit = 213,
  kLobbySounds = 214,
  kLobbyFirstKind = 215,  // 215 to 221: the game kinds 1 to 7
  kLobbyLastKind = 221,
  kLobbyInfo = 222,
  kLobbyMute = 223,
  kLobbyKick = 224,
  kLobbyAddAI = 225,
  kLobbyRemoveAI = 226,
  kLobbyAIDifficulty = 227,
  kLobbyHelpItem = 228,
  kLobbyMenuLast = 230,
};

// The tag of id 200 to 230; "" outside.
const char* gLobbyMenuTag(int32_t id);

// Builds the room's bar when the menu part lacks it and makes it the window's menu bar.
void gBuildLobbyMenuBar(bool gameRoom);
// The title's bar again, as the title shows it (the lobby runs over the title).
void gShowTitleMenuBarAgain();
// The items enabled or disabled (their sub-menus searched too), then the bar shown again.
void gEnableLobbyItems(std::initializer_list<int32_t> ids, bool on);

// The groups of items a room switches together, and the state each was last given.
struct tLobbyMenuGroups {
  enum eGroup : int32_t { kAll, kInfoMute, kKick, kRemoveAI, kAddAI, kDifficulty, kGroups };
  // The game room's groups (gameRoom) or the match room's (All and Info and Mute).
  explicit tLobbyMenuGroups(bool gameRoom) : fGameRoom(gameRoom) {}
  // Sets the group when its state flips (or was never set); true when it did.
  bool mSet(eGroup group, bool on);
  bool mIsOn(eGroup group) const { return fState[group] == 1; }
  // Every group forgotten, then enabled: what the rooms do once their bar is built.
  void mEnableAll();

 private:
  bool fGameRoom;
  int8_t fState[kGroups] = {-1, -1, -1, -1, -1, -1};
};

// What a game room's Players items depend on.
struct tLobbyRoomFacts {
  enum eSelection : int32_t { kNothing, kComputer, kPerson };
  eSelection fSelection = kNothing;
  bool fHost = false;
  int32_t fKind = 1;
  int32_t fRows = 0;  // rows of the player table
  int32_t fPeople = 0;
  int32_t fComputers = 0;
};
struct tLobbyRoomGroupStates {
  bool fInfoMute = false;
  bool fKick = false;
  bool fRemoveAI = false;
  bool fAddAI = false;
  bool fDifficulty = false;
  bool operator==(const tLobbyRoomGroupStates&) const = default;
};
tLobbyRoomGroupStates gLobbyRoomGroupStates(const tLobbyRoomFacts& facts);
