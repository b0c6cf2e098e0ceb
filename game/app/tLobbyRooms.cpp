// The game room and the network option dialogs of the tile games.
#include <algorithm>

#include "engine/core/tByteOrder.h"
#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tgPrefs.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/app/tLobbyDialogs.h"
#include "game/app/tLobbyMJOptions.h"
#include "game/app/tMJRuleOptionDialogs.h"
#include "game/app/tMyStage.h"
#include "game/app/tNetStartFile.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/modes/tPlayerNameStore.h"
#include "game/net/tKavoConnection.h"
#include "game/net/tNetPart.h"
#include "game/ravelstone/tRVGame.h"
#include "platform/tKeys.h"
#include "platform/tKavoLibrary.h"
#include "platform/tUserFolders.h"

extern uint8_t gIntroPopupFlag;

namespace {

// Compared with differences of gFrameTime, so the host's options are first sent more than two
// seconds after the room's first idle pass.
constexpr double kOptionsAfterMicros = 2000000;
// Indexed by the kind, 1 to 7, with a blank for 0. mWriteNetStartFile stores the text as the
// "GameType" record, so it is file data and not just a label.
constexpr const char* kKindTexts[] = {
    "",        "American Mah-jongg", "Chinese Mah-jongg", "Japanese Mah-jongg", "Western Mah-jongg", "Ravelstone",
    "Corvane", "Duvizevozir"};

bool gPrefsOpen() { return gMainPrefs.mIsOpen(); }

// The tile games' fields of the options message, from the host's preferences.
tNetOptions gTileOptionsFromPrefs(int32_t kind) {
  // With the preferences closed the message goes out with the defaults of tNetOptions.
  tNetOptions options;
  if (!gPrefsOpen()) return options;
  if (kind == kLobbyCorvane) {
    options.fPowerTiles = gGetPref(kPrefPowerTiles, 1) != 0;
    options.fLayoutId = uint32_t(gGetPref(kPrefCurrentCorvaneLayoutID, 103));
    // The cut is made after the conversion to UTF-8, so it counts bytes: a letter that takes two
    // bytes uses two of the 19.
    options.fLayoutName = gGetPrefString(kPrefCurrentCorvaneLayout).mToUTF8().substr(0, 19);
  } else if (kind == kLobbyDuvizevozir) {
    options.fLayoutId = uint32_t(gGetPref(kPrefCurrentLayoutID, 142));
    options.fLayoutName = gGetPrefString(kPrefCurrentLayout).mToUTF8().substr(0, 19);
  } else if (kind == kLobbyRavelstone) {
    options.fPowerTiles = gGetPref(kPrefRVPowerTiles, 1) != 0;
    // No layout name is filled in for this kind; mWriteNetStartFile derives the file name from the
    // id alone.
    options.fLayoutId = uint32_t(gGetPref(kPrefCurrentRVLayoutID, 197));
    options.fHostIsSlayer = uint32_t(gGetPref(kPrefHostIsSlayer, 1));
  } else {
    gPackLobbyMJRules(kind, gLoadLobbyMJRules(), options);
  }
  return options;
}

// The host's choices of a tile game, written into this machine's preferences.
void gStoreTileOptions(const tNetOptions& options) {
  if (!gPrefsOpen()) return;
  const tString layout = tString::mFromUTF8(gNetOptionsLayoutFile(options));
  if (options.fKind == kLobbyCorvane) {
    gSetPref(kPrefPowerTiles, options.fPowerTiles ? 1 : 0);
    gSetPref(kPrefCurrentCorvaneLayoutID, int32_t(options.fLayoutId));
    // A message without a layout name leaves the stored name as it was.
    if (layout.mGetLength() != 0) gSetPrefString(kPrefCurrentCorvaneLayout, layout);
  } else if (options.fKind == kLobbyDuvizevozir) {
    gSetPref(kPrefCurrentLayoutID, int32_t(options.fLayoutId));
    if (layout.mGetLength() != 0) gSetPrefString(kPrefCurrentLayout, layout);
  } else if (options.fKind == kLobbyRavelstone) {
    gSetPref(kPrefRVPowerTiles, options.fPowerTiles ? 1 : 0);
    // The received id is held to the four layouts the dialog lists: 250 becomes 200, 0 becomes
    // 197, and a value too large for int32_t turns negative and also becomes 197.
    gSetPref(kPrefCurrentRVLayoutID, std::clamp(int32_t(options.fLayoutId), 197, 200));
    gSetPref(kPrefHostIsSlayer, options.fHostIsSlayer != 0 ? 1 : 0);
  } else {
    // The host's rules over the record this machine holds: what the message does not carry stays.
    tLobbyMJRules rules = gLoadLobbyMJRules();
    if (gUnpackLobbyMJRules(options.fKind, options, rules)) gStoreLobbyMJRules(options.fKind, rules);
  }
}

// The rule options of a mah-jongg kind as records of the net-start file (the rule records' keys,
// which the table reads through the file's override).
class tNetStartRuleSink {
 public:
  // Keeps only a reference, so the preferences file must stay open for as long as the sink is
  // used.
  explicit tNetStartRuleSink(tPreferences& file) : fFile(file) {}
  void mSetInt(const char* key, int32_t value) { fFile.mSetInt(tString(key), value); }

 private:
  tPreferences& fFile;
};

// Reads the rules from this machine's preferences. On a guest these already hold the host's rules,
// stored by gStoreTileOptions when the options message was accepted.
void gWriteMahJonggRules(tPreferences& file, int32_t kind) {
  const tLobbyMJRules rules = gLoadLobbyMJRules();
  tNetStartRuleSink sink(file);
  switch (kind) {
    case kLobbyAmerican:
      rules.fAmerican.mSave(sink);
      // These four records are written directly to the file, after the ones mSave passes through
      // the sink.
      file.mSetInt(tString("DealerWall"), int32_t(rules.fAmerican.MJDealerWall));
      file.mSetInt(tString("ThrowPenalty"), int32_t(rules.fAmerican.MJThrowPenalty));
      file.mSetInt(tString("kCurrentAmericanCardID"), rules.fCardId);
      file.mSetString(tString("kCurrentAmericanCardPref"), tString::mFromUTF8(rules.fCardName));
      break;
    case kLobbyChinese: rules.fChinese.mSave(sink); break;
    case kLobbyJapanese: rules.fJapanese.mSave(sink); break;
    case kLobbyWestern: rules.fWestern.mSave(sink); break;
    default: break;
  }
}

// Lists the people in the session's order, at most kSeats of them. Skipped names do not use up a
// seat, because the limit is tested against the records already taken.
std::vector<tLobbySeatRecord> gSeatRecords(tKavoConnection& connection) {
  std::vector<tLobbySeatRecord> records;
  for (const tKavoConnection::tPlayer& player : connection.mGetPlayers()) {
    if (records.size() == size_t(tLobbyRoom::kSeats)) break;
    // The launched game's own records (its host record) sit in the session too: no person.
    if (tNetPart::mIsReservedName(tString::mFromUTF8(player.fName))) continue;
    // The local player's launch state is left at 0 here; mPoll fills it in from the room, which
    // knows it before the session does.
    const bool local = player.fId == connection.mGetLocalPlayerID();
    records.push_back(tLobbySeatRecord{player.fId, player.fName, local ? uint8_t(0) : player.fStatus, player.fLatency});
  }
  return records;
}

}  // namespace

// --- The game room ---------------------------------------------------------------------------------

tMainNetDialog::tMainNetDialog(int32_t kind) : fStartKind(kind) { gOpenGameRoom = this; }

tMainNetDialog::~tMainNetDialog() {
  // mOnBack and mLaunchGame clear the pointer early, and another room may have registered by the
  // time this one is destroyed, so only its own entry is removed.
  if (gOpenGameRoom == this) gOpenGameRoom = nullptr;
}

bool tMainNetDialog::mIsHost() const {
  tKavoConnection* connection = gLobbyConnection();
  // Without the kNoPlayer test, a host id and a local id that are both unset would compare equal
  // and pass for a host. The answer is worked out anew on each call, so it follows a change of
  // host.
  return connection != nullptr && connection->mGetLocalPlayerID() != tKavoConnection::kNoPlayer &&
         connection->mGetHostID() == connection->mGetLocalPlayerID();
}

void tMainNetDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOptions.mSet([](tMainNetDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnOptions(), 0; }, this);
  fBack.mSet([](tMainNetDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnBack(), 0; }, this);
  fLaunch.mSet([](tMainNetDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnLaunch(), 0; }, this);
  mPublishScope("tMainNetDialog");
  mPublish(fChatMessage, "fChatMessage");
  mPublish(fKindText, "fGameNameSelectText");
  mPublish(fInfoText, "fGameInfoText");
  mPublish(fChatText, "fNetChatText");
  mPublish(fLaunchText, "fLaunchState");
  mPublish(fOptions, "mOptions");
  mPublish(fBack, "mBack");
  mPublish(fLaunch, "mLaunch");
  // The names, the handlers below and fPlayers share one index, and mFollowSelection lists its
  // buttons in the same order. Changing one means changing them all.
  static constexpr const char* kPlayerActions[] = {"mInfo", "mMute", "mKick", "mAddAI", "mRemoveAI", "mLevel"};
  using tHandler = tAction<tMainNetDialog>::tHandler;
  static constexpr tHandler kHandlers[] = {&mOnPlayers<222>, &mOnPlayers<223>, &mOnPlayers<224>,
                                           &mOnPlayers<225>, &mOnPlayers<226>, &mOnPlayers<kCommandNextLevel>};
  for (size_t i = 0; i < 6; ++i) {
    fPlayers[i].mSet(kHandlers[i], this);
    mPublish(fPlayers[i], kPlayerActions[i]);
  }
  fHelp.mSet([](tMainNetDialog*, intptr_t, intptr_t) -> uint32_t { return gOpenLobbyHelp(), 0; }, this);
  mPublish(fHelp, "mHelp");
  tKavoConnection& connection = gOpenLobbyConnection();
  // Taken once while attaching; mSendChat uses this copy for every line sent.
  fOwnName = tString::mFromUTF8(connection.mGetPlayerName(connection.mGetLocalPlayerID()));
}

void tMainNetDialog::mAfterLoad(tVisObject* group) {
  tLobbyDialog::mAfterLoad(group);
  fTable = std::make_unique<tNetListBox>();
  // The room works on the table through a plain pointer, so the table is made first and the room
  // must not be used for table work after fTable is reset.
  fRoom = tLobbyRoom(fTable.get());
  fRoom.mSetKind(fStartKind);
  // No kind equals -1, so the first idle pass sees a change and, on the host, writes the kind and
  // player limit into the session.
  fShownKind = -1;
  fLaunchShown = true;
  fOpened = 0;
  fNextPoll = 0;
  fHostInitialised = false;
  mShowKind();
  gBuildLobbyMenuBar(true);
  // Needs the bar installed by the line before, since items are looked up in the current bar.
  // Everything starts enabled, and mFollowSelection then switches off what does not apply.
  fMenus.mEnableAll();
  std::fill(std::begin(fButtonShown), std::end(fButtonShown), true);
  mFollowSelection();
}

void tMainNetDialog::mFollowSelection() {
  // The menus wait while an option dialog is open above the room.
  const bool optionOpen = gOpenOptionDialog != nullptr || gLobbyOptionsDialog != nullptr;
  // Runs before the early return, so opening an option dialog turns the room's items off and
  // closing it turns them on again. Meanwhile the other groups keep their last state.
  fMenus.mSet(tLobbyMenuGroups::kAll, !optionOpen);
  if (optionOpen || fTable == nullptr) return;
  tLobbyRoomFacts facts;
  const uint32_t selected = fTable->mGetSelectedId();
  // Network players and computer players share one id space: an id above kFirstComputerId is a
  // computer player, any other selected id is a person.
  if (selected != tLobbyTable::kNone)
    facts.fSelection =
        selected > tPlayerRowInfo::kFirstComputerId ? tLobbyRoomFacts::kComputer : tLobbyRoomFacts::kPerson;
  facts.fHost = mIsHost();
  facts.fKind = fRoom.mKind();
  facts.fRows = fTable->mRowCount();
  facts.fPeople = fRoom.mPeople();
  facts.fComputers = fRoom.mComputers();
  const tLobbyRoomGroupStates states = gLobbyRoomGroupStates(facts);
  fMenus.mSet(tLobbyMenuGroups::kInfoMute, states.fInfoMute);
  fMenus.mSet(tLobbyMenuGroups::kKick, states.fKick);
  fMenus.mSet(tLobbyMenuGroups::kRemoveAI, states.fRemoveAI);
  fMenus.mSet(tLobbyMenuGroups::kAddAI, states.fAddAI);
  fMenus.mSet(tLobbyMenuGroups::kDifficulty, states.fDifficulty);
  // The room's buttons of the same commands, in the order of their actions.
  const bool on[6] = {states.fInfoMute, states.fInfoMute, states.fKick,
                      states.fAddAI,    states.fRemoveAI, states.fDifficulty};
  static constexpr const char* kButtons[6] = {"bRoomInfo",  "bRoomMute",     "bRoomKick",
                                              "bRoomAddAI", "bRoomRemoveAI", "bRoomLevel"};
  for (size_t i = 0; i < 6; ++i) mEnableControl(kButtons[i], on[i], fButtonShown[i]);
}

void tMainNetDialog::mShowKind() {
  const int32_t kind = fRoom.mKind();
  fKindText.mSet(gTextForTag(gLobbyKindTag("tGame", kind, "NameSelectText").mGetCString()));
  // Kinds 1 to 4 share one rules text, and the last arm takes whatever is neither of the two named
  // kinds.
  const char* rules = kind <= kLobbyWestern      ? "tMahJonggRules"
                      : kind == kLobbyRavelstone ? "tRVRules"
                      : kind == kLobbyCorvane    ? "tCorvaneRules"
                                                 : "tDuvizevozirRules";
  fInfoText.mSet(gTextForTag(rules));
  gLobbyProgress("kind " + std::to_string(kind));
}

// Sending and refreshing the seats happen only when a poll is due, but incoming messages are
// drained on every call, so a reply never waits for the next due poll.
void tMainNetDialog::mPoll() {
  tKavoConnection* connection = gLobbyConnection();
  if (connection == nullptr) return;
  const bool host = mIsHost();
  // The kind the game was created with, from the session, on every machine; the host's options
  // message keeps it current afterwards.
  if (!fHostInitialised) {
    const uint8_t kind = connection->mGetSessionGameByte();
    // A byte outside 1 to 7, such as 0, leaves the flag unset, and the session is asked again on
    // the next pass.
    if (kind >= kLobbyAmerican && kind <= kLobbyDuvizevozir) {
      fRoom.mSetKind(kind);
      fHostInitialised = true;
    }
  }
  tDpAppVersion version;
  dpGetAppVersion(connection->mGetHandle(), &version);
  // Two 16-bit little-endian values at bytes 25 and 27: bytes 2, 1 read as 258. The byte-wise read
  // also copes with the odd offsets.
  const uint32_t major = gReadLE16(version.fBytes + 25), minor = gReadLE16(version.fBytes + 27);
  if (gLobbyPollDue(fNextPoll)) {
    connection->mSend(tLobbyRoom::mVersionMessage(connection->mGetLocalPlayerID(), major, minor), true);
    // The other machines receive this as the player's fStatus, which their gSeatRecords copies
    // into the launch state of the seat.
    connection->mSendStatusByte(fRoom.mLaunchRequested() ? 1 : 0);
    std::vector<tLobbySeatRecord> records = gSeatRecords(*connection);
    // Replaces the 0 that gSeatRecords put in the local record, so the room sees its own request
    // at once.
    for (tLobbySeatRecord& record : records)
      if (record.fId == connection->mGetLocalPlayerID()) record.fLaunched = fRoom.mLaunchRequested() ? 1 : 0;
    fRoom.mRefreshPlayers(records, connection->mGetLocalPlayerID(), major, minor, gFrameTime);
    // mIdle sets fOpened before it polls, so 0 means the room has not idled yet. The options are
    // built from the preferences again at each due poll, so a change confirmed in the option
    // dialog goes out without a send of its own, and a late joiner gets the current rules.
    if (host && fOpened != 0 && gFrameTime - fOpened > kOptionsAfterMicros)
      connection->mSend(gEncodeNetOptions(fRoom.mOptions(gTileOptionsFromPrefs(fRoom.mKind()))), false);
  }
  // Read once, so all messages drained in this pass are judged against the same host.
  const uint16_t hostId = connection->mGetHostID();
  while (std::unique_ptr<tKavoConnection::tMessage> message = connection->mReceive()) {
    if (message->mCode() == tKavoConnection::kCodeOptions) {
      tNetOptions options;
      // The order matters: the room sees only a message that decoded, and the preferences are
      // written only once the room has accepted it for this sender and host.
      if (gDecodeNetOptions(*message, options) && fRoom.mApplyOptions(options, message->mSender(), hostId))
        gStoreTileOptions(options);
      // Options messages end here even when they were refused; they are not passed on to the
      // room's general receiver.
      continue;
    }
    fRoom.mReceive(*message, hostId);
  }
}

void tMainNetDialog::mIdle() {
  if (!fClosed) {
    if (fOpened == 0) fOpened = gFrameTime;
    if (fRoom.mKind() != fShownKind) {
      fShownKind = fRoom.mKind();
      mShowKind();
      // Only the host publishes the kind. Other machines follow it through the session byte and
      // the options message in mPoll.
      if (mIsHost()) {
        if (tKavoConnection* connection = gLobbyConnection()) {
          connection->mSetSessionGameByte(uint8_t(fShownKind));
          connection->mSetMaxPlayers(gLobbyMaxPlayers(fShownKind));
        }
      }
    }
    mPoll();
    if (fRoom.mPeople() != fReportedPeople) {
      fReportedPeople = fRoom.mPeople();
      gLobbyProgress("people " + std::to_string(fReportedPeople));
    }
    // An empty history also passes, so the text is set in a room where nobody has spoken;
    // otherwise it is rebuilt only when the line count changes.
    if (fRoom.mChatLineCount() != fShownLines || fRoom.mChatHistory().mGetLength() == 0) {
      if (fRoom.mChatLineCount() != fShownLines) gReportChatShown(fRoom);
      fShownLines = fRoom.mChatLineCount();
      fChatText.mSet(fRoom.mChatTail(kLobbyChatLinesShown));
    }
    // Being kicked leaves the room the same way as Back. The return is needed because mOnBack has
    // released the table and closed the dialog.
    if (fRoom.mWasKicked()) {
      mOnBack();
      return;
    }
    const bool enabled = fRoom.mLaunchEnabled();
    mEnableControl("cNetLaunchButton", enabled, fLaunchShown);
    // A request does not outlive the conditions for it. Withdrawing comes before the state text
    // and the readiness test below, so both see the updated request.
    if (!enabled) fRoom.mWithdrawLaunch();
    tString state = gTextForTag(fRoom.mLaunchRequested() ? "tLobbyLaunchWaiting" : "tLobbyLaunchNotYet");
    // Takes the place of the waiting text, so a player who has asked to launch learns that two
    // names are the same.
    if (fRoom.mLaunchRequested() && !fRoom.mNamesDistinct()) state = gTextForTag("tLobbyNamesAlike");
    // The text is set only when it differs, since this runs on every idle pass.
    if (!(state == fLaunchText.mGet())) fLaunchText.mSet(state);
    if (fRoom.mReadyToLaunch()) {
      mLaunchGame();
      return;
    }
    mFollowSelection();
  }
  // Also reached once the dialog is closed; only the room's own work is skipped then.
  tCorvaneDialogHandler::mIdle();
}

void tMainNetDialog::mSendChat() { mSendChatLine(fRoom, fOwnName, fChatMessage); }

bool tMainNetDialog::mHandleEvent(tEvtRecord& event) { return mRoomEvent(event); }

bool tMainNetDialog::mCommand(int32_t id) {
  gQuitRequested = 0;
  tKavoConnection* connection = gLobbyConnection();
  const uint32_t selected = fTable != nullptr ? fTable->mGetSelectedId() : tLobbyTable::kNone;
  const bool host = mIsHost();
  switch (id) {
    case 201:
    case 202:
    // The menu ids give the level directly: 202 - 200 is level 2.
    case 203: return host && fRoom.mSetComputerLevel(selected, id - 200);
    case 212:
    // Back and Exit do the same here: both return to the match room.
    case 213: mOnBack(); return true;
    case 222: gOpenLobbyPlayerInfo(selected, fTable.get()); return false;
    case 223: fRoom.mToggleMute(uint16_t(selected)); return false;
    case 224:
      // The room decides whether this player may be kicked, and the message goes to that player
      // alone, whose own mIdle then leaves the room.
      if (connection != nullptr && fRoom.mMayKick(uint16_t(selected), host))
        connection->mSendTo(tLobbyRoom::mKickMessage(), uint16_t(selected), true);
      return false;
    case kCommandNextLevel: {
      // The selected computer player's level, one step on (Easy after Hard).
      const uint32_t n = selected - tPlayerRowInfo::kFirstComputerId;
      if (!host || n < 1 || n > 5) return false;
      // Levels run 1 to 3: 1 % 3 + 1 is 2, 2 gives 3, and 3 gives 1 again.
      return fRoom.mSetComputerLevel(selected, fRoom.mLevel(int32_t(n)) % 3 + 1);
    }
    case 225: fRoom.mAddComputer(host); return false;
    case 226: fRoom.mRemoveComputer(host); return false;
    default:
      // Id 220 becomes kind 6. Only the room is changed here; the next mIdle notices the new kind
      // and updates the texts and the session.
      if (id >= kLobbyFirstKind && id <= kLobbyLastKind && host) fRoom.mSetKind(id - kLobbyFirstKind + 1);
      gLobbySharedCommand(id);
      return false;
  }
}

void tMainNetDialog::mOnOptions() {
  const bool host = mIsHost();
  const int32_t kind = fRoom.mKind();
  // At most one option dialog is open at a time, whichever of the two sorts it is.
  if (gOpenOptionDialog != nullptr || gLobbyOptionsDialog != nullptr) return;
  if (kind <= kLobbyWestern) {
    gLobbyMahJonggOptions(kind, host);
    return;
  }
  // The casts give the arms a common pointer type, which the conditional operator needs. A guest
  // may open the dialog too, but passes host as false and gets it read-only.
  tDialogHandlerBase* dialog = kind == kLobbyRavelstone ? static_cast<tDialogHandlerBase*>(new tNetRVSetup(host))
                               : kind == kLobbyCorvane  ? static_cast<tDialogHandlerBase*>(new tNetCorvaneDialog(host))
                                                        : new tNetDuvizevozirDialog(host);
  gOpenLobbyDialog(dialog, kLobbyOptionsLayer);
}

void tMainNetDialog::mOnBack() {
  // Several paths lead here, namely the button, the menu and a kick, so a second call must not
  // close the session or open another match dialog.
  if (fClosed) return;
  gIntroPopupFlag = 0;
  fTable.reset();
  gOpenGameRoom = nullptr;
  gShowTitleMenuBarAgain();
  // Only the session is left; unlike mLaunchGame, this does not close the lobby connection, and
  // the match dialog opened below comes after it.
  if (tKavoConnection* connection = gLobbyConnection()) connection->mCloseSession();
  mClose();
  gOpenLobbyDialog(new tNetMatchDialog(), kLobbyDialogLayer);
}

void tMainNetDialog::mOnLaunch() {
  // The toggle also takes a request back. Version differences are reported only when it was
  // switched on.
  if (fRoom.mToggleLaunch() == false) return;
  if (fRoom.mVersionsAgree()) return;
  tKavoConnection* connection = gLobbyConnection();
  for (const tString& line : fRoom.mVersionLines()) {
    // The line is added to the local history by hand as well as sent, so this player sees it too.
    fRoom.mAddChatLine(tString("SYSTEM"), line);
    if (connection != nullptr) connection->mSend(tLobbyRoom::mChatMessage(tString("SYSTEM:") + line), true);
  }
}

// Each machine writes its own file from its own point of view, with itself as player 0. It needs
// the connection and the room's seats, so it must run before either is given up.
bool tMainNetDialog::mWriteNetStartFile() {
  tKavoConnection* connection = gLobbyConnection();
  tFileSession* session = gGetDefaultFileSession();
  if (connection == nullptr || session == nullptr) return false;
  const tPath path = session->mGetOSDirectory(6).mGetChildPath(tString(kNetStartFile));
  tgPrefsPart* part = tPart::mFindPart<tgPrefsPart>();
  if (part == nullptr) return false;
  // Starting from an empty file keeps records of an earlier launch, such as the name of a fourth
  // player, from surviving into a smaller game.
  path.mDelete();
  tPreferences file = part->mOpenPrefs(path);
  if (!part->mIsOpen(file)) return false;
  const int32_t kind = fRoom.mKind();
  const int32_t people = std::max(1, fRoom.mPeople());
  const int32_t computers = fRoom.mComputers();
  // The kind is used as an index without a check, so it must lie in 0 to 7.
  file.mSetString(tString("GameType"), tString(kKindTexts[kind]));
  if (kind == kLobbyCorvane) {
    file.mSetString(tString("CurrentCorvaneLayout"), gGetPrefString(kPrefCurrentCorvaneLayout));
    file.mSetInt(tString("CurrentCorvaneLayoutID"), gGetPref(kPrefCurrentCorvaneLayoutID, 103));
    file.mSetInt(tString("Power Tiles"), gGetPref(kPrefPowerTiles, 1));
  } else if (kind == kLobbyDuvizevozir) {
    file.mSetString(tString("CurrentLayout"), gGetPrefString(kPrefCurrentLayout));
    file.mSetInt(tString("CurrentLayoutID"), gGetPref(kPrefCurrentLayoutID, 142));
  } else if (kind <= kLobbyWestern) {
    gWriteMahJonggRules(file, kind);
  } else if (kind == kLobbyRavelstone) {
    const int32_t id = gGetPref(kPrefCurrentRVLayoutID, 197);
    file.mSetString(tString("CurrentRVLayout"), tString(gRVPatternFileName(id)));
    file.mSetInt(tString("CurrentRVLayoutID"), id);
    file.mSetInt(tString("RV Power Tiles"), gGetPref(kPrefRVPowerTiles, 1));
    const bool hostSlays = gGetPref(kPrefHostIsSlayer, 1) != 0;
    // The value is relative to this machine, where 0 is the local player. If the host slays, the
    // host writes 0 and the guest 1; if not, the host writes 1 and the guest 0.
    file.mSetInt(tString("SlayerPlayer"), hostSlays == mIsHost() ? 0 : 1);
  }
  file.mSetInt(tString("NumPlayers"), people);
  const bool fourSeats = kind == kLobbyAmerican || kind == kLobbyWestern;
  // These two kinds are filled up to four seats: 3 people give 1 computer player. The others take
  // the number added in the room.
  file.mSetInt(tString("NumAI"), fourSeats ? 4 - people : computers);
  file.mSetInt(tString("LocalPlayerNumber"), 0);
  const uint16_t local = connection->mGetLocalPlayerID();
  file.mSetString(tString("Player0Name"), gCleanPlayerName(tString::mFromUTF8(connection->mGetPlayerName(local)),
                                                           tNetStartGame::kMaxNameUnits));
  int32_t n = 1;
  for (int32_t seat = 0; seat < tLobbyRoom::kSeats; ++seat) {
    const uint16_t id = fRoom.mSeatId(seat);
    // The local player is already written as player 0, so the rest count from 1 in seat order.
    // With seats A, me, B, this machine writes A as Player1Name and B as Player2Name.
    if (id == tLobbyRoom::kNone || id == local) continue;
    tString key("Player");
    key.mAppendNumber(n++, 1);
    key += "Name";
    file.mSetString(key, gCleanPlayerName(tString::mFromUTF8(fRoom.mSeatName(seat)), tNetStartGame::kMaxNameUnits));
  }
  for (int32_t i = 1; i <= computers; ++i) {
    tString name("AI"), level("AI");
    name.mAppendNumber(i, 1);
    name += "Name";
    level.mAppendNumber(i, 1);
    level += "Level";
    tString value("AI #");
    value.mAppendNumber(i, 1);
    file.mSetString(name, value);
    // The room counts levels from 1 and the file from 0, so level 3 is stored as 2.
    file.mSetInt(level, fRoom.mLevel(i) - 1);
  }
  part->mSaveAndClosePrefs(file);
  return true;
}

void tMainNetDialog::mLaunchGame() {
  gIntroPopupFlag = 0;
  gLobbyProgress("launch");
  // Comes first because it reads the connection, the seats and the host status, which the steps
  // below take apart.
  mWriteNetStartFile();
  // Read before the connection closes; without a connection mIsHost answers false.
  const bool host = mIsHost();
  const int32_t people = fRoom.mPeople();
  fTable.reset();
  gOpenGameRoom = nullptr;
  gShowTitleMenuBarAgain();
  mClose();
  if (tKavoConnection* connection = gLobbyConnection()) {
    // Nobody else comes in: the limit leaves room only for the game's own host record (the
    // relay refuses every new player of a locked session, that record too).
    if (host) connection->mSetMaxPlayers(uint16_t(people + 1));
    // The game resumes the session from the frozen-session file; alone, it needs none.
    if (people > 1) connection->mFreeze(std::string(gWritableFolder()) + "/" + kNetFrozenSessionFile);
    gCloseLobbyConnection();
  }
  tFileSession* session = gGetDefaultFileSession();
  tMyStage* stage = gGetMyStage();
  if (session == nullptr || stage == nullptr) return;
  tPath path = session->mGetOSDirectory(6).mGetChildPath(tString(kNetStartFile));
  // If the game does not start, the file is deleted so that it does not stay behind.
  if (!path.mExists() || !stage->mStartNetGameFromFile(path)) path.mDelete();
}

// --- The option dialogs of the tile games ----------------------------------------------------------

namespace {

struct tOptionsShape {
  const char* fGroup;
  const char* fScope;
  uint32_t fListId;
  const char* fDropBox;
  const char* fCancel;
  // Put in front of the shared control names, so "NC" and "gNetPowerTiles" name the control
  // "NCgNetPowerTiles".
  const char* fPrefix;
};
// Indexed by the numeric value of fKind, so the rows must keep the order of eNetOptionsKind.
constexpr tOptionsShape kShapes[] = {
    {"dCorvaneNetOptions", "tNetCorvaneSetup", 23006, "bCDBoxListLayout", "bCNetCancel", "NC"},
    {"dDuvizevozirNetOptions", "tNetDuvizevozirSetup", 23006, "bPDBoxListLayout", "bPNetCancel", "ND"},
    {"dRavelstoneOptions", "tNetRVSetup", 23053, "bRVDropBoxListLayout", "bRVCancel", "NR"},
};

}  // namespace

tNetGameOptionsDialog::tNetGameOptionsDialog(eNetOptionsKind kind, bool isHost) : fKind(kind), fHost(isHost) {
  gOpenOptionDialog = this;
}

tNetGameOptionsDialog::~tNetGameOptionsDialog() {
  if (gOpenOptionDialog == this) gOpenOptionDialog = nullptr;
}

const tString& tNetGameOptionsDialog::mGetGroupName() { return mNameGroup(kShapes[int32_t(fKind)].fGroup); }

void tNetGameOptionsDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  const tOptionsShape& shape = kShapes[int32_t(fKind)];
  fLayouts.clear();
  if (fKind == eNetOptionsKind::kCorvane) gFillLayoutListCorvane(fLayouts);
  if (fKind == eNetOptionsKind::kDuvizevozir) gFillLayoutListDuvizevozir(fLayouts);
  if (fKind == eNetOptionsKind::kRavelstone)
    for (int32_t id = 197; id <= 200; ++id) {
      std::string name = gRVPatternFileName(id);
      // Drops the last four characters, the extension, for display. It relies on the names being
      // at least that long.
      fLayouts.push_back(tString::mFromUTF8(name.substr(0, name.size() - 4)));
    }
  // The list is given the address of fLayouts, so the vector must live as long as the list uses
  // it.
  fLayout.mSet(0, 14, shape.fListId, &fLayouts);
  fOk.mSet([](tNetGameOptionsDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnOk(), 0; }, this);
  fCancel.mSet([](tNetGameOptionsDialog* d, intptr_t, intptr_t) -> uint32_t { return d->mOnCancel(), 0; }, this);
  mPublishScope(shape.fScope);
  mPublish(fLayout, "mLayout");
  mPublish(fOk, "mOk");
  mPublish(fCancel, "mCancel");
  mPublish(fPower, "fPowerTiles");
  mPublish(fSlayer, "fHostIsSlayer");
}

// Runs once on loading and, for a guest, again at intervals, so everything it shows comes from the
// preferences and not from the dialog.
void tNetGameOptionsDialog::mLoadSettings() {
  if (!gPrefsOpen()) return;
  int32_t entry = 0;
  if (fKind == eNetOptionsKind::kCorvane) {
    entry = gLayoutListEntry(gGetPref(kPrefCurrentCorvaneLayoutID, 103), kCorvaneLayouts);
    fPower.mSet(gGetPref(kPrefPowerTiles, 1) != 0 ? 1 : 0);
  } else if (fKind == eNetOptionsKind::kDuvizevozir) {
    entry = gLayoutListEntry(gGetPref(kPrefCurrentLayoutID, 142), kDuvizevozirLayouts);
  } else {
    // Id 199 is entry 2; an id outside the four layouts is drawn to the nearest one, so 250 gives
    // entry 3.
    entry = std::clamp(gGetPref(kPrefCurrentRVLayoutID, 197) - 197, 0, 3);
    fPower.mSet(gGetPref(kPrefRVPowerTiles, 1) != 0 ? 1 : 0);
    fSlayer.mSet(gGetPref(kPrefHostIsSlayer, 1) != 0 ? 1 : 0);
  }
  // An entry that is negative or past the end leaves the current selection alone.
  if (entry >= 0 && size_t(entry) < fLayouts.size()) fLayout.mSetSelection(uint32_t(entry));
}

void tNetGameOptionsDialog::mAfterLoad(tVisObject* group) {
  tLobbyDialog::mAfterLoad(group);
  mLoadSettings();
  // A guest sees the host's choices but cannot change them. With Cancel hidden, OK remains as the
  // button that closes the dialog.
  if (!fHost) {
    const tOptionsShape& shape = kShapes[int32_t(fKind)];
    mEnable(tString(shape.fDropBox), tString(), false);
    mEnable(tString(shape.fCancel), tString(), false);
    mEnable(tString(shape.fPrefix) + tString("gNetPowerTiles"), tString(), false);
    mEnable(tString(shape.fPrefix) + tString("gNetHostIsSlayer"), tString(), false);
    if (tObjBase* cancel = mFindPart(tString(shape.fCancel))) cancel->mHide();
  }
  fLastReload = gFrameTime;
}

void tNetGameOptionsDialog::mIdle() {
  // While a guest has this open, the room below keeps storing the host's options in the
  // preferences, and reloading makes them visible. The host is left out because a reload would
  // overwrite choices not yet confirmed.
  if (!fClosed && !fHost && gFrameTime - fLastReload > kReloadMicros) {
    mLoadSettings();
    fLastReload = gFrameTime;
  }
  tCorvaneDialogHandler::mIdle();
}

bool tNetGameOptionsDialog::mHandleEvent(tEvtRecord& event) {
  if (fClosed) return false;
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  const intptr_t key = mKeyOf(event);
  if (key == kKeyEnter) mOnOk();
  if (key == kKeyEscape) mOnCancel();
  if (tListChosenEvent::mIs(event)) {
    const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
    // A choice counts only from this dialog's own list, within range and on the host. The event is
    // consumed in any case.
    if (chosen.fListId == kShapes[int32_t(fKind)].fListId && chosen.fIndex >= 0 &&
        size_t(chosen.fIndex) < fLayouts.size() && fHost)
      fLayout.mSetSelection(uint32_t(chosen.fIndex));
    return true;
  }
  // Other key events are reported as handled, so typing here does not go on to what lies below.
  return event.fType == kEvtKey;
}

void tNetGameOptionsDialog::mOnOk() {
  if (fClosed) return;
  const uint32_t selection = fLayout.mGet().fSelection;
  // In the two kinds other than Ravelstone the last entry has no fixed id: with 10 entries,
  // selection 9 leaves the stored layout name and id untouched.
  const bool custom = selection + 1 == fLayouts.size() && fKind != eNetOptionsKind::kRavelstone;
  // On a guest OK changes nothing and only closes the dialog.
  if (fHost && gPrefsOpen()) {
    if (fKind == eNetOptionsKind::kCorvane) {
      if (!custom) {
        gSetPrefString(kPrefCurrentCorvaneLayout, tString::mFromUTF8(gMakePatternFileName(int32_t(selection))));
        // Entry 2 becomes id 103, the default used when the preference is missing.
        gSetPref(kPrefCurrentCorvaneLayoutID, int32_t(selection) + 101);
      }
      gSetPref(kPrefPowerTiles, fPower.mGet() != 0 ? 1 : 0);
    } else if (fKind == eNetOptionsKind::kDuvizevozir) {
      if (!custom) {
        // The pattern files of this kind start at index 30 and its ids at 131, so entry 11 is
        // pattern 41 and id 142.
        gSetPrefString(kPrefCurrentLayout, tString::mFromUTF8(gMakePatternFileName(int32_t(selection) + 30)));
        gSetPref(kPrefCurrentLayoutID, int32_t(selection) + 131);
      }
    } else {
      // A selection past the fourth entry is held to 3, which keeps the id within 197 to 200.
      const int32_t id = int32_t(std::min<uint32_t>(selection, 3)) + 197;
      gSetPrefString(kPrefCurrentRVLayout, tString(gRVPatternFileName(id)));
      gSetPref(kPrefCurrentRVLayoutID, id);
      gSetPref(kPrefRVPowerTiles, fPower.mGet() != 0 ? 1 : 0);
      gSetPref(kPrefHostIsSlayer, fSlayer.mGet() != 0 ? 1 : 0);
    }
  }
  // Once this is null, the room's mFollowSelection can turn its menus on again and mOnOptions can
  // open another dialog.
  gOpenOptionDialog = nullptr;
  mClose();
}

// Choices reach the preferences only through mOnOk, so closing here drops whatever was changed.
void tNetGameOptionsDialog::mOnCancel() {
  gOpenOptionDialog = nullptr;
  mClose();
}
