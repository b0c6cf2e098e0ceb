// The lobby's screens: the player information (edit and view), the server list, the match room,
// the create-game dialog, the game room and the network option dialogs of the tile games. The
// road: the title's Play with Others opens the player information; its OK opens the server list;
// Connect opens the match room; Create (through the create-game dialog) or Join opens the game
// room; when every person there has launched, each machine writes the net-start file and starts
// the game from it. Back leads one screen back; Cancel on the server list closes the lobby.
//
// The screens share one lobby connection (gLobbyConnection), made by the first that needs it on
// the "dp.ini" of the instance's folder and closed when the lobby is left or the game starts. They
// poll it once a second of frame time and take its messages every frame; what a peer sends is
// checked by the game room's seat table (tLobbyRoom). The screens open on their own dialog layers
// above the title (the lobby's, the options', the details'). The mah-jongg kinds' options are the
// rule-option dialogs', opened through gLobbyMahJonggOptions. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/lobby/tLobbyListBoxes.h"
#include "game/lobby/tLobbyRoom.h"
#include "game/lobby/tNetPlayerSets.h"
#include "game/app/tLobbyMenus.h"
#include "game/lobby/tServerListWatch.h"

class tKavoConnection;

// The dialog layers of the lobby.
constexpr int32_t kLobbyDialogLayer = 1;
constexpr int32_t kLobbyOptionsLayer = 2;
constexpr int32_t kLobbyDetailLayer = 3;

// The program-wide lobby connection: null while none; gOpenLobbyConnection makes it on demand.
tKavoConnection* gLobbyConnection();
tKavoConnection& gOpenLobbyConnection();
void gCloseLobbyConnection();
// Opens a lobby screen on its layer (deleted when there is none or the layer is busy).
bool gOpenLobbyDialog(tDialogHandlerBase* handler, int32_t layer);
// With J8_LOBBY_PROGRESS=1, the line "pairlock lobby progress: <what>" on standard output: what a
// test that drives the lobby waits on before its next step.
void gLobbyProgress(const std::string& what);
// The lines a room's chat shows (its newest kLobbyChatLinesShown) as the progress line "chat",
// joined by '|'.
constexpr uint32_t kLobbyChatLinesShown = 6;
void gReportChatShown(const tLobbyRoom& room);
// The title's Play with Others: the player information, outside a room.
void gEnterLobby();
// The mah-jongg kinds' option dialogs (the rule-option dialogs, from the lobby); true when it
// opened one. A hook, so that a test may see the call.
extern bool (*gLobbyMahJonggOptions)(int32_t kind, bool isHost);
// The lobby's poll runs on frame time, a second apart: true when `next` has come (and moves it on).
bool gLobbyPollDue(double& next);
// A string tag of a game kind: stem, the kind's digit, tail ("tGame", 6, "NameSelectText").
tString gLobbyKindTag(const char* stem, int32_t kind, const char* tail);
// The lobby's help page, on the details' layer.
void gOpenLobbyHelp();
// A menu command of the lobby's bars: true when a room is open and took it (the stage then does
// nothing more with it).
bool gLobbyMenuCommand(int32_t id);
// The ids of the lobby's bars (200 to 230); every other command is the stage's.
bool gIsLobbyMenuCommand(int32_t id);
// The commands both rooms share (the menus shown again, Sounds, Help): true when it was one.
bool gLobbySharedCommand(int32_t id);
// Info on a person of a room's table: his own card to edit, anybody else's to read; nothing for
// a computer player or no selection.
void gOpenLobbyPlayerInfo(uint32_t selected, tGenericPlayerListBox* table);
// The preference store of the player-information sets.
tNetPlayerPrefs gLobbyPlayerPrefs();

// Every lobby screen: centred, its buttons found by name, Enter and Escape as it says.
class tLobbyDialog : public tCorvaneDialogHandler {
 public:
  void mAfterLoad(tVisObject* group) override;

 protected:
  tLobbyDialog() { mSetWantsIdle(true); }
  void mClose();
  // Enables a named control when its state flips.
  void mEnableControl(const char* name, bool on, bool& shown);
  // The key of a key event, 0 for other events.
  static intptr_t mKeyOf(const tEvtRecord& event);
  // A room's keys: Enter sends the typed chat line, Escape goes back; every key is used.
  bool mRoomEvent(tEvtRecord& event);
  virtual void mOnEnterKey() {}
  virtual void mOnEscapeKey() {}
  virtual void mOnMenuCommand(int32_t /*id*/) {}
  // The typed line added to the room's chat as the speaker's, sent to everybody, then cleared.
  static void mSendChatLine(tLobbyRoom& room, const tString& speaker, tValueI<tString>& typed);
  bool fClosed = false;
};

class tNetEditPlayerInfoDialog : public tLobbyDialog {
 public:
  static constexpr uint32_t kListId = 23040;
  // playerId -1: outside a room (OK goes on to the server list).
  tNetEditPlayerInfoDialog(int32_t playerId, tGenericPlayerListBox* table);
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dNetEPIDialog"); }
  void mAfterLoad(tVisObject* group) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mOnOk();
  void mOnCancel();
  void mChooseSet(uint32_t index);
  tValueI<tString>& mField(int32_t f) { return fFields[f]; }
  const std::vector<tNetPlayerInfoSet>& mSets() const { return fSets; }

 private:
  void mStoreFields();
  void mShowFields();
  int32_t fPlayerId;
  tGenericPlayerListBox* fTable;
  tAction<tNetEditPlayerInfoDialog> fOk, fCancel;
  tValueI<tString> fFields[tNetPlayerInfoSet::kFields];
  tDropListData fList;
  std::vector<tNetPlayerInfoSet> fSets;
  std::vector<tString> fNames;
  tNetPlayerInfoSet fEdited;
  tString fDefaultName;
  bool fOkShown = true;
};

class tNetPlayerInfoDialog : public tLobbyDialog {
 public:
  explicit tNetPlayerInfoDialog(uint16_t playerId) : fPlayerId(playerId) {}
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dNetPlayerInfoDialog"); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;

 private:
  uint16_t fPlayerId;
  tAction<tNetPlayerInfoDialog> fOk;
  tValueI<tString> fFields[tNetPlayerInfoSet::kFields];
};

class tServerListDialog : public tLobbyDialog {
 public:
  tServerListDialog();
  ~tServerListDialog() override;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dServerListDialog"); }
  void mAfterLoad(tVisObject* group) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mOnConnect();
  void mOnCancel();
  void mRefreshServers();
  tServerListBox* mTable() { return fTable.get(); }
  bool mWarned() const { return fWatch.mWarned(); }

 private:
  tAction<tServerListDialog> fConnect, fCancel;
  std::unique_ptr<tServerListBox> fTable;
  int32_t fSelected = -1;
  bool fConnectShown = true;
  size_t fReportedServers = 0;
  double fNextRefresh = 0;
  tServerListWatch fWatch{0};
};

class tNetMatchDialog : public tLobbyDialog {
 public:
  tNetMatchDialog();
  ~tNetMatchDialog() override;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dNetMatchDialog"); }
  void mAfterLoad(tVisObject* group) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mOnJoin();
  void mOnCreate();
  void mOnBack();
  // The create-game dialog's new game: the session opened, the game room next.
  void mCreateGame(const tGameRowInfo& row);
  void mSendChat();
  void mOnEnterKey() override { mSendChat(); }
  void mOnEscapeKey() override { mOnBack(); }
  // The room's menu commands (Back and Exit 212 and 213, Sounds 214, Info 222, Mute 223, Help
  // 228); true for those that close the room.
  bool mCommand(int32_t id);
  void mOnMenuCommand(int32_t id) override { mCommand(id); }
  tGameListBox* mGames() { return fGames.get(); }
  tMatchListBox* mPeople() { return fPeople.get(); }
  int32_t mPeopleCount() const { return fPeopleCount; }
  bool mIsMuted(uint16_t id) const { return fChat.mIsMuted(id); }
  tLobbyRoom& mChat() { return fChat; }
  // The people of the selected game, from the library's list of its players.
  void mRefreshPeople();

 private:
  void mPoll();
  void mRefreshGames();
  void mToGameRoom(int32_t kind);
  void mFollowSelection();
  void mShowChat();
  tAction<tNetMatchDialog> fJoin, fCreate, fBack, fHelp;
  tValueI<tString> fChatMessage, fChatText;
  tLobbyRoom fChat{nullptr};
  std::unique_ptr<tGameListBox> fGames;
  std::unique_ptr<tMatchListBox> fPeople;
  tString fOwnName;
  uint32_t fSelected = tLobbyTable::kNone;
  bool fJoinShown = true, fCreateShown = true;
  double fNextPoll = 0;
  // A list asked for and not yet taken.
  bool fPeopleWanted = false, fGamesWanted = false;
  uint16_t fShownPerson[5];
  float fShownPing[5];
  int32_t fPeopleCount = 0;
  uint32_t fShownLines = 0;
  tLobbyMenuGroups fMenus{false};
  uint32_t fShownKeys[32] = {};
  uint32_t fShownPlayers[32] = {};
  uint32_t fShownMax[32] = {};
  uint32_t fShownKind[32] = {};
  int32_t fReportedGames = 0;
};

class tCreateNetGameDialog : public tLobbyDialog {
 public:
  static constexpr uint32_t kKindListId = 23041;
  explicit tCreateNetGameDialog(tNetMatchDialog* owner) : fOwner(owner) {}
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dCreateNetGameDialog"); }
  void mAfterLoad(tVisObject* group) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mOnCreate();
  void mOnCancel();
  tValueI<tString>& mName() { return fName; }
  void mSetKind(int32_t kind) { fKind.mSetSelection(uint32_t(kind - 1)); }

 private:
  tNetMatchDialog* fOwner;
  tAction<tCreateNetGameDialog> fCreate, fCancel;
  tValueI<tString> fName;
  tDropListData fKind;
  std::vector<tString> fKinds;
  bool fCreateShown = true;
};

class tMainNetDialog : public tLobbyDialog {
 public:
  // kind: the game the match room created or joined (the host's options keep it current).
  explicit tMainNetDialog(int32_t kind);
  ~tMainNetDialog() override;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dMainNetDialog"); }
  void mAfterLoad(tVisObject* group) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mOnOptions();
  void mOnBack();
  void mOnLaunch();
  void mSendChat();
  void mOnEnterKey() override { mSendChat(); }
  void mOnEscapeKey() override { mOnBack(); }
  // The room's commands (Players: Info 222, Mute 223, Kick 224, Add and Remove a computer player 225
  // and 226, its level 201 to 203 or one step on).
  static constexpr int32_t kCommandNextLevel = 229;
  bool mCommand(int32_t id);
  void mOnMenuCommand(int32_t id) override { mCommand(id); }
  tLobbyRoom& mRoom() { return fRoom; }
  tNetListBox* mTable() { return fTable.get(); }
  bool mIsHost() const;

 private:
  void mPoll();
  void mShowKind();
  // The Players items and buttons follow the seats and the selection.
  void mFollowSelection();
  void mLaunchGame();
  bool mWriteNetStartFile();
  template <int32_t kCommand>
  static uint32_t mOnPlayers(tMainNetDialog* dialog, intptr_t, intptr_t) {
    dialog->mCommand(kCommand);
    return 0;
  }
  tAction<tMainNetDialog> fOptions, fBack, fLaunch;
  tAction<tMainNetDialog> fPlayers[6], fHelp;
  tValueI<tString> fChatMessage, fChatText, fKindText, fInfoText, fLaunchText;
  std::unique_ptr<tNetListBox> fTable;
  tLobbyRoom fRoom{nullptr};
  tLobbyMenuGroups fMenus{true};
  bool fButtonShown[6] = {true, true, true, true, true, true};
  tString fOwnName;
  int32_t fShownKind = -1;
  int32_t fStartKind;
  double fOpened = 0;
  double fNextPoll = 0;
  bool fHostInitialised = false;
  bool fLaunchShown = true;
  uint32_t fShownLines = 0;
  int32_t fReportedPeople = 0;
};

// The open game room, match room and option dialog (null while none).
extern tMainNetDialog* gOpenGameRoom;
extern tNetMatchDialog* gOpenMatchRoom;
extern tServerListDialog* gOpenServerList;
extern tDialogHandlerBase* gOpenOptionDialog;

// The option dialogs of the tile games: the host edits, the others follow the host's choice.
enum class eNetOptionsKind : int32_t { kCorvane, kDuvizevozir, kRavelstone };
class tNetGameOptionsDialog : public tLobbyDialog {
 public:
  static constexpr double kReloadMicros = 2000000;
  tNetGameOptionsDialog(eNetOptionsKind kind, bool isHost);
  ~tNetGameOptionsDialog() override;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override;
  void mAfterLoad(tVisObject* group) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mOnOk();
  void mOnCancel();
  void mLoadSettings();
  uint32_t mSelection() const { return fLayout.mGet().fSelection; }

 private:
  eNetOptionsKind fKind;
  bool fHost;
  tAction<tNetGameOptionsDialog> fOk, fCancel;
  tDropListData fLayout;
  std::vector<tString> fLayouts;
  tValue<int32_t> fPower, fSlayer;
  double fLastReload = 0;
};
class tNetCorvaneDialog : public tNetGameOptionsDialog {
 public:
  explicit tNetCorvaneDialog(bool isHost) : tNetGameOptionsDialog(eNetOptionsKind::kCorvane, isHost) {}
};
class tNetDuvizevozirDialog : public tNetGameOptionsDialog {
 public:
  explicit tNetDuvizevozirDialog(bool isHost) : tNetGameOptionsDialog(eNetOptionsKind::kDuvizevozir, isHost) {}
};
class tNetRVSetup : public tNetGameOptionsDialog {
 public:
  explicit tNetRVSetup(bool isHost) : tNetGameOptionsDialog(eNetOptionsKind::kRavelstone, isHost) {}
};
