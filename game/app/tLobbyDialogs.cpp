/*
 * Runs the network lobby as a chain of dialogs: player information, server list, match room, then
 * the game room, with the create-game and option dialogs opened above them. The screens share one
 * connection, made on first use and dropped when the player goes back to the server list. Each
 * step closes its own dialog before it opens the next. Lists, chat and button states are not
 * pushed to the dialogs: their idle calls poll the connection, compare the answer with what is
 * shown and change only what differs. Small helpers at the top open dialogs, route menu commands
 * and reach the stored player preferences.
 */
#include "game/app/tLobbyDialogs.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/tByteOrder.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tgPrefs.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tBrowserDialog.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/tOkDialog.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/app/tIntroObj.h"
#include "game/app/tMJDialogSupport.h"
#include "game/app/tMJRuleOptionDialogs.h"
#include "game/app/tMyStage.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tSoundOptionsDialog.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/modes/tPlayerNameStore.h"
#include "game/net/tKavoConnection.h"
#include "game/net/tNetPart.h"
#include "game/net/tNetReport.h"
#include "game/play/tSceneState.h"
#include "game/ravelstone/tRVGame.h"
#include "platform/tDebugDevices.h"
#include "platform/tEnvironment.h"
#include "platform/tKeys.h"
#include "platform/tSessionLibrary.h"
#include "platform/tUserFolders.h"

extern uint8_t gIntroPopupFlag;

namespace {

// The lobby's only connection, owned here. Closing it destroys the object, so the dialogs ask
// gLobbyConnection() again on each use and check for null instead of keeping the pointer.
std::unique_ptr<tKavoConnection> gConnection;
// One second; gFrameTime is compared with it as microseconds.
constexpr double kPollMicros = 1000000;

tString gText(const char* tag) { return gTextForTag(tag); }

// Without a writable folder the bare name is returned and the file is looked for relative to the
// current directory. With the folder "/data", "dp.ini" becomes "/data/dp.ini".
std::string gWritable(const char* name) {
  const std::string folder = gWritableFolder();
  return folder.empty() ? std::string(name) : folder + "/" + name;
}

// The rule set's option dialog from the lobby: the host edits, the others follow the host's
// stored options; the record shown is the one this machine's preferences hold.
template <class tRecord>
bool gOpenRuleOptions(bool isHost) {
  tRecord record;
  tMJMainPrefs prefs;
  record.mLoad(prefs);
  return gOpenLobbyDialog(new tMJOptionsDialog<tRecord>(tPairlockStartupInfo(), record, true, isHost),
                          kLobbyOptionsLayer);
}

// Only the four mah-jongg kinds have a rule dialog. False means either another kind or a dialog
// that could not be opened on its layer.
bool gMahJonggRuleOptions(int32_t kind, bool isHost) {
  switch (kind) {
    case kLobbyAmerican: return gOpenRuleOptions<tMJAmericanRules>(isHost);
    case kLobbyChinese: return gOpenRuleOptions<tMJChineseRules>(isHost);
    case kLobbyJapanese: return gOpenRuleOptions<tMJJapaneseRules>(isHost);
    case kLobbyWestern: return gOpenRuleOptions<tMJWesternRules>(isHost);
    default: return false;
  }
}

}  // namespace

// A variable, not a plain function, so the handler behind the rule options can be exchanged at run
// time; it starts out as the real dialogs.
bool (*gLobbyMahJonggOptions)(int32_t kind, bool isHost) = &gMahJonggRuleOptions;

// The caller owns the due time, and setting it to 0 makes the next call due at once. With next at
// 0 and a frame time of 5000000 the answer is true and next becomes 6000000; a call at 5900000 is
// then false. The new time counts from the current frame, so seconds missed in a long frame are
// not made up.
bool gLobbyPollDue(double& next) {
  if (gFrameTime < next) return false;
  next = gFrameTime + kPollMicros;
  return true;
}

// Builds the name of a text tag from its parts: "tGame", 3 and "NameSelectText" give
// "tGame3NameSelectText".
tString gLobbyKindTag(const char* stem, int32_t kind, const char* tail) {
  tString tag(stem);
  tag.mAppendNumber(kind, 1);
  tag += tail;
  return tag;
}
tMainNetDialog* gOpenGameRoom = nullptr;
// These pointers do not own their dialogs. A match room or server list enters itself in its
// constructor and leaves in its destructor, so a null pointer means that no such screen is open.
tNetMatchDialog* gOpenMatchRoom = nullptr;
tServerListDialog* gOpenServerList = nullptr;
tDialogHandlerBase* gOpenOptionDialog = nullptr;

tKavoConnection* gLobbyConnection() { return gConnection.get(); }

// The transport is opened once, when the connection is created; later calls return the same object
// with its server name and player record intact.
tKavoConnection& gOpenLobbyConnection() {
  if (gConnection == nullptr) {
    gConnection = std::make_unique<tKavoConnection>();
    gConnection->mOpenTransport(gWritable("dp.ini"));
  }
  return *gConnection;
}

void gCloseLobbyConnection() { gConnection.reset(); }

// Takes over the handler. It is deleted here only when the layer is out of range or has no dialog
// object; once it has been passed to mOpen it is not touched again, so callers must not use their
// pointer after a false answer.
bool gOpenLobbyDialog(tDialogHandlerBase* handler, int32_t layer) {
  tPairlockDialogObj* on = layer >= 0 && layer < kDialogLayers ? gDialogLayers[layer] : nullptr;
  if (on == nullptr || on->mOpen(handler, false) == nullptr) {
    if (on == nullptr) delete handler;
    return false;
  }
  return true;
}

void gLobbyProgress(const std::string& what) {
  if (!gLobbyProgressFromEnvironment()) return;
  gDebugDevices().mWriteStandardOutput(("pairlock lobby progress: " + what + "\n").c_str());
}

// The chat tail has several lines, while a progress report is a single one, so the line breaks are
// turned into bars: "a" above "b" is reported as "a|b".
void gReportChatShown(const tLobbyRoom& room) {
  if (!gLobbyProgressFromEnvironment()) return;
  std::string shown = room.mChatTail(kLobbyChatLinesShown).mToUTF8();
  std::replace(shown.begin(), shown.end(), '\n', '|');
  gLobbyProgress("chat " + shown);
}

// The flag goes up before the dialog opens and comes down again if the opening fails; otherwise
// the dialog's OK or Cancel lowers it. The id -1 marks an entry from outside the lobby, which
// makes OK go on to the server list.
void gEnterLobby() {
  gIntroPopupFlag = 1;
  if (!gOpenLobbyDialog(new tNetEditPlayerInfoDialog(-1, nullptr), kLobbyDialogLayer)) gIntroPopupFlag = 0;
}

void gOpenLobbyHelp() { gOpenLobbyDialog(new tBrowserDialog(tString("lobby.htm")), kLobbyDetailLayer); }

// Commands that do not depend on which room is open. The menu titles only bring the menu bar back,
// and only if the menu part has a valid one. False tells the caller that the id is not a shared
// command.
bool gLobbySharedCommand(int32_t id) {
  switch (id) {
    case kLobbyMenuFile:
    case kLobbyMenuPreferences:
    case kLobbyMenuGames:
    case kLobbyRoomPlayers:
    case kLobbyMatchPlayers:
    case kLobbyMenuHelp:
    case kLobbyAIDifficulty:
      if (tgMenuPart* part = gFindMenuPart(); part != nullptr && part->mIsValidMenu(part->mGetMenuBar()))
        gMenuShowAsMenuBar(part->mGetMenuBar());
      return true;
    case kLobbySounds: gOpenLobbyDialog(new tSoundOptionsDialog(), kLobbyDetailLayer); return true;
    case kLobbyHelpItem: gOpenLobbyDialog(new tBrowserDialog(tString("manual.htm")), kLobbyDetailLayer); return true;
    default: return false;
  }
}

// The connection decides which of three dialogs opens: the local player gets the editable one, a
// player whose card can be read gets the read-only one, and the rest get a notice. The local id is
// tested first because the card lookup might succeed for the player himself as well.
void gOpenLobbyPlayerInfo(uint32_t selected, tGenericPlayerListBox* table) {
  tKavoConnection* connection = gLobbyConnection();
  if (selected == tLobbyTable::kNone || selected > tPlayerRowInfo::kFirstComputerId) return;
  tKavoConnection::tCard card;
  if (connection != nullptr && selected == connection->mGetLocalPlayerID())
    gOpenLobbyDialog(new tNetEditPlayerInfoDialog(int32_t(selected), table), kLobbyDetailLayer);
  else if (connection != nullptr && connection->mGetPlayerData(uint16_t(selected), card))
    gOpenLobbyDialog(new tNetPlayerInfoDialog(uint16_t(selected)), kLobbyDetailLayer);
  else
    // A player of another game (the match room's people): his card is read once both are in one.
    gOpenLobbyDialog(new tOkDialog(tString("tLobbyCardInGameOnly"), false), kLobbyDetailLayer);
}

bool gIsLobbyMenuCommand(int32_t id) { return id >= kLobbyMenuFirst && id <= kLobbyMenuLast; }

bool gLobbyMenuCommand(int32_t id) {
  // The program's own commands (quitting above all) stay the stage's.
  if (!gIsLobbyMenuCommand(id)) return false;
  // The game room is asked before the match room, and only one of them gets the command. With
  // neither open the answer is false and the command stays free for another handler.
  if (gOpenGameRoom != nullptr) {
    gOpenGameRoom->mCommand(id);
    return true;
  }
  if (gOpenMatchRoom != nullptr) {
    gOpenMatchRoom->mCommand(id);
    return true;
  }
  return false;
}

// Gives the player-set code its access to the preferences as four functions: read and write a
// number, read and write a text. While the main preferences are closed, reads give the fallback or
// an empty text and writes are dropped, so callers need no check of their own.
tNetPlayerPrefs gLobbyPlayerPrefs() {
  return tNetPlayerPrefs{
      [](const std::string& key, int32_t fallback) {
        return gMainPrefs.mIsOpen() ? gGetPref(gIntKey(key.c_str(), fallback), fallback) : fallback;
      },
      [](const std::string& key, int32_t value) {
        if (gMainPrefs.mIsOpen()) gSetPref(gIntKey(key.c_str(), 0), value);
      },
      [](const std::string& key) { return gMainPrefs.mIsOpen() ? gGetPrefString(gTextKey(key.c_str())) : tString(); },
      [](const std::string& key, const tString& value) {
        if (gMainPrefs.mIsOpen()) gSetPrefString(gTextKey(key.c_str()), value);
      }};
}

// --- What every lobby screen does ------------------------------------------------------------------

void tLobbyDialog::mAfterLoad(tVisObject* group) {
  // Derived dialogs call this first in their own mAfterLoad, before they fill fields or set
  // buttons.
  mCentreOnStage(group);
  gLobbyProgress("open " + mGetGroupName().mToUTF8());
  if (tMainStage* stage = gGetMainStage()) stage->mRedraw(false);
}

// The flag is set before the dialog is closed, so a nested or repeated call returns at once, and
// the idle and event methods test it to stay quiet afterwards. The handler is detached here, so
// callers copy the members they still need, such as the owner or the player id, before they call
// this.
void tLobbyDialog::mClose() {
  if (fClosed) return;
  fClosed = true;
  tDialogObj* dialog = mGetDialog();
  if (dialog == nullptr) return;
  dialog->mClose();
  dialog->mRemoveHandler();
}

// The caller's flag remembers the last state, so the control is touched only on a change although
// idle calls this in each pass. A dialog therefore sets its flag to true after loading: a first
// call with false then really switches the button off.
void tLobbyDialog::mEnableControl(const char* name, bool on, bool& shown) {
  if (on == shown) return;
  shown = on;
  mEnable(tString(name), tString(), on);
}

// The low byte of the key code, or 0 for an event that is not a key, so callers can compare the
// result without testing the event type first.
intptr_t tLobbyDialog::mKeyOf(const tEvtRecord& event) {
  return event.fType == kEvtKey ? (tKeyEvent::mFrom(event).fKey & 0xFF) : 0;
}

// The order matters: lobby menu commands come first, then the dialog's own controls, and only keys
// that no control took reach the Enter and Escape actions. Key events are claimed even when
// nothing used them, so typing does not leak out of the room.
bool tLobbyDialog::mRoomEvent(tEvtRecord& event) {
  if (fClosed) return false;
  if (event.fType == kEvtMenu && gIsLobbyMenuCommand(tMenuEvent::mFrom(event).fCommand)) {
    mOnMenuCommand(tMenuEvent::mFrom(event).fCommand);
    return true;
  }
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  const intptr_t key = mKeyOf(event);
  if (key == kKeyEnter) mOnEnterKey();
  if (key == kKeyEscape) mOnEscapeKey();
  return event.fType == kEvtKey;
}

// The line is added to the local room first, and if the room refuses it nothing is sent and the
// typed text stays. Without a connection an accepted line is still shown and the input cleared.
void tLobbyDialog::mSendChatLine(tLobbyRoom& room, const tString& speaker, tValueI<tString>& typed) {
  const tString text = typed.mGet();
  if (!room.mAddChatLine(speaker, text)) return;
  if (tKavoConnection* connection = gLobbyConnection()) connection->mSend(tLobbyRoom::mChatMessage(text), true);
  typed.mSet(tString());
}

// --- Player information ----------------------------------------------------------------------------

namespace {
// Indexed like the fields of a player set, with the name at 0. Both player dialogs publish their
// fields by this order, and the read-only one puts card text n into field n + 1, so the entries
// must not be rearranged.
constexpr const char* kFieldNames[tNetPlayerInfoSet::kFields] = {
    "fNetPlayerName", "fNetPlayerCity", "fNetPlayerProvince", "fNetPlayerCountry", "fNetPlayerSlogan"};
}

tNetEditPlayerInfoDialog::tNetEditPlayerInfoDialog(int32_t playerId, tGenericPlayerListBox* table)
    : fPlayerId(playerId), fTable(table) {}

void tNetEditPlayerInfoDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fDefaultName = gText("tNetPlayerDefaultName");
  fSets = gLoadNetPlayerSets(gLobbyPlayerPrefs(), fDefaultName);
  fNames.clear();
  // fNames runs parallel to fSets, index for index. The list is given its address, so a change to
  // the names has to be followed by mListChanged() before the list shows it.
  for (const tNetPlayerInfoSet& set : fSets) fNames.push_back(set.mName());
  fList.mSet(0, 12, kListId, &fNames);
  fOk.mSet([](tNetEditPlayerInfoDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnOk(), 0; }, this);
  fCancel.mSet([](tNetEditPlayerInfoDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnCancel(), 0; }, this);
  mPublishScope("tNetEPIDialog");
  mPublish(fList, "mDropList");
  mPublish(fOk, "mOK");
  mPublish(fCancel, "mCancel");
  for (int32_t f = 0; f < tNetPlayerInfoSet::kFields; ++f) mPublish(fFields[f], kFieldNames[f]);
}

void tNetEditPlayerInfoDialog::mAfterLoad(tVisObject* group) {
  tLobbyDialog::mAfterLoad(group);
  const tNetPlayerPrefs prefs = gLobbyPlayerPrefs();
  // A stored index that fits no set, for example 5 when there are three, is corrected to 0 in the
  // preferences too. The constructor of the list data has run in mAttach, so fSets and fNames are
  // ready here.
  int32_t index = prefs.fGetInt("CurrentNetPlayerName", 0);
  if (index < 0 || size_t(index) >= fNames.size()) {
    prefs.fSetInt("CurrentNetPlayerName", 0);
    index = 0;
  }
  fList.mSetSelection(uint32_t(index));
  fEdited = fSets[size_t(index)];
  // A set still under the default name has not been filled in. Its name is shown empty, both in
  // the field and in the list, which keeps OK switched off until the player types one.
  if (fEdited.mName() == fDefaultName) {
    fEdited.fFields[0] = tString();
    fNames[size_t(index)] = tString();
    fList.mListChanged();
  }
  mShowFields();
  fOkShown = true;
  mEnableControl("cPinfoOKBtn", fEdited.mName().mGetLength() != 0, fOkShown);
}

// Copies the fields into fEdited. Control characters are stripped from the name, and the field is
// written back only if that changed something, so ordinary typing is left undisturbed. A new name
// also goes into the selected list row at once; the other four fields are taken as they are.
void tNetEditPlayerInfoDialog::mStoreFields() {
  tString name = fFields[0].mGet();
  gStripControlChars(name);
  if (!(name == fFields[0].mGet())) fFields[0].mSet(name);
  const uint32_t selected = fList.mGet().fSelection;
  if (!(name == fEdited.mName())) {
    fEdited.fFields[0] = name;
    if (selected < fNames.size()) {
      fNames[selected] = name;
      fList.mListChanged();
    }
  }
  for (int32_t f = 1; f < tNetPlayerInfoSet::kFields; ++f) fEdited.fFields[f] = fFields[f].mGet();
}

void tNetEditPlayerInfoDialog::mShowFields() {
  for (int32_t f = 0; f < tNetPlayerInfoSet::kFields; ++f) fFields[f].mSet(fEdited.fFields[f]);
  // Stored straight back so that fEdited and the list row get the cleaned name as well.
  mStoreFields();
}

void tNetEditPlayerInfoDialog::mIdle() {
  if (!fClosed) {
    // The fields are polled in each idle pass, so the list row and the OK button follow the name
    // while it is typed.
    mStoreFields();
    mEnableControl("cPinfoOKBtn", fEdited.mName().mGetLength() != 0, fOkShown);
  }
  tCorvaneDialogHandler::mIdle();
}

// Switches to another stored set. The edited set is put back into its slot first, or its changes
// would be lost. The last entry is the free one: choosing index 2 of three opens it with an empty
// name and appends a fresh default entry at index 3, so one free entry always follows. The current
// index and one past the end change nothing.
void tNetEditPlayerInfoDialog::mChooseSet(uint32_t index) {
  const uint32_t current = fList.mGet().fSelection;
  if (index == current || index >= fSets.size()) return;
  if (current < fSets.size()) {
    fSets[current] = fEdited;
    fNames[current] = fEdited.mName();
  }
  fList.mSetSelection(index);
  fEdited = fSets[index];
  if (index + 1 == fSets.size()) {
    tNetPlayerInfoSet fresh;
    fresh.fFields[0] = fDefaultName;
    fSets.push_back(fresh);
    fNames.push_back(fDefaultName);
    fEdited.fFields[0] = tString();
    fNames[index] = tString();
  }
  fList.mListChanged();
  mShowFields();
}

bool tNetEditPlayerInfoDialog::mHandleEvent(tEvtRecord& event) {
  if (fClosed) return false;
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  const intptr_t key = mKeyOf(event);
  if (key == kKeyEnter) {
    mOnOk();
    return true;
  }
  if (key == kKeyEscape) {
    mOnCancel();
    return true;
  }
  // Only this dialog's list is answered; a choice from another list is left unclaimed, and a
  // negative index selects nothing but still counts as handled.
  if (tListChosenEvent::mIs(event)) {
    const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
    if (chosen.fListId == kListId && chosen.fIndex >= 0) mChooseSet(uint32_t(chosen.fIndex));
    return chosen.fListId == kListId;
  }
  return false;
}

void tNetEditPlayerInfoDialog::mOnCancel() {
  gIntroPopupFlag = 0;
  mClose();
}

void tNetEditPlayerInfoDialog::mOnOk() {
  if (fClosed) return;
  gIntroPopupFlag = 0;
  // Fields are taken once more, since text may have been typed after the last idle pass. An empty
  // field is then saved and sent as a single space.
  mStoreFields();
  for (tString& field : fEdited.fFields)
    if (field.mGetLength() == 0) field = tString(" ");
  const uint32_t selected = fList.mGet().fSelection;
  if (selected < fSets.size()) {
    fSets[selected] = fEdited;
    fNames[selected] = fEdited.mName();
  }
  gSaveNetPlayerSets(gLobbyPlayerPrefs(), fSets, selected, fDefaultName);
  tKavoConnection& connection = gOpenLobbyConnection();
  const std::string name = gNetPlayerWireName(fEdited);
  const tKavoConnection::tCard card = gNetPlayerCard(fEdited);
  // The record stays with the connection, and the match room later creates the local player from
  // it. A player who already exists in a session is updated too, so that the others receive the
  // new name and card.
  connection.mSetPlayerRecord(name, card);
  if (connection.mGetLocalPlayerID() != tKavoConnection::kNoPlayer) connection.mUpdateLocalPlayer(name, card);
  if (fTable != nullptr) fTable->mSetPlayerName(uint32_t(fPlayerId), tString::mFromUTF8(name));
  // Read before mClose(), because the next step is decided after this dialog has been detached.
  const bool outside = fPlayerId == -1;
  mClose();
  if (outside) gOpenLobbyDialog(new tServerListDialog(), kLobbyDialogLayer);
}

void tNetPlayerInfoDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOk.mSet([](tNetPlayerInfoDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mClose(), 0; }, this);
  mPublishScope("tNetPlayerInfoDialog");
  for (int32_t f = 0; f < tNetPlayerInfoSet::kFields; ++f) mPublish(fFields[f], kFieldNames[f]);
  mPublish(fOk, "mOK");
}

void tNetPlayerInfoDialog::mAfterLoad(tVisObject* group) {
  tLobbyDialog::mAfterLoad(group);
  tKavoConnection* connection = gLobbyConnection();
  tKavoConnection::tCard card;
  // The player may have left between the click and this call; without his data the dialog closes
  // again instead of showing empty fields.
  if (connection == nullptr || !connection->mGetPlayerData(fPlayerId, card)) {
    mClose();
    return;
  }
  fFields[0].mSet(tString::mFromUTF8(connection->mGetPlayerName(fPlayerId)));
  for (size_t key = 0; key < tKavoConnection::kCardTexts; ++key)
    fFields[key + 1].mSet(tString::mFromUTF8(card.fTexts[key]));
}

bool tNetPlayerInfoDialog::mHandleEvent(tEvtRecord& event) {
  if (fClosed) return false;
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  const intptr_t key = mKeyOf(event);
  if (key == kKeyEnter || key == kKeyEscape) mClose();
  return event.fType == kEvtKey;
}

// --- The server list -------------------------------------------------------------------------------

tServerListDialog::tServerListDialog() { gOpenServerList = this; }

tServerListDialog::~tServerListDialog() {
  // Cleared only if the pointer still names this dialog, so a newer server list that has entered
  // itself meanwhile is not lost.
  if (gOpenServerList == this) gOpenServerList = nullptr;
}

void tServerListDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fConnect.mSet([](tServerListDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnConnect(), 0; }, this);
  fCancel.mSet([](tServerListDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnCancel(), 0; }, this);
  mPublishScope("tServerListDialog");
  mPublish(fCancel, "mCancel");
  mPublish(fConnect, "mConnect");
  // Updates run from here until Connect or Cancel stops them.
  gOpenLobbyConnection().mStartServerUpdates();
}

void tServerListDialog::mAfterLoad(tVisObject* group) {
  tLobbyDialog::mAfterLoad(group);
  fSelected = -1;
  fConnectShown = true;
  mEnableControl("cServerConnectBtn", false, fConnectShown);
  fTable = std::make_unique<tServerListBox>();
  fWatch = tServerListWatch(gFrameTime);
  // A due time of 0 fills the table in the first idle pass instead of a second later.
  fNextRefresh = 0;
}

// Compares each slot of the server list with what fWatch says is shown. A slot that gains a name
// gets a row, one that loses it has its row removed, and one whose name, ping or player count
// changed is updated in place. While a server is selected nothing is refreshed, so the chosen row
// and the name behind it stay as they were.
void tServerListDialog::mRefreshServers() {
  tKavoConnection* connection = gLobbyConnection();
  if (fTable == nullptr || connection == nullptr || fTable->mSelectedKey() != tLobbyTable::kNone) return;
  const std::vector<tKavoConnection::tServer> servers = connection->mGetServerList();
  for (uint32_t slot = 0; slot < tServerListWatch::kSlots; ++slot) {
    const bool listed = slot < servers.size();
    const std::string name = listed ? servers[slot].fName : std::string();
    const uint32_t ping = listed ? servers[slot].fPing : 0;
    const uint32_t count = listed ? servers[slot].fPlayers : 0;
    tServerListWatch::tSlot& shown = fWatch.mSlot(slot);
    if (name == shown.fName && ping == shown.fPing && count == shown.fPlayers) continue;
    if (!shown.fName.empty() && name.empty()) fTable->mRemoveServer(slot);
    if (!name.empty()) {
      tServerRowInfo row;
      row.fIndex = slot;
      row.fName = tString::mFromUTF8(name);
      row.fPlayers = count;
      row.fPing = ping;
      if (shown.fName.empty())
        fTable->mAddServer(row);
      else
        fTable->mUpdateServer(slot, row);
    }
    shown = tServerListWatch::tSlot{name, ping, count};
  }
  if (servers.size() != fReportedServers) {
    fReportedServers = servers.size();
    gLobbyProgress("servers " + std::to_string(fReportedServers));
  }
}

void tServerListDialog::mIdle() {
  if (!fClosed) {
    if (gLobbyPollDue(fNextRefresh)) mRefreshServers();
    // Messages mean nothing on this screen, but the queue is emptied each pass so that old ones do
    // not wait for the match room.
    if (tKavoConnection* connection = gLobbyConnection())
      while (connection->mReceive() != nullptr) {}
    if (fTable != nullptr && fWatch.mWarnNow(gFrameTime))
      gShowMessageBoxStrings(gText("tWarning"), gText("tNotConnected"), 0);
    // The table's key is the slot index, and no selection becomes -1; mOnConnect and the Enter key
    // rely on that sign.
    const uint32_t key = fTable != nullptr ? fTable->mSelectedKey() : tLobbyTable::kNone;
    const int32_t selected = key == tLobbyTable::kNone ? -1 : int32_t(key);
    if (selected != fSelected) gLobbyProgress("server selected " + std::to_string(selected));
    fSelected = selected;
    mEnableControl("cServerConnectBtn", fSelected >= 0, fConnectShown);
  }
  tCorvaneDialogHandler::mIdle();
}

bool tServerListDialog::mHandleEvent(tEvtRecord& event) {
  if (fClosed) return false;
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  const intptr_t key = mKeyOf(event);
  if (key == kKeyEnter && fSelected >= 0) mOnConnect();
  if (key == kKeyEscape) mOnCancel();
  return event.fType == kEvtKey;
}

void tServerListDialog::mOnCancel() {
  if (tKavoConnection* connection = gLobbyConnection()) connection->mStopServerUpdates();
  fTable.reset();
  mClose();
}

void tServerListDialog::mOnConnect() {
  tKavoConnection* connection = gLobbyConnection();
  if (connection != nullptr) connection->mStopServerUpdates();
  if (fSelected < 0 || fSelected >= 20 || connection == nullptr) return;
  // The name comes from fWatch, which holds what the row shows, and is cut to 99 bytes. The match
  // room's mAttach reads it back to select the server.
  connection->mSetServerName(fWatch.mSlot(size_t(fSelected)).fName.substr(0, 99));
  fTable.reset();
  mClose();
  gOpenLobbyDialog(new tNetMatchDialog(), kLobbyDialogLayer);
}

// --- The match room ---------------------------------------------------------------------------------

tNetMatchDialog::tNetMatchDialog() {
  // kNone and the largest float stand for an empty seat. mRefreshPeople uses the same pair for
  // seats without a player, so a seat that is empty from the start counts as unchanged.
  std::fill(std::begin(fShownPerson), std::end(fShownPerson), tLobbyRoom::kNone);
  std::fill(std::begin(fShownPing), std::end(fShownPing), std::numeric_limits<float>::max());
  gOpenMatchRoom = this;
}

tNetMatchDialog::~tNetMatchDialog() {
  if (gOpenMatchRoom == this) gOpenMatchRoom = nullptr;
}

void tNetMatchDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fJoin.mSet([](tNetMatchDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnJoin(), 0; }, this);
  fCreate.mSet([](tNetMatchDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnCreate(), 0; }, this);
  fBack.mSet([](tNetMatchDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnBack(), 0; }, this);
  mPublishScope("tNetMatchDialog");
  mPublish(fChatMessage, "fChatMessage");
  mPublish(fChatText, "fMatchChatText");
  mPublish(fJoin, "mJoin");
  mPublish(fCreate, "mCreate");
  mPublish(fBack, "mBack");
  fHelp.mSet([](tNetMatchDialog*, intptr_t, intptr_t) -> uint32_t { return gOpenLobbyHelp(), 0; }, this);
  mPublish(fHelp, "mHelp");
  tKavoConnection& connection = gOpenLobbyConnection();
  // The server is selected before the local player is created, since the player has to appear in
  // that server's lobby.
  if (!connection.mGetServerName().empty()) connection.mSelectGameServer(connection.mGetServerName());
  // In the server's lobby under the player's name, so that the room's chat reaches the others.
  if (connection.mHasPlayerRecord()) connection.mCreateLocalPlayer(connection.mGetRecordName());
  fOwnName = connection.mHasPlayerRecord() ? tString::mFromUTF8(connection.mGetRecordName()) : tString("ME");
}

void tNetMatchDialog::mAfterLoad(tVisObject* group) {
  tLobbyDialog::mAfterLoad(group);
  // Both buttons count as enabled after loading. Join is switched off at once because no game is
  // selected yet, while Create is left for the first idle pass to judge.
  fJoinShown = fCreateShown = true;
  mEnableControl("cNetJoinButton", false, fJoinShown);
  fGames = std::make_unique<tGameListBox>();
  fPeople = std::make_unique<tMatchListBox>();
  // The lobby's menu bar lasts as long as this room; both ways out, mToGameRoom and mOnBack, bring
  // the title's bar back.
  gBuildLobbyMenuBar(false);
  fMenus.mEnableAll();
}

// Takes a finished answer to the session request and brings the table in line with it. While no
// answer is there the method returns with fGamesWanted still set, so mPoll tries again in the next
// frame.
void tNetMatchDialog::mRefreshGames() {
  tKavoConnection* connection = gLobbyConnection();
  std::vector<tDpSessionDesc> sessions;
  if (connection == nullptr || fGames == nullptr || !connection->mPollSessionList(sessions)) return;
  fGamesWanted = false;
  for (size_t slot = 0; slot < 32; ++slot) {
    const bool listed = slot < sessions.size();
    const tDpSessionDesc* desc = listed ? &sessions[slot] : nullptr;
    // The descriptor is raw bytes with 16-bit little-endian fields. Key 0 stands for an empty
    // slot. The player count is read as signed and held at 0 or more, so 0xFFFF, which is -1, is
    // shown as 0.
    const uint32_t key = desc != nullptr ? gReadLE16(desc->fBytes + kDpDescId) : 0;
    const uint32_t players =
        desc != nullptr ? uint32_t(std::max<int16_t>(int16_t(gReadLE16(desc->fBytes + kDpDescPlayers)), 0)) : 0;
    const uint32_t maximum = desc != nullptr ? gReadLE16(desc->fBytes + kDpDescMaxPlayers) : 0;
    if (key == fShownKeys[slot] && players == fShownPlayers[slot] && maximum == fShownMax[slot]) continue;
    // Rows are known by key, not by slot. If a slot held game 5 and now holds game 8, row 5 is
    // removed and row 8 added; with the key unchanged, the row is only updated.
    if (fShownKeys[slot] != 0 && fShownKeys[slot] != key) fGames->mRemoveGame(fShownKeys[slot]);
    if (key != 0) {
      tGameRowInfo row;
      row.fKey = key;
      const char* name = reinterpret_cast<const char*>(desc->fBytes + kDpDescName);
      // The name may fill its field without a closing zero, so the length is bounded. The kind is
      // held to 1 through 7: 0 becomes 1 and 9 becomes 7.
      row.fName = tString::mFromUTF8(std::string(name, strnlen(name, kDpMaxSessionName)));
      row.fKind = std::clamp<uint32_t>(desc->fBytes[kDpDescUserFlags], 1, 7);
      row.fPlayers = players;
      row.fMaximum = maximum;
      if (fShownKeys[slot] != key)
        fGames->mAddGame(row);
      else
        fGames->mUpdateGame(key, row);
    }
    fShownKeys[slot] = key;
    fShownPlayers[slot] = players;
    fShownMax[slot] = maximum;
    // Kept because the join needs the kind of the selected game, and the descriptors are gone by
    // then.
    fShownKind[slot] = desc != nullptr ? std::clamp<uint32_t>(desc->fBytes[kDpDescUserFlags], 1, 7) : 0;
  }
  if (fGames->mRowCount() != fReportedGames) {
    fReportedGames = fGames->mRowCount();
    gLobbyProgress("games " + std::to_string(fReportedGames));
  }
}

void tNetMatchDialog::mRefreshPeople() {
  tKavoConnection* connection = gLobbyConnection();
  if (fPeople == nullptr || connection == nullptr) return;
  // Session ids have 16 bits, so no selection and larger keys both become 0. No records are
  // collected for 0, and the loop over the seats then removes the people still shown.
  const uint32_t key = fSelected == tLobbyTable::kNone || fSelected > 0xFFFF ? 0 : fSelected;
  std::vector<tKavoConnection::tPlayer> listed;
  if (!connection->mPollSessionPlayers(uint16_t(key), listed)) return;
  fPeopleWanted = false;
  std::vector<tLobbySeatRecord> records;
  if (key != 0)
    for (const tKavoConnection::tPlayer& player : listed) {
      // Players beyond the number of seats are not shown.
      if (records.size() == size_t(tLobbyRoom::kSeats)) break;
      // A launched game's own records (its host record) are nobody to show.
      if (tNetPart::mIsReservedName(tString::mFromUTF8(player.fName))) continue;
      records.push_back(tLobbySeatRecord{player.fId, player.fName, 0, player.fLatency});
    }
  for (size_t seat = 0; seat < size_t(tLobbyRoom::kSeats); ++seat) {
    const bool listed = seat < records.size();
    const uint16_t id = listed ? records[seat].fId : tLobbyRoom::kNone;
    const float ping = listed ? records[seat].fPing : std::numeric_limits<float>::max();
    // The ping takes part in the comparison, so a changed latency alone updates the row. In the
    // row itself a negative ping is raised to 0.
    if (id == fShownPerson[seat] && ping == fShownPing[seat]) continue;
    tPlayerRowInfo row;
    if (listed) {
      row.fId = id;
      row.fName = tString::mFromUTF8(records[seat].fName);
      row.fPing = uint32_t(std::max(ping, 0.0f));
    }
    if (id == fShownPerson[seat]) {
      fPeople->mUpdatePlayer(id, row);
    } else {
      // Another player in the seat: his own row (a row's key never changes).
      if (fShownPerson[seat] != tLobbyRoom::kNone) fPeople->mRemovePlayer(fShownPerson[seat]);
      if (listed) fPeople->mAddPlayer(row);
    }
    fShownPerson[seat] = id;
    fShownPing[seat] = ping;
  }
  fPeopleCount = int32_t(records.size());
  // The chat's seats are the people shown: the muted ids of those who left are forgotten.
  fChat.mRefreshPlayers(records, connection->mGetLocalPlayerID(), tLobbyRoom::kOldMajor, tLobbyRoom::kOldMinor,
                        gFrameTime);
}

void tNetMatchDialog::mPoll() {
  // The lists are asked for once a second and taken in whichever frame their answers arrive: a
  // relay that is slow or gone never holds a frame.
  if (gLobbyPollDue(fNextPoll)) fPeopleWanted = fGamesWanted = true;
  if (fPeopleWanted) mRefreshPeople();
  if (fGamesWanted) mRefreshGames();
  // Chat lines of the lobby's players, unless the sender has no name here or is muted; everything
  // else is let go.
  if (tKavoConnection* connection = gLobbyConnection())
    while (std::unique_ptr<tKavoConnection::tMessage> message = connection->mReceive()) {
      // Our own lines get an empty name and are dropped with the unknown and the muted, because
      // mSendChatLine has already added them locally; taking them here would show them twice.
      if (message->mCode() != tLobbyRoom::kCodeChat) continue;
      const uint16_t sender = message->mSender();
      const std::string name =
          sender == connection->mGetLocalPlayerID() ? std::string() : connection->mGetPlayerName(sender);
      if (name.empty() || fChat.mIsMuted(sender)) {
        gNetReport("tNetMatchDialog - a chat line from %u dropped\n", unsigned(sender));
        continue;
      }
      fChat.mAddChatLine(tString::mFromUTF8(name), tLobbyRoom::mChatText(*message));
    }
  mShowChat();
}

void tNetMatchDialog::mFollowSelection() {
  const bool person = fPeople != nullptr && fPeople->mGetSelectedId() != tLobbyTable::kNone;
  // The commands for information and muting act on a person, so they are on only while one is
  // selected.
  fMenus.mSet(tLobbyMenuGroups::kInfoMute, person);
}

// True only for the commands that leave the room. A mute needs a selected person and switches
// between muted and not muted.
bool tNetMatchDialog::mCommand(int32_t id) {
  gQuitRequested = 0;
  const uint32_t selected = fPeople != nullptr ? fPeople->mGetSelectedId() : tLobbyTable::kNone;
  switch (id) {
    case kLobbyBack:
    case kLobbyExit: mOnBack(); return true;
    case kLobbyInfo: gOpenLobbyPlayerInfo(selected, fPeople.get()); return false;
    case kLobbyMute:
      if (selected != tLobbyTable::kNone) fChat.mToggleMute(uint16_t(selected));
      return false;
    default: gLobbySharedCommand(id); return false;
  }
}

void tNetMatchDialog::mIdle() {
  if (!fClosed) {
    mPoll();
    if (fGames != nullptr) {
      // Create is on while the table still has a free row; Join needs a selected game that is not
      // full.
      mEnableControl("cNetCreateButton", fGames->mRowCount() < int32_t(tGameListBox::kRows), fCreateShown);
      const uint32_t selected = fGames->mSelectedKey();
      if (selected != fSelected) {
        fSelected = selected;
        gLobbyProgress(selected == tLobbyTable::kNone ? std::string("game selected none") : "game selected");
        fNextPoll = 0;  // the people of the newly chosen game at once
      }
      mEnableControl("cNetJoinButton", fSelected != tLobbyTable::kNone && !fGames->mIsGameFull(fSelected), fJoinShown);
    }
    mFollowSelection();
  }
  tCorvaneDialogHandler::mIdle();
}

void tNetMatchDialog::mSendChat() {
  mSendChatLine(fChat, fOwnName, fChatMessage);
  mShowChat();
}

void tNetMatchDialog::mShowChat() {
  // The line count tells whether something new arrived, so the text is not rebuilt and reported in
  // each frame.
  if (fChat.mChatLineCount() == fShownLines) return;
  fShownLines = fChat.mChatLineCount();
  fChatText.mSet(fChat.mChatTail(kLobbyChatLinesShown));
  gReportChatShown(fChat);
}

bool tNetMatchDialog::mHandleEvent(tEvtRecord& event) { return mRoomEvent(event); }

void tNetMatchDialog::mToGameRoom(int32_t kind) {
  // The tables go and the global pointer is cleared before the game room opens, so menu commands
  // can no longer reach this room. The kind is passed by value because it is used after mClose().
  fGames.reset();
  fPeople.reset();
  gOpenMatchRoom = nullptr;
  gShowTitleMenuBarAgain();
  mClose();
  gOpenLobbyDialog(new tMainNetDialog(kind), kLobbyDialogLayer);
}

void tNetMatchDialog::mOnJoin() {
  tKavoConnection* connection = gLobbyConnection();
  if (connection == nullptr || fSelected == tLobbyTable::kNone) return;
  // The kind comes from the slot that shows the selected key, with kLobbyCorvane standing in if no
  // slot has it any more.
  int32_t kind = kLobbyCorvane;
  for (size_t slot = 0; slot < 32; ++slot)
    if (fShownKeys[slot] == fSelected) kind = int32_t(fShownKind[slot]);
  // The steps build on each other: the lobby session is left, the game is joined, the local player
  // is created in it, and only then can his card be set. A failed join or player creation returns
  // without opening the game room.
  connection->mCloseSession();
  if (!connection->mJoinSession(uint16_t(fSelected))) return;
  if (!connection->mCreateLocalPlayer(connection->mGetRecordName())) return;
  connection->mSetLocalCard(connection->mGetRecordCard());
  mToGameRoom(kind);
}

void tNetMatchDialog::mOnCreate() { gOpenLobbyDialog(new tCreateNetGameDialog(this), kLobbyOptionsLayer); }

void tNetMatchDialog::mCreateGame(const tGameRowInfo& row) {
  tKavoConnection* connection = gLobbyConnection();
  if (connection == nullptr) return;
  connection->mCloseSession();
  // The same order as joining, except that the session is opened here. Its name is cut to 98
  // bytes, and the player limit is the one the create dialog chose for the kind.
  if (!connection->mOpenSession(row.fName.mToUTF8().substr(0, 98), uint16_t(row.fMaximum), row.fKind)) return;
  if (!connection->mCreateLocalPlayer(connection->mGetRecordName())) return;
  connection->mSetLocalCard(connection->mGetRecordCard());
  mToGameRoom(int32_t(row.fKind));
}

void tNetMatchDialog::mOnBack() {
  if (fClosed) return;
  fGames.reset();
  fPeople.reset();
  gOpenMatchRoom = nullptr;
  gShowTitleMenuBarAgain();
  mClose();
  // A fresh connection for the server list, with the player's current set.
  gCloseLobbyConnection();
  const tNetPlayerInfoSet set = gCurrentNetPlayerSet(gLobbyPlayerPrefs(), gText("tNetPlayerDefaultName"));
  // The player record went with the old connection, so it is set again from the stored set. The
  // server list's mAttach then finds this connection open and uses it.
  gOpenLobbyConnection().mSetPlayerRecord(gNetPlayerWireName(set), gNetPlayerCard(set));
  gOpenLobbyDialog(new tServerListDialog(), kLobbyDialogLayer);
}

// --- The create-game dialog ----------------------------------------------------------------------------

void tCreateNetGameDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  // Filled in the order of the kinds, starting with American, so row n stands for kind n + 1;
  // mOnCreate depends on that. The list keeps the address of fKinds.
  fKinds.clear();
  for (int32_t kind = kLobbyAmerican; kind <= kLobbyDuvizevozir; ++kind)
    fKinds.push_back(gText(gLobbyKindTag("tGame", kind, "NameSelectText").mGetCString()));
  fKind.mSet(0, 7, kKindListId, &fKinds);
  fCreate.mSet([](tCreateNetGameDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnCreate(), 0; }, this);
  fCancel.mSet([](tCreateNetGameDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnCancel(), 0; }, this);
  mPublishScope("tCreateNetGameDialog");
  mPublish(fName, "fGameName");
  mPublish(fKind, "mGameKind");
  mPublish(fCreate, "mCreate");
  mPublish(fCancel, "mCancel");
}

void tCreateNetGameDialog::mAfterLoad(tVisObject* group) {
  tLobbyDialog::mAfterLoad(group);
  fName.mSet(tString());
  fKind.mSetSelection(0);
  fCreateShown = true;
  mEnableControl("cCreateGameCreateButton", false, fCreateShown);
}

void tCreateNetGameDialog::mIdle() {
  if (!fClosed) mEnableControl("cCreateGameCreateButton", fName.mGet().mGetLength() != 0, fCreateShown);
  tCorvaneDialogHandler::mIdle();
}

bool tCreateNetGameDialog::mHandleEvent(tEvtRecord& event) {
  if (fClosed) return false;
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  const intptr_t key = mKeyOf(event);
  if (key == kKeyEnter) mOnCreate();
  if (key == kKeyEscape) mOnCancel();
  if (tListChosenEvent::mIs(event)) {
    const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
    // Only the seven rows are accepted as a selection. An event from this list with another index
    // is claimed but changes nothing.
    if (chosen.fListId == kKindListId && chosen.fIndex >= 0 && chosen.fIndex < 7) {
      fKind.mSetSelection(uint32_t(chosen.fIndex));
      gLobbyProgress("kind " + std::to_string(chosen.fIndex + 1));
    }
    return chosen.fListId == kKindListId;
  }
  return event.fType == kEvtKey;
}

void tCreateNetGameDialog::mOnCreate() {
  if (fClosed) return;
  // Owner and row are copied before mClose() detaches this dialog. Selecting row 2 gives kind 3,
  // which in turn sets the player limit. The owner is called last, since mCreateGame may close the
  // match room as well; an empty name closes the dialog without creating a game.
  tNetMatchDialog* owner = fOwner;
  tGameRowInfo row;
  row.fName = fName.mGet();
  row.fKind = fKind.mGet().fSelection + 1;
  row.fMaximum = gLobbyMaxPlayers(int32_t(row.fKind));
  mClose();
  if (owner != nullptr && row.fName.mGetLength() != 0) owner->mCreateGame(row);
}

void tCreateNetGameDialog::mOnCancel() { mClose(); }
